// What a screen reader reads of the game: its text as the plain stream tells it (what changed
// since the listener last heard it, lines whole), added line by line to a polite log. The answer
// field is labelled by the question that waits.
const log = document.getElementById('log');
const field = document.getElementById('keys');
const question = document.getElementById('question');

// The log keeps this many lines, so that a long game does not grow the page without end.
const linesKept = 500;

// Adds `text`, a part of the stream, to the log: each piece between line ends that holds
// anything is a line of its own, a prompt's answer too.
export function announce(text) {
  for (const line of text.split('\n')) {
    if (line.trim() === '') continue;
    const entry = document.createElement('p');
    entry.textContent = line;
    log.append(entry);
  }
  while (log.childElementCount > linesKept) log.firstElementChild.remove();
}

// The question the game waits on, or nothing: the answer field's label.
export function setQuestion(text) {
  question.textContent = text;
  if (text) field.setAttribute('aria-labelledby', 'question');
  else field.removeAttribute('aria-labelledby');
}
