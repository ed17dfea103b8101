// What the page shows over the picture: a short line on how to play with its buttons, which
// shows when the mouse moves or the screen is tapped and fades on its own, and a message when
// the game cannot go on.
import { fullscreenSupported, toggleFullscreen } from './fullscreen.js';

const overlay = document.getElementById('overlay');
const notice = document.getElementById('notice');
const fullscreenButton = document.getElementById('fullscreen');
const againButton = document.getElementById('again');
const message = document.getElementById('message');
const messageText = document.getElementById('message-text');
const restartButton = document.getElementById('restart');

const overlaySeconds = 3;
let overlayTimer = 0;
let overlayKept = false;

export function showOverlay() {
  overlay.classList.add('shown');
  clearTimeout(overlayTimer);
  if (!overlayKept) overlayTimer = setTimeout(() => overlay.classList.remove('shown'), overlaySeconds * 1000);
}

// A line of the overlay about the page itself, such as sound that cannot start.
export function showNotice(text) {
  notice.textContent = text;
  notice.hidden = false;
  showOverlay();
}

// Keeps the overlay in view with its "Play again" button, which calls `onAgain`.
export function offerAgain(onAgain) {
  overlayKept = true;
  againButton.hidden = false;
  againButton.addEventListener('click', onAgain);
  showOverlay();
}

// Says why the game cannot go on; with `restart`, offers to load the page again.
export function showMessage(text, restart) {
  messageText.textContent = text;
  restartButton.hidden = !restart;
  message.hidden = false;
  if (restart) restartButton.focus();
}

// A button that switches a choice on and off, pressed while it is on. Returns what shows a
// change made elsewhere.
export function choiceButton(id, on, change) {
  const button = document.getElementById(id);
  const show = (state) => button.setAttribute('aria-pressed', String(state));
  show(on);
  button.addEventListener('click', () => {
    const state = button.getAttribute('aria-pressed') !== 'true';
    show(state);
    change(state);
  });
  return show;
}

// `refocus` gives the keys back their field after a button took the focus.
export function startPanels(refocus) {
  fullscreenButton.hidden = !fullscreenSupported;
  fullscreenButton.addEventListener('click', () => {
    toggleFullscreen();
    refocus();
  });
  for (const button of overlay.querySelectorAll('[aria-pressed]')) button.addEventListener('click', refocus);
  restartButton.addEventListener('click', () => location.reload());
  showOverlay();
}
