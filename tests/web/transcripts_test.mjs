// The golden transcripts replayed by the web build of the game core under node: the web and the
// native builds play the same game.
//
//   node --test tests/web/transcripts_test.mjs
// VORN_WEB_TRANSCRIPTS names the program (build-web/vorn_transcripts.js).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
const program = process.env.VORN_WEB_TRANSCRIPTS || resolve(root, 'build-web/vorn_transcripts.js');

test('the web build replays every golden transcript exactly', () => {
  // Node's own fetch cannot load the module's .wasm from a file path; the module falls back on
  // reading the file when it is off.
  const run = spawnSync(process.execPath, ['--no-experimental-fetch', program, resolve(root, 'tests/transcripts')],
    { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stdout + run.stderr);
  assert.match(run.stdout, /^[1-9]\d* passed, 0 failed$/m);
});
