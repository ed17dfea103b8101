// The web build in real headless chromium: the page served from a local static server under a
// path of its own, keys typed, pasted and inserted as a person would, the canvas compared pixel
// for pixel with the frames the models make natively, and the worklet's output compared sample
// for sample with the native renderer's.
//
//   node --test tests/web/browser_test.mjs
// VORN_WEB_SITE names the site (build/web), VORN_WEB_REFERENCE the native reference tool
// (build/web_reference).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { paste, referenceTool, typeKeys } from './browser.mjs';
import { expectSameSamples, installProbes, tappedSound, untilTapRests } from './page_probe.mjs';
import { expectCanvas, makeReference } from './frames.mjs';
import { useServedSite } from './served_site.mjs';

// The way to the castle, its warble, back to the map and out. Each entry is the keys of one
// wait, as the reference tool takes them, and how the test gives them to the page.
const steps = [
  { keys: 'N\r', how: 'edited' },      // colour question: "Nx", Left arrow, Enter
  { keys: 'N\r', how: 'inserted' },    // credits question: composed and inserted, as an input method does
  { keys: 'n\r', how: 'pasted' },      // welcome question: pasted with its line break
  { keys: 'e', how: 'typed' },
  { keys: 'e', how: 'typed' },
  { keys: 's', how: 'typed' },
  { keys: 's', how: 'typed' },         // the castle gate
  { keys: '\r', how: 'typed' },        // the warble
  { keys: 'G\r', how: 'typed' },       // back to the map
  { keys: 'Q', how: 'typed' },
  { keys: 'y\r', how: 'typed' },       // the farewell
];

let page;
const problems = [];

