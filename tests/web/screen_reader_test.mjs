// The page as a screen reader meets it in headless chromium, read from the accessibility tree:
// the game's text in a polite log as the plain stream tells it, the answer field named by the
// question, the picture left out.
//
//   node --test tests/web/screen_reader_test.mjs
// VORN_PROGRAM names the terminal program (build/vorn), whose plain stream the log must match.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { root } from './browser.mjs';
import { useServedSite } from './served_site.mjs';

const program = process.env.VORN_PROGRAM || resolve(root, 'build/vorn');

const served = useServedSite({ window: { width: 1024, height: 768 } });

// The plain stream of the terminal program for the same answers, in a home of its own.
function plainStream(input) {
  const home = mkdtempSync(join(tmpdir(), 'vorn-screen-reader-'));
  try {
    const env = { ...process.env, HOME: home, XDG_STATE_HOME: join(home, 'state'), XDG_CONFIG_HOME: join(home, 'config'), TERM: 'dumb' };
    const run = spawnSync(program, ['--plain', '--mute'], { input, env, encoding: 'utf8', timeout: 60000 });
    return run.stdout;
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

// What the accessibility tree holds: the log's lines, the answer field's name, and whether
// anything of the canvas is in it.
async function heard(page) {
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const found = { log: null, field: null, roles: [] };
  const texts = (node) => (node.role === 'StaticText' ? [node.name] : (node.children || []).flatMap(texts));
  const walk = (node) => {
    found.roles.push(node.role);
    if (node.role === 'log') found.log = (node.children || []).map((line) => texts(line).join(''));
    else if (node.role === 'textbox') found.field = node.name;
    else for (const child of node.children || []) walk(child);
  };
  walk(tree);
  return found;
}

test('a screen reader hears the question, each answer and what a map step changed, as the plain stream tells it', async () => {
  const page = await served.browser.newPage();
  await page.goto(served.address);
  await page.waitForFunction(() => document.getElementById('log').textContent.includes('Would You Like Color?'));
  const atQuestion = await heard(page);
  assert.ok(atQuestion.log.some((line) => line.includes('Would You Like Color??')), 'the question is in the log');
  assert.match(atQuestion.field, /^\s*Would You Like Color\?\? $/, 'the answer field is named by the question');
  assert.ok(!atQuestion.roles.includes('canvas') && !atQuestion.roles.includes('image'), 'the picture is left out');

  const answers = [['N', 'Would You Like To See The Credits?'], ['N', 'Then On With The Game We Go.'], ['n', 'you are at']];
  for (const [answer, next] of answers) {
    await page.keyboard.type(answer);
    await page.keyboard.press('Enter');
    await page.waitForFunction((text) => document.getElementById('log').textContent.includes(text), {}, next);
  }
  const atMap = await heard(page);
  await page.keyboard.type('e');
  await page.waitForFunction((n) => document.getElementById('log').childElementCount > n, {}, atMap.log.length + 2);
  await new Promise((done) => setTimeout(done, 300));
  const afterStep = await heard(page);
  assert.equal(atMap.field, 'Your answers to the game', 'no question waits at the map');

  // The log is the plain stream, an answer after its prompt on a line of its own, blank lines
  // left out; a map step adds its key, the map row that changed and the position.
  const stream = plainStream('N\nN\nn\ne\n').split('\n').filter((line) => line.trim() !== '');
  const joined = (lines) => lines.join('');
  assert.equal(joined(afterStep.log), joined(stream));
  const gained = afterStep.log.slice(atMap.log.length);
  assert.deepEqual(gained.map((line) => line.trim()), ['e', 'D D D * D D D D D D', 'you are at     4             3'.trim()]);
  await page.close();
});
