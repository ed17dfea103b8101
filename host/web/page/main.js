// The page around the game: what the game's module reaches as `vornPage` (the canvas it draws
// on, the keys it reads, the waits it suspends in and the audio worklet its sound plays
// through), and the page's start.
import { audio, fetchWorklet, setMuted, unlockAudio } from './audio.js';
import { isCrisp, outputHeight, outputWidth, setCrisp, show, takeResized, watchSize } from './canvas.js';
import { connectKeys, focusField, offerAgainKeys, startKeys, stopKeys, takeKey } from './keys.js';
import { kept, takeKeeping } from './keeping.js';
import { announce, setQuestion } from './live.js';
import { endLoading, loadGame } from './loading.js';
import { choiceButton, offerAgain, showMessage, showOverlay, startPanels } from './panels.js';
import { remember, remembered } from './settings.js';
import { shownTime, wait, wake } from './waits.js';

const errors = [];
let againAsked = false;

function askAgain() {
  againAsked = true;
  wake();
}

const vornPage = {
  audio,
  kept: {
    ...kept,
    offer(question) {
      endLoading();
      return kept.offer(question);
    },
  },
  outputWidth,
  outputHeight,
  show(...frame) {
    endLoading();
    show(...frame);
  },
  takeResized,
  crisp: isCrisp,
  wait,
  shownTime,
  takeKey,
  tell(text, question) {
    announce(text);
    setQuestion(question);
  },
  offerAgain() {
    offerAgainKeys(askAgain);
    offerAgain(askAgain);
  },
  againAsked: () => againAsked,
  finished(status) {
    stopKeys();
    if (status === 0) {
      location.reload();
      return;
    }
    showMessage(errors.length > 0 ? errors[errors.length - 1] : 'The game stopped (status ' + status + ').', true);
  },
};

// A choice the player can make and the page remembers: applied now, and at each change, after
// which `changed` runs. Returns what switches it from elsewhere (a key).
function choice(name, button, apply, changed = () => {}) {
  let on = remembered(name);
  const change = (state) => {
    on = state;
    apply(on);
    remember(name, on);
    changed();
  };
  apply(on);
  const showChoice = choiceButton(button, on, change);
  return () => {
    change(!on);
    showChoice(on);
  };
}

watchSize();
const switchSound = choice('muted', 'sound', setMuted, unlockAudio);
choice('crisp', 'crisp', setCrisp);
for (const kind of ['pointerdown', 'mousemove', 'touchstart']) {
  addEventListener(kind, () => {
    if (kind !== 'mousemove') unlockAudio();
    showOverlay();
  }, { passive: true });
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  endLoading();
  showMessage('This game needs WebAssembly, which this browser does not offer.', false);
} else {
  takeKeeping();
  startKeys(unlockAudio, switchSound);
  startPanels(focusField);
  const config = {
    vornPage,
    // Before the game's first step, which may already ask for a key.
    onRuntimeInitialized: () => connectKeys(config),
    print: (text) => console.log(text),
    printErr: (text) => errors.push(text),
  };
  loadGame(config, { failed: (text) => showMessage(text, true), wasmArrived: fetchWorklet });
}
