// Turning the sound on in the middle of a sound, in headless chromium: what plays is heard at
// once, from where it is, not from the next sound on.
//
//   node --test tests/web/sound_switch_test.mjs
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { freshPage, launch, serveSite } from './browser.mjs';
import { expectSameSamples, installProbes } from './page_probe.mjs';
import { expectCanvas, makeReference, settle } from './frames.mjs';

const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
const site = process.env.VORN_WEB_SITE || resolve(root, 'build/web');
const tool = process.env.VORN_WEB_REFERENCE || resolve(root, 'build/web_reference');
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// From the colour question to the castle gate; Enter there starts the warble, about 2.3 s long,
// and the question after it comes once it has played.
const groups = ['N\r', 'N\r', 'n\r', 'e', 'e', 's', 's', '\r', 'G\r', 'Q', 'y\r'];
const glance = { polling: 50, timeout: 30000 };

let server;
let address;
let browser;
let reference;

before(async () => {
  ({ server, url: address } = await serveSite(site));
  browser = await launch({ width: 1600, height: 1200, scale: 2 });
  reference = makeReference(tool, groups, [44100, 48000]);
});

after(async () => {
  if (reference) reference.remove();
  if (browser) await browser.close();
  if (server) server.close();
});

async function toCastleGate(page) {
  await expectCanvas(page, reference.frame('wait-0'), 'the colour question');
  for (let i = 0; i < 7; ++i) {
    for (const character of groups[i]) {
      if (character === '\r') await page.keyboard.press('Enter');
      else await page.keyboard.type(character);
    }
    await expectCanvas(page, reference.frame(`wait-${i + 1}`), `after ${JSON.stringify(groups[i])}`);
  }
}

// Every sample the tap has recorded, with the context's frame of the first.
const recorded = (page) => page.evaluate(() => {
  const probe = window.vornProbe;
  const all = new Float32Array(probe.chunks.length * 128);
  probe.chunks.forEach((chunk, i) => all.set(chunk, i * 128));
  return { rate: probe.rate, firstFrame: probe.firstFrame, keyFrames: probe.keyFrames, samples: Array.from(all) };
});

const heard = (samples, from) => samples.findIndex((sample, i) => i >= from && sample !== 0);

test('turned on during the warble, the warble is heard at once, sample for sample as the native renderer plays it', async (t) => {
  const page = await freshPage(browser);
  await page.evaluateOnNewDocument(installProbes);
  await page.goto(address);
  await settle(page);
  await toCastleGate(page);
  // Off before the warble starts; the audio context is there from the keys before.
  await page.keyboard.press('F2');
  await page.keyboard.press('Enter');
  await sleep(800);
  const before = await recorded(page);
  assert.equal(heard(before.samples, 0), -1, 'nothing heard while the sound is off');
  await page.keyboard.press('F2');
  await page.waitForFunction(() => window.vornProbe.context.state === 'suspended', glance);
  await expectCanvas(page, reference.frame('wait-8'), 'the question after the warble', 10000);
  const { rate, firstFrame, keyFrames, samples } = await recorded(page);

  // Heard within a few milliseconds of the key, by the audio context's own clock.
  const on = keyFrames[keyFrames.length - 1];
  const back = heard(samples, 0);
  assert.ok(back >= 0, 'the warble is heard once the sound is on');
  const latency = ((firstFrame + back - on) / rate) * 1000;
  assert.ok(latency >= -3 && latency < 20, `heard ${latency.toFixed(1)} ms after the key`);
  t.diagnostic(`heard ${latency.toFixed(1)} ms after the key that turned the sound on`);

  // Past the page's fade-in, every sample is the native renderer's of the same warble: it played
  // on all along, only silenced.
  const want = reference.sound(rate);
  const from = back + Math.ceil(rate * 0.012);
  const matches = (offset, count) => {
    for (let i = 0; i < count; ++i) {
      if (Math.abs(samples[from + i] - want[from + i - offset]) > 1e-6) return false;
    }
    return true;
  };
  let offset = -1;
  for (let candidate = from - want.length + 1; candidate <= from && offset < 0; ++candidate) {
    if (candidate >= 0 && from - candidate < want.length && matches(candidate, 256)) offset = candidate;
  }
  assert.ok(offset >= 0, 'the samples after the fade-in are the warble\'s');
  assert.ok(offset <= before.samples.length, 'the warble had started before the sound was turned on');
  const rest = want.length - (from - offset);
  assert.ok(rest > rate / 2, `at least half a second of the warble heard (${rest} samples)`);
  assert.ok(samples.length - from >= rest, `recorded ${samples.length - from} samples of ${rest}`);
  const heardRest = samples.slice(from, from + rest);
  if (await expectSameSamples(t, page, heardRest, want.slice(from - offset), `the warble's last ${rest} samples at ${rate} Hz`))
    t.diagnostic(`the last ${rest} samples of the warble at ${rate} Hz equal the native renderer's`);
  await page.close();
});

test('off from the start, turned on during the warble, the rest of the warble is heard', async (t) => {
  const page = await freshPage(browser);
  await page.evaluateOnNewDocument(installProbes);
  await page.goto(address);
  await settle(page);
  await page.mouse.move(300, 300);
  await page.click('#sound');
  // Kept off for the next visit, which then makes no audio context for its keys.
  await page.reload();
  await settle(page);
  await toCastleGate(page);
  await page.keyboard.press('Enter');
  await sleep(600);
  assert.equal(await page.evaluate(() => window.vornProbe.context), undefined, 'no audio context while off');
  // The key makes the context, which takes the warble over where it is: about 1.7 s are left.
  await page.keyboard.press('F2');
  await page.waitForFunction(() => window.vornProbe.context && window.vornProbe.context.state === 'suspended', glance);
  const { rate, firstFrame, samples } = await recorded(page);
  const back = heard(samples, 0);
  assert.ok(back >= 0, 'the warble is heard once the sound is on');
  const latency = ((firstFrame + back) / rate) * 1000;
  assert.ok(latency < 500, `heard ${latency.toFixed(0)} ms after the audio context was made`);
  let last = samples.length - 1;
  while (last > back && samples[last] === 0) --last;
  const played = (last - back) / rate;
  assert.ok(played > 0.8, `the rest of the warble heard, ${played.toFixed(2)} s of it`);
  t.diagnostic(`heard ${latency.toFixed(0)} ms after the audio context was made, ${played.toFixed(2)} s of the warble`);
  await page.close();
});
