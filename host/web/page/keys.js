// The keys the game reads: typed text, pasted text and the on-screen keyboard through the answer
// field, which keeps the focus, and the keys that type no character from the keyboard's events.
// Each becomes the PC key the game's module says it is; the page holds them, in order, until the
// game takes them.
import { toggleFullscreen } from './fullscreen.js';
import { wake } from './waits.js';

const field = document.getElementById('keys');
// The field keeps this one character, selected: an on-screen keyboard always has something
// to delete and sends Backspace, and with no caret nothing blinks while the player thinks.
const sentinel = ' ';

const held = [];
let game = null;
let key = {};
let mode = 'playing';
let onAgain = null;
let onMute = () => {};

// Takes the key codes from the game's module; until then, nothing typed reaches the game.
export function connectKeys(module) {
  key = {
    none: module._vorn_no_key(),
    fullscreen: module._vorn_fullscreen_press(),
    mute: module._vorn_mute_press(),
    enter: module._vorn_enter_key(),
    backspace: module._vorn_backspace_key(),
    bound: module._vorn_keys_held(),
  };
  game = module;
}

// The next key held, or the module's "no key".
export function takeKey() {
  return held.length > 0 ? held.shift() : key.none;
}

// From now on Enter only calls `again`.
export function offerAgainKeys(again) {
  mode = 'again';
  onAgain = again;
}

export function stopKeys() {
  mode = 'finished';
}

export function focusField() {
  field.focus({ preventScroll: true });
}

// Bounded as the game's own key queue is, so that a flood of pasted text cannot grow memory
// without end; keys beyond the bound are dropped. False when full.
function hold(code) {
  if (!game || held.length >= key.bound) return false;
  held.push(code);
  wake();
  return true;
}

function typeText(text) {
  if (!game) return;
  const lines = text.split(/\r\n|\r|\n/);
  for (let i = 0; i < lines.length; ++i) {
    if (i > 0 && !hold(key.enter)) return;
    for (const character of lines[i]) {
      const code = game._vorn_char(character.codePointAt(0));
      if (code >= 0 && !hold(code)) return;
    }
  }
}

// The key that a named key gives with the modifiers held, asked of the module.
function pressNamed(name, { altKey = false, shiftKey = false, ctrlKey = false, metaKey = false } = {}) {
  if (!game || !name || name.length < 2 || name.length > 31 || !/^[\x21-\x7e]+$/.test(name)) return null;
  const at = game._vorn_key_name();
  for (let i = 0; i < name.length; ++i) game.HEAPU8[at + i] = name.charCodeAt(i);
  game.HEAPU8[at + name.length] = 0;
  return game._vorn_press(altKey ? 1 : 0, shiftKey ? 1 : 0, ctrlKey ? 1 : 0, metaKey ? 1 : 0);
}

// A control of the page (a button) has the focus, and with it the keyboard.
function controlFocused() {
  const focused = document.activeElement;
  return !!focused && focused !== field && focused !== document.body;
}

function resetField() {
  if (field.value !== sentinel) field.value = sentinel;
  field.setSelectionRange(0, sentinel.length);
}

function onKeyDown(event) {
  if (event.isComposing || event.keyCode === 229) return;
  if (controlFocused()) {
    // Esc leaves the page's controls for the game.
    if (event.key === 'Escape' && mode !== 'finished') {
      event.preventDefault();
      focusField();
    }
    return;
  }
  if (mode === 'again') {
    if (event.key === 'Enter') {
      event.preventDefault();
      onAgain();
    }
    return;
  }
  if (mode === 'finished') return;
  const press = pressNamed(event.key, event);
  if (press === key.fullscreen || press === key.mute) {
    event.preventDefault();
    if (!event.repeat) (press === key.mute ? onMute : toggleFullscreen)();
    return;
  }
  if (press !== null && press !== key.none) {
    // The function keys reach the game and keep their meaning to the browser.
    if (!/^F\d+$/.test(event.key)) event.preventDefault();
    hold(press);
    return;
  }
  // Typed characters arrive through the field; while it has lost the focus, from here.
  const typed = [...event.key].length === 1 && !event.ctrlKey && !event.metaKey;
  if (typed && document.activeElement !== field) {
    event.preventDefault();
    typeText(event.key);
  }
}

function onBeforeInput(event) {
  if (event.isComposing || event.inputType === 'insertCompositionText') return;
  if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
    hold(key.enter);
  } else if (event.inputType === 'deleteContentBackward') {
    hold(key.backspace);
  } else if (event.data) {
    typeText(event.data);
  } else if (event.dataTransfer) {
    typeText(event.dataTransfer.getData('text/plain'));
  } else {
    return;
  }
  event.preventDefault();
}

// Whatever reached the field all the same (a browser without beforeinput, a finished
// composition) is typed, and the field is emptied again.
function typeField() {
  const value = field.value;
  typeText(value.startsWith(sentinel) ? value.slice(sentinel.length) : value);
  resetField();
}

// The on-screen keys: each tap gives the game its key once. They never take the focus, so that
// the system keyboard stays up while an answer is typed.
function startKeyBar() {
  const bar = document.getElementById('keybar');
  bar.addEventListener('mousedown', (event) => event.preventDefault());
  bar.addEventListener('click', (event) => {
    const button = event.target.closest('button[data-key]');
    if (!button) return;
    const name = button.dataset.key;
    if (mode === 'again' && name === 'Enter') onAgain();
    if (mode !== 'playing') return;
    if (name.length === 1) {
      typeText(name);
    } else {
      const press = pressNamed(name);
      if (![null, key.none, key.fullscreen, key.mute].includes(press)) hold(press);
    }
  });
}

// `onKey` runs at every key before it is read, as the audio context's first chance to start;
// `mute` at the mute key.
export function startKeys(onKey, mute) {
  onMute = mute;
  let lastByKey = false;
  const unmark = () => document.body.classList.remove('game-focus');
  addEventListener('keydown', (event) => {
    lastByKey = true;
    unmark();
    onKey();
    onKeyDown(event);
  }, true);
  startKeyBar();
  field.addEventListener('beforeinput', onBeforeInput);
  field.addEventListener('input', (event) => {
    if (event.isComposing) return;
    if (field.value.length === 0) {
      hold(key.backspace);
      resetField();
    } else {
      typeField();
    }
  });
  // A composition (a dead key, an input method) ends with its text in the field.
  field.addEventListener('compositionend', typeField);
  // A tap or a click may leave a caret in the field; the sentinel is selected again.
  document.addEventListener('selectionchange', () => {
    if (document.activeElement === field && field.selectionStart === field.selectionEnd) resetField();
  });
  // Back from the page's controls by the keyboard, the picture is marked as having the keys
  // until the next key or tap.
  addEventListener('pointerdown', () => {
    lastByKey = false;
    unmark();
  }, true);
  field.addEventListener('blur', unmark);
  field.addEventListener('focus', (event) => {
    resetField();
    if (event.relatedTarget && lastByKey) document.body.classList.add('game-focus');
  });
  field.addEventListener('paste', (event) => {
    event.preventDefault();
    typeText(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
  });
  // The field keeps the focus unless the player moves it to a control of the page.
  field.addEventListener('blur', (event) => {
    if (mode !== 'finished' && !event.relatedTarget) setTimeout(focusField, 0);
  });
  resetField();
  focusField();
}
