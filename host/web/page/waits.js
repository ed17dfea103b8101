// The game's waits. The module suspends in wait() until something it may be waiting for has
// happened (a key, a resize, a report of the audio worklet) or the time is up; nothing runs
// meanwhile.
let pending = null;
let woken = false;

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

// Resolves at the next wake, or after `timeoutMs` (never, when negative).
export function wait(timeoutMs) {
  if (woken) {
    woken = false;
    return Promise.resolve();
  }
  return new Promise((resolve) => {
    const timer = timeoutMs >= 0 ? setTimeout(wake, timeoutMs) : 0;
    pending = () => {
      clearTimeout(timer);
      resolve();
    };
  });
}
