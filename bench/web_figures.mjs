// Figures of the web build: transfer size, load time (also over a slow link), idle CPU, key
// latency and the sound's timing, in headless chromium from a local static server.
//
//   make web && cmake --build --preset default --target web_reference
//   (cd tests/web && npm ci) && node bench/web_figures.mjs
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { launch, referenceTool, serveSite, site, slowLink } from '../tests/web/browser.mjs';
import { installProbes, tappedSound } from '../tests/web/page_probe.mjs';
import { makeReference } from '../tests/web/frames.mjs';
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The site's files and the sizes of their compressed copies, which the site holds beside them.
function transferSize(requested) {
  const files = readdirSync(site).filter((file) => !/\.(gz|br)$/.test(file));
  const size = (file) => statSync(join(site, file)).size;
  const sum = (suffix) => files.reduce((total, file) => total + size(file + suffix), 0);
  const unrequested = files.filter((file) => !requested.has(file));
  return { plain: sum(''), gzip: sum('.gz'), brotli: sum('.br'), files: files.length, unrequested };
}

// Page load to the first frame at 400 kbit/s with 400 ms round trips, from an empty cache, and
// the bytes that crossed the link meanwhile.
async function slowLoad(browser, url) {
  const page = await newPage(browser);
  const session = await slowLink(page);
  let wire = 0;
  session.on('Network.loadingFinished', (event) => (wire += event.encodedDataLength));
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const shown = await page.evaluate(() => performance.now());
  await page.waitForFunction(() => window.vornProbe.draws.length > 0, { polling: 20, timeout: 60000 });
  const frame = await page.evaluate(() => window.vornProbe.draws[0]);
  const wireAtFrame = wire;
  await page.close();
  return { frame, shown, wire: wireAtFrame };
}

async function newPage(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(installProbes);
  return page;
}

async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

async function main() {
  const requested = new Set();
  const { server, url } = await serveSite(site, { log: (method, path) => requested.add(path.slice(1) || 'index.html') });
  const browser = await launch({ width: 1280, height: 960 });

  // Page load to the first frame of the title on the canvas, fresh page each time.
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const page = await newPage(browser);
    await page.goto(url);
    await page.waitForFunction(() => window.vornProbe.draws.length > 0, { polling: 5 });
    loads.push(await page.evaluate(() => window.vornProbe.draws[0]));
    await page.close();
  }

  const slow = await slowLoad(browser, url);

  // CPU at the first question, once the overlay that the load showed has faded.
  const page = await newPage(browser);
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  await page.goto(url);
  await sleep(4500);
  const taskSeconds = async () =>
    (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await taskSeconds();
  const idleStart = Date.now();
  await sleep(10000);
  const idleCpu = ((await taskSeconds()) - before) / ((Date.now() - idleStart) / 1000);

  // Key event to the canvas drawn again, at the map.
  await typeLine(page, 'N');
  await sleep(300);
  await typeLine(page, 'N');
  await sleep(300);
  await typeLine(page, 'n');
  await sleep(1500);
  const latencies = [];
  for (let i = 0; i < 40; ++i) {
    const drawn = await page.evaluate(() => window.vornProbe.draws.length);
    await page.keyboard.type(i % 2 === 0 ? 'w' : 'e');
    await page.waitForFunction((n) => window.vornProbe.draws.length > n, { polling: 5 }, drawn);
    latencies.push(await page.evaluate((n) => {
      const probe = window.vornProbe;
      return probe.draws[n] - probe.keyTimes[probe.keyTimes.length - 1];
    }, drawn));
    await sleep(50);
  }

  // The warble at the castle, from a tap of the worklet's output.
  const reference = makeReference(referenceTool, ['N\r', 'N\r', 'n\r', 'e', 'e', 's', 's', '\r', 'G\r', 'Q', 'y\r']);
  for (const key of ['e', 'e', 's', 's']) {
    await page.keyboard.type(key);
    await sleep(200);
  }
  await page.evaluate(() => (window.vornProbe.chunks.length = 0));
  await page.keyboard.press('Enter');
  await sleep(3000);
  const { rate, samples } = await tappedSound(page);
  const want = reference.sound(rate);
  const offset = samples.findIndex((s) => s !== 0) - want.findIndex((s) => s !== 0);
  let differing = 0;
  for (let i = 0; i < want.length; ++i) if (Math.abs(samples[offset + i] - want[i]) > 1e-6) ++differing;
  // Where the native renderer starts each tick: the tone lengths against their exact lengths.
  const tickStart = (n) => Number((BigInt(n) * 2048n * BigInt(rate)) / 1193182n);
  let worst = 0;
  for (let tone = 0; tone < 46; ++tone) {
    const length = tickStart(29 * (tone + 1)) - tickStart(29 * tone);
    worst = Math.max(worst, Math.abs(length - (29 * 2048 * rate) / 1193182));
  }
  const total = tickStart(1334);
  const exactTotal = (1334 * 2048 * rate) / 1193182;
  reference.remove();

  await browser.close();
  server.close();

  const size = transferSize(requested);
  const kb = (bytes) => (bytes / 1024).toFixed(1);
  console.log(`all ${size.files} files of the site: ${kb(size.plain)} KB, gzip -9 ${kb(size.gzip)} KB, brotli ${kb(size.brotli)} KB` +
    (size.unrequested.length ? ` (not loaded: ${size.unrequested.join(', ')})` : ' (the page loads every one)'));
  console.log(`at 400 kbit/s and 400 ms round trips: the page says it is loading at ${slow.shown.toFixed(0)} ms, ` +
    `first title frame at ${slow.frame.toFixed(0)} ms, ${kb(slow.wire)} KB on the wire by then`);
  console.log(`page load to the first title frame, median of 5: ${median(loads).toFixed(0)} ms (${loads.map((v) => v.toFixed(0)).join(', ')})`);
  console.log(`CPU of the page's main thread waiting at a question, 10 s: ${(idleCpu * 100).toFixed(3)} % of a core`);
  console.log(`key event to the canvas drawn at the map, median of 40: ${median(latencies).toFixed(1)} ms (max ${Math.max(...latencies).toFixed(1)} ms)`);
  console.log(`warble at ${rate} Hz: ${want.length - differing} of ${want.length} samples equal to the native renderer's; ` +
    `each tone within ${worst.toFixed(3)} samples of its exact length; 1334 ticks in ${total} samples against ${exactTotal.toFixed(3)} exact`);
}

await main();
