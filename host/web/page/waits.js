// The game's waits and its time. The module suspends in wait() until something it may be
// waiting for has happened (a key, a resize, a report of the audio worklet, the page shown
// again) or the time is up; nothing runs meanwhile. The game's time is the time the page has
// been shown: it stands still while the page is hidden, so that nothing goes on unseen.
let pending = null;
let woken = false;
let hiddenSince = document.hidden ? performance.now() : null;
let hiddenFor = 0;

// Ends the wait under way, or the next one at once if none is.
export function wake() {
  if (pending) {
    const resolve = pending;
    pending = null;
    resolve();
  } else {
    woken = true;
  }
}

// The game's time in milliseconds.
export function shownTime() {
  return (hiddenSince === null ? performance.now() : hiddenSince) - hiddenFor;
}

// Resolves at the next wake, or after `timeoutMs` of the game's time (never, when negative).
export function wait(timeoutMs) {
  if (woken) {
    woken = false;
    return Promise.resolve();
  }
  return new Promise((resolve) => {
    // While hidden no time passes: being shown again wakes the wait.
    const timer = timeoutMs >= 0 && !document.hidden ? setTimeout(wake, timeoutMs) : 0;
    pending = () => {
      clearTimeout(timer);
      resolve();
    };
  });
}

document.addEventListener('visibilitychange', () => {
  if (document.hidden) {
    if (hiddenSince === null) hiddenSince = performance.now();
  } else if (hiddenSince !== null) {
    hiddenFor += performance.now() - hiddenSince;
    hiddenSince = null;
    wake();
  }
});