// The one page the tests play in turn, watched for every problem it reports.
async function openPage({ browser }) {
  page = await browser.newPage();
  page.on('console', (message) => {
    // The probe's own readbacks of the canvas draw a hint about them.
    if (message.text().includes('willReadFrequently')) return;
    if (message.type() === 'error' || message.type() === 'warn') problems.push(`console ${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  await page.evaluateOnNewDocument(installProbes);
}

const served = useServedSite({
  window: { width: 1600, height: 1200, scale: 2 },
  base: '/games/vorn/',
  reference: [steps.map((step) => step.keys)],
  then: openPage,
});

async function give(step) {
  const keyboard = page.keyboard;
  if (step.how === 'edited') {
    await keyboard.type('Nx');
    await keyboard.press('ArrowLeft');
    await keyboard.press('Enter');
  } else if (step.how === 'inserted') {
    // Composed first, as an input method or a dead key composes, then committed.
    const text = step.keys.replace('\r', '');
    const session = await page.createCDPSession();
    await session.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    await session.send('Input.insertText', { text });
    await session.detach();
    await keyboard.press('Enter');
  } else if (step.how === 'pasted') {
    await paste(page, step.keys.replace('\r', '\n'));
  } else {
    await typeKeys(page, step.keys);
  }
}

test('the page starts the game by itself and shows the title picture pixel for pixel, resized too', async () => {
  await page.goto(served.address);
  await expectCanvas(page, served.reference.frame('title'), 'the title picture');
  // The first picture stays 1.5 s: resized meanwhile, the page draws it again at once, here at
  // 5 x 6 device pixels a pixel.
  await page.setViewport({ width: 1600, height: 1200, deviceScaleFactor: 1 });
  await expectCanvas(page, served.reference.frame('title'), 'the title picture, resized', 1000);
  await page.setViewport({ width: 1600, height: 1200, deviceScaleFactor: 2 });
  await expectCanvas(page, served.reference.frame('wait-0'), 'the colour question');
});

test('nothing runs while the game waits for a key', async () => {
  // Past the overlay's fading, which the page's load started.
  await new Promise((done) => setTimeout(done, 3200));
  const before = await page.evaluate(() => ({ ...window.vornProbe, chunks: 0, context: 0 }));
  await new Promise((done) => setTimeout(done, 1500));
  const after = await page.evaluate(() => ({ ...window.vornProbe, chunks: 0, context: 0 }));
  assert.equal(after.timers - before.timers, 0, 'timers set while waiting');
  assert.equal(after.frames - before.frames, 0, 'animation frames asked for while waiting');
  assert.equal(after.draws.length, before.draws.length, 'draws while waiting');
});

test('the overlay shows when the mouse moves and fades by itself', async () => {
  await page.mouse.move(400, 300);
  await page.mouse.move(420, 320);
  assert.ok(await page.$eval('#overlay', (overlay) => overlay.classList.contains('shown')));
  await page.waitForFunction(() => !document.getElementById('overlay').classList.contains('shown'), { timeout: 5000 });
});

test('typed, edited, inserted and pasted answers and single keys play the game to the castle', async () => {
  for (let i = 0; i < 7; ++i) {
    await give(steps[i]);
    await expectCanvas(page, served.reference.frame(`wait-${i + 1}`), `after step ${i + 1} (${steps[i].how} ${JSON.stringify(steps[i].keys)})`);
  }
});

test("the worklet plays the castle's warble sample for sample as the native renderer does", async (t) => {
  const entries = served.reference.entries();
  assert.equal(entries.length, 46, 'the warble has 46 tones');
  assert.ok(entries.every(([, on, off]) => on === 29 && off === 0), 'each of 29 ticks without silence');
  await give(steps[7]);
  // The warble lasts 1334 ticks, about 2.3 s, and a loaded machine plays it late. The tap records
  // until the worklet has rested and the context is suspended, and its last chunks have come in.
  // Meanwhile the test only glances at the page: reading the whole canvas back takes long enough
  // to hold up the page's thread beyond the lead of its ticks.
  const glance = { polling: 250, timeout: 30000 };
  await page.waitForFunction(
    () => window.vornProbe.chunks.some((chunk) => chunk.some((sample) => sample !== 0)), glance);
  await page.waitForFunction(() => window.vornProbe.context.state === 'suspended', glance);
  await untilTapRests(page, glance);
  const { rate, samples } = await tappedSound(page);
  assert.ok(rate === 44100 || rate === 48000, `the context runs at ${rate} Hz`);
  const want = served.reference.sound(rate);
  const start = samples.findIndex((sample) => sample !== 0);
  const wantStart = want.findIndex((sample) => sample !== 0);
  assert.ok(start >= 0, 'the worklet played something');
  const got = samples.slice(start - wantStart);
  assert.ok(got.length >= want.length, `recorded ${got.length} samples of ${want.length}`);
  await expectSameSamples(t, page, got, want, `the warble at ${rate} Hz`);
  // With nothing left to play the audio context rests.
  assert.equal(await page.evaluate(() => window.vornProbe.context.state), 'suspended');
  await expectCanvas(page, served.reference.frame('wait-8'), 'the question after the warble');
});

test('a resized page shows the picture at its largest 4:3 area with black around it', async () => {
  await give(steps[8]);
  await expectCanvas(page, served.reference.frame('wait-9'), 'the map again');
  await page.setViewport({ width: 1000, height: 500, deviceScaleFactor: 1 });
  const look = await page.evaluate(async () => {
    await new Promise((done) => setTimeout(done, 300));
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d');
    const at = (x, y) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3));
    const area = context.getImageData(167, 0, 666, 500).data;
    let lit = 0;
    for (let i = 0; i < area.length; i += 4) if (area[i] + area[i + 1] + area[i + 2] > 0) lit += 1;
    return { width: canvas.width, height: canvas.height, left: at(100, 250), right: at(900, 250), lit };
  });
  assert.deepEqual([look.width, look.height], [1000, 500]);
  assert.deepEqual(look.left, [0, 0, 0]);
  assert.deepEqual(look.right, [0, 0, 0]);
  assert.ok(look.lit > 1000, 'the map is drawn in the middle');
  await page.setViewport({ width: 1600, height: 1200, deviceScaleFactor: 2 });
  await expectCanvas(page, served.reference.frame('wait-9'), 'the map at the first size again');
});

test('after the farewell the page keeps the last screen and offers to play again', async () => {
  await give(steps[9]);
  await expectCanvas(page, served.reference.frame('wait-10'), 'the quit question');
  await give(steps[10]);
  await expectCanvas(page, served.reference.frame('final'), 'the farewell');
  await page.waitForSelector('#again:not([hidden])', { timeout: 5000 });
  await page.keyboard.press('Enter');
  await page.waitForNavigation({ timeout: 5000 });
  await expectCanvas(page, served.reference.frame('title'), 'the title of a new game');
});

test('without WebAssembly, or without AudioWorklet, the page says so', async () => {
  const bare = await served.browser.newPage();
  await bare.evaluateOnNewDocument(() => delete globalThis.WebAssembly);
  await bare.goto(served.address);
  const text = await bare.$eval('#message', (message) => (message.hidden ? '' : message.textContent));
  assert.match(text, /needs WebAssembly/);
  await bare.close();

  const silent = await served.browser.newPage();
  await silent.evaluateOnNewDocument(() => delete globalThis.AudioWorkletNode);
  await silent.goto(served.address);
  await silent.keyboard.press('Shift');
  await silent.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 5000 });
  assert.match(await silent.$eval('#notice', (notice) => notice.textContent), /Sound is not available/);
  // The sound's timing goes on by the page's clock: the warble's tones pass and the game asks on.
  await expectCanvas(silent, served.reference.frame('wait-0'), 'the colour question, silently');
  for (let i = 0; i < 8; ++i) {
    await typeKeys(silent, steps[i].keys);
    await new Promise((done) => setTimeout(done, 150));
  }
  await expectCanvas(silent, served.reference.frame('wait-8'), 'the question after a silent warble');
  await silent.close();
});

test('a flood of pasted text is held to the bound of the key queue and the page goes on', async () => {
  const bound = 4096;
  const flood = makeReference(referenceTool, ['x'.repeat(bound)], []);
  try {
    const pasted = await served.browser.newPage();
    await pasted.goto(served.address);
    await expectCanvas(pasted, served.reference.frame('wait-0'), 'the colour question');
    await paste(pasted, 'x'.repeat(100 * bound));
    await expectCanvas(pasted, flood.frame('wait-1'), 'the question with the first keys of the flood typed');
    await pasted.close();
  } finally {
    flood.remove();
  }
});

test('the page loads with no error, warning or failed request', () => {
  assert.deepEqual(problems, []);
});
