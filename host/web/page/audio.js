// The game's sound on the page: an audio context with the sound worklet in it, made on the first
// key or tap, since browsers start audio only after one. The game's ticks send the worklet the
// changes of pitch they make, and the worklet's reports of how far it has played wake the game.
import { showNotice } from './panels.js';
import { wake } from './waits.js';

let bytes = null;
let context = null;
let node = null;
let volume = null;
let muted = false;
let ready = false;
let active = false;
let resting = false;
let epoch = -1;
let tick = -1;

// Starts fetching the worklet's renderer, so that it is there by the first key. The game's own
// files come first.
export function fetchWorklet() {
  bytes = fetch('sound_worklet.wasm').then((response) => {
    if (!response.ok) throw new Error('sound_worklet.wasm: ' + response.status);
    return response.arrayBuffer();
  });
  bytes.catch(() => {});
}

function unavailable() {
  showNotice('Sound is not available in this browser; the game plays on silently.');
}

// Makes the context and its worklet, once; called on every key and tap. While the sound is off
// no context is made.
export function unlockAudio() {
  if (context || muted) return;
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || !window.AudioWorkletNode) {
    context = 'none';
    unavailable();
    return;
  }
  try {
    context = new Context();
  } catch (error) {
    context = 'none';
    unavailable();
    return;
  }
  const made = context;
  Promise.all([made.audioWorklet.addModule('sound_worklet.js'), bytes])
    .then(([, renderer]) => {
      node = new AudioWorkletNode(made, 'sound_worklet', {
        numberOfInputs: 0,
        numberOfOutputs: 1,
        outputChannelCount: [1],
        processorOptions: { bytes: renderer },
      });
      node.port.onmessage = (event) => report(event.data);
      volume = made.createGain();
      volume.gain.value = muted ? 0 : 1;
      node.connect(volume);
      volume.connect(made.destination);
      ready = true;
    })
    .catch(unavailable);
}

// Turns the sound off or on, at once: once there is a context the game's sound plays through the
// worklet either way, only silenced while off, so that turning it on is heard from where the
// sound is. Before that, turning it on is the player's chance to start one (unlockAudio).
export function setMuted(on) {
  muted = on;
  if (volume) {
    const now = context.currentTime;
    volume.gain.cancelScheduledValues(now);
    volume.gain.setValueAtTime(volume.gain.value, now);
    volume.gain.linearRampToValueAtTime(on ? 0 : 1, now + 0.01);
  }
}

export const isMuted = () => muted;

// With nothing left to play the context rests, so that no audio thread runs meanwhile.
function rest() {
  if (context.state === 'running') context.suspend().catch(() => {});
}

function report(data) {
  epoch = data.epoch;
  tick = data.tick;
  resting = data.rest;
  if (resting && !active) rest();
  wake();
}

// Hidden, the page plays nothing: the context is suspended, and the worklet stops where it is,
// to go on from there when the page is shown again.
document.addEventListener('visibilitychange', () => {
  if (!ready) return;
  if (document.hidden) {
    if (context.state === 'running') context.suspend().catch(() => {});
  } else if (active && context.state === 'suspended') {
    context.resume().catch(() => {});
  }
});

// What the game's tick side calls.
export const audio = {
  usable: () => ready && context.state !== 'closed',
  setActive(on) {
    active = on;
    if (!ready) return;
    if (active && !document.hidden && context.state === 'suspended') context.resume().catch(() => {});
    if (!active && resting) rest();
  },
  send(anchor, sentEpoch, changes) {
    node.port.postMessage({ anchor, epoch: sentEpoch, changes }, [changes.buffer]);
    resting = false;
  },
  reported: (asked) => (asked === epoch ? tick : -1),
};
