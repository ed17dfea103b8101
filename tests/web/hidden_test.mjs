// A page hidden behind another tab in headless chromium: the game's time stands still while
// nobody can see it, and goes on from where it was when the page is shown again.
//
//   node --test tests/web/hidden_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { freshPage, referenceTool, typeKeys } from './browser.mjs';
import { compareCanvas, expectSameSamples, installProbes, tappedSound, untilTapRests } from './page_probe.mjs';
import { expectCanvas, makeReference, settle } from './frames.mjs';
import { useServedSite } from './served_site.mjs';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const served = useServedSite({ window: { width: 1600, height: 1200, scale: 2 } });

async function openGame() {
  const page = await freshPage(served.browser);
  await page.evaluateOnNewDocument(installProbes);
  await page.goto(served.address);
  await settle(page);
  return page;
}

// What the probes have seen so far: the canvas's draws and the chunks of sound played.
const seen = (page) => page.evaluate(() => ({
  draws: window.vornProbe.draws.length,
  chunks: window.vornProbe.chunks.length,
  audio: window.vornProbe.context ? window.vornProbe.context.state : 'none',
}));

// Hides `page` behind a blank tab for `ms`; returns what the probes saw from a moment after it
// was hidden to the moment before it is shown again.
async function hide(page, ms) {
  const other = await page.browserContext().newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden);
  await sleep(200);
  const first = await seen(page);
  await sleep(ms);
  const last = await seen(page);
  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden);
  await other.close();
  return { first, last };
}

test('hidden during the credits, the roll stops and goes on when the page is shown again', async () => {
  const reference = makeReference(referenceTool, ['N\r', 'Y\r'], []);
  try {
    const page = await openGame();
    await expectCanvas(page, reference.frame('wait-0'), 'the colour question');
    await page.keyboard.type('N');
    await page.keyboard.press('Enter');
    await expectCanvas(page, reference.frame('wait-1'), 'the credits question');
    await page.keyboard.type('Y');
    await page.keyboard.press('Enter');
    // The roll takes about 5.6 s; hidden 1 s into it for longer than that, it has not ended.
    await sleep(1000);
    const { first, last } = await hide(page, 7000);
    assert.equal(last.draws, first.draws, 'nothing drawn while hidden');
    assert.notEqual(await page.evaluate(compareCanvas, reference.frame('wait-2')), null,
      'the roll is not over when the page comes back');
    await settle(page);
    await expectCanvas(page, reference.frame('wait-2'), 'the question after the roll');
    await page.close();
  } finally {
    reference.remove();
  }
});

test('hidden during the warble, no sound runs, and the warble goes on sample for sample', async (t) => {
  // The reference goes on to the farewell, so that the whole warble is played before it ends.
  const groups = ['N\r', 'N\r', 'n\r', 'e', 'e', 's', 's', '\r', 'G\r', 'Q', 'y\r'];
  const reference = makeReference(referenceTool, groups, [44100, 48000]);
  try {
    const page = await openGame();
    await expectCanvas(page, reference.frame('wait-0'), 'the colour question');
    for (let i = 0; i < 7; ++i) {
      await typeKeys(page, groups[i]);
      await expectCanvas(page, reference.frame(`wait-${i + 1}`), `after ${JSON.stringify(groups[i])}`);
    }
    await page.keyboard.press('Enter');
    const glance = { polling: 100, timeout: 30000 };
    await page.waitForFunction(
      () => window.vornProbe.chunks.some((chunk) => chunk.some((sample) => sample !== 0)), glance);
    await sleep(300);
    const { first, last } = await hide(page, 2000);
    assert.equal(first.audio, 'suspended', 'the audio context is suspended while hidden');
    assert.equal(last.chunks, first.chunks, 'no sound runs while hidden');
    // Shown again, the rest of the warble plays, and the context rests once it has ended.
    await page.waitForFunction((n) => window.vornProbe.chunks.length > n, glance, last.chunks);
    await page.waitForFunction(() => window.vornProbe.context.state === 'suspended', glance);
    await untilTapRests(page, { polling: 250, timeout: 30000 });
    const { rate, samples } = await tappedSound(page);
    const want = reference.sound(rate);
    const start = samples.findIndex((sample) => sample !== 0);
    const offset = start - want.findIndex((sample) => sample !== 0);
    assert.ok(first.chunks * 128 < offset + want.length, 'hidden before the warble was over');
    const got = samples.slice(offset);
    assert.ok(got.length >= want.length, `recorded ${got.length} samples of ${want.length}`);
    await expectSameSamples(t, page, got, want, `the warble at ${rate} Hz`);
    await page.close();
  } finally {
    reference.remove();
  }
});
