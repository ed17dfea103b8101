// The page over a slow link in headless chromium: it says from the start that the game is
// coming and how much of it has arrived, and the site holds a compressed copy of each file.
//
//   node --test tests/web/loading_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { site, slowLink } from './browser.mjs';
import { installProbes } from './page_probe.mjs';
import { useServedSite } from './served_site.mjs';

const served = useServedSite({ window: { width: 1024, height: 768 } });

test('over a slow link the page shows what has arrived of what is due, until the first frame', async () => {
  const page = await served.browser.newPage();
  await page.evaluateOnNewDocument(installProbes);
  await slowLink(page);
  await page.goto(served.address, { waitUntil: 'domcontentloaded' });
  const look = () => page.evaluate(() => {
    const loading = document.getElementById('loading');
    const text = document.getElementById('loading-text');
    return {
      shown: !loading.hidden && loading.getClientRects().length > 0,
      text: text.textContent,
      colour: getComputedStyle(text).color,
      border: getComputedStyle(document.getElementById('loading-bar')).borderTopColor,
      drawn: window.vornProbe.draws.length > 0,
    };
  });
  const first = await look();
  assert.ok(first.shown && /Loading the game/.test(first.text), 'said as soon as the page is there');
  assert.equal(first.colour, 'rgb(170, 170, 170)', 'in the light grey of the game');
  assert.equal(first.border, 'rgb(85, 85, 255)', 'with a bar in its light blue');
  const counts = [];
  for (const until = Date.now() + 60000; Date.now() < until;) {
    const now = await look();
    if (now.drawn) {
      assert.equal(now.shown, false, 'gone at the first frame');
      break;
    }
    assert.ok(now.shown, 'shown until the first frame');
    const count = now.text.match(/(\d+) of (\d+) KB/);
    if (count) counts.push([Number(count[1]), Number(count[2])]);
    await new Promise((done) => setTimeout(done, 100));
  }
  assert.ok((await look()).drawn, 'the first frame came');
  const sizes = JSON.parse(readFileSync(join(site, 'index.html'), 'utf8').match(/id="sizes">([^<]*)</)[1]);
  const due = Math.round(Object.values(sizes).reduce((sum, size) => sum + size, 0) / 1024);
  assert.ok(counts.length >= 3, `progress was shown ${counts.length} times`);
  assert.ok(counts.every(([, of]) => of === due), `always of ${due} KB`);
  assert.ok(counts.every(([got], i) => i === 0 || got >= counts[i - 1][0]), 'growing');
  assert.ok(new Set(counts.map(([got]) => got)).size >= 3, `moving: ${counts.map(([got]) => got).join(' ')}`);
  await page.close();
});

test('the site holds a gzip and a brotli copy of each of its files', () => {
  const files = readdirSync(site);
  const plain = files.filter((name) => !/\.(gz|br)$/.test(name));
  assert.ok(plain.includes('index.html') && plain.includes('vorn.wasm'));
  for (const name of plain) {
    const bytes = readFileSync(join(site, name));
    assert.deepEqual(gunzipSync(readFileSync(join(site, `${name}.gz`))), bytes, `${name}.gz`);
    assert.deepEqual(brotliDecompressSync(readFileSync(join(site, `${name}.br`))), bytes, `${name}.br`);
  }
  assert.equal(files.length, plain.length * 3, 'nothing else');
});
