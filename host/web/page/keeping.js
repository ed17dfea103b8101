// The game kept in the page's storage as it is played, so that a reload, a closed tab or a
// crash costs the player nothing: the record (a recording, as the programs keep theirs), when it
// was last written, the one kept before a new game replaced it, and one set aside because it did
// not fit the game. Only one page of the site keeps its game at a time, by a lock of the site's;
// where the browser has no locks, every write replaces the whole record, so that two pages never
// mix theirs. The offer to go on with a kept game stands in a panel of its own.
const names = {
  record: 'vorn.game.keys',
  written: 'vorn.game.written',
  before: 'vorn.game.keys.1',
  setAside: 'vorn.game.keys.bad',
};
let text = '';
let keeping = null;
let answerOffer = null;

function get(name) {
  try {
    return localStorage.getItem(name);
  } catch (error) {
    return null;
  }
}

function set(name, value) {
  try {
    localStorage.setItem(name, value);
    return true;
  } catch (error) {
    return false;
  }
}

function remove(name) {
  try {
    localStorage.removeItem(name);
  } catch (error) {
    // nothing is kept where the storage cannot be used
  }
}

function save() {
  return set(names.record, text) && set(names.written, String(Date.now()));
}

function storageUsable() {
  try {
    const probe = 'vorn.probe';
    localStorage.setItem(probe, '');
    localStorage.removeItem(probe);
    return true;
  } catch (error) {
    return false;
  }
}

// Asks for the site's lock at once; the game learns the answer when it starts. The lock is held
// for as long as the page lives.
export function takeKeeping() {
  keeping = new Promise((resolve) => {
    if (!storageUsable()) return resolve(false);
    if (!navigator.locks) return resolve(true);
    navigator.locks
      .request('vorn.game', { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock !== null ? new Promise(() => {}) : undefined;
      })
      .catch(() => resolve(false));
  });
}

const offer = document.getElementById('offer');
const offerText = document.getElementById('offer-text');
const continueButton = document.getElementById('continue');
const newGameButton = document.getElementById('new-game');

// What the game's module reaches as `vornPage.kept`.
export const kept = {
  keeps: () => keeping || Promise.resolve(false),
  record: () => get(names.record),
  written: () => Number(get(names.written)) / 1000 || 0,
  begin(first, keepOld) {
    const old = get(names.record);
    if (keepOld && old !== null) set(names.before, old);
    text = first;
    return save();
  },
  // Every write replaces the whole record, never adds to what another page wrote.
  write(line) {
    text += line;
    return save();
  },
  setAside() {
    const old = get(names.record);
    if (old !== null) set(names.setAside, old);
    remove(names.record);
  },
  finished() {
    remove(names.record);
    remove(names.written);
  },
  // Resolves to true for Continue: its button, Enter or "y", and false for New game or "n".
  offer(question) {
    return new Promise((resolve) => {
      answerOffer = (goOn) => {
        answerOffer = null;
        offer.hidden = true;
        resolve(goOn);
      };
      offerText.textContent = question.replace(/ Continue\? \[Y\/n\] $/, '');
      offer.hidden = false;
      continueButton.focus({ preventScroll: true });
    });
  },
};

continueButton.addEventListener('click', () => answerOffer && answerOffer(true));
newGameButton.addEventListener('click', () => answerOffer && answerOffer(false));
// Registered before the game's keys are, so that while the offer stands no key reaches the game.
addEventListener('keydown', (event) => {
  if (!answerOffer) return;
  event.stopImmediatePropagation();
  if (event.altKey || event.ctrlKey || event.metaKey) return;
  const goOn = { Enter: true, y: true, Y: true, n: false, N: false }[event.key];
  if (event.key === 'Tab' || event.key === ' ') return;
  event.preventDefault();
  if (goOn !== undefined) answerOffer(goOn);
}, true);
