// The player's choices that the page keeps from one visit to the next, in its storage. Where the
// storage cannot be used (a private window may refuse it), each choice lasts the visit.
const prefix = 'vorn.';

export function remembered(name) {
  try {
    return localStorage.getItem(prefix + name) === 'on';
  } catch (error) {
    return false;
  }
}

export function remember(name, on) {
  try {
    localStorage.setItem(prefix + name, on ? 'on' : 'off');
  } catch (error) {
    // kept for this visit only
  }
}
