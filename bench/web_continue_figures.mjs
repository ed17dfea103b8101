// How long the web page takes to continue a long game kept in its storage: from Enter at the
// offer to the map the game was left at, drawn on the canvas, in headless chromium from a local
// static server. The game is the one of build/continue_figures.
//
//   make web && cmake --build --preset default --target continue_figures
//   (cd tests/web && npm ci) && node bench/web_continue_figures.mjs
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { freshPage, launch, root, serveSite, site } from '../tests/web/browser.mjs';
import { installProbes } from '../tests/web/page_probe.mjs';
const figures = process.env.VORN_CONTINUE_FIGURES || join(root, 'build/continue_figures');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const game = execFileSync(figures, ['--game'], { encoding: 'utf8' });
  const { server, url } = await serveSite(site);
  const browser = await launch({ width: 1280, height: 960 });
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const page = await freshPage(browser);
    await page.evaluateOnNewDocument(installProbes);
    await page.evaluateOnNewDocument((text) => {
      localStorage.setItem('vorn.game.keys', text);
      localStorage.setItem('vorn.game.written', String(Date.now()));
    }, game);
    await page.goto(url);
    await page.waitForFunction(() => !document.getElementById('offer').hidden, { timeout: 20000 });
    const drawn = await page.evaluate(() => window.vornProbe.draws.length);
    await page.keyboard.press('Enter');
    await page.waitForFunction((before) => window.vornProbe.draws.length > before, { polling: 5, timeout: 20000 }, drawn);
    times.push(await page.evaluate(() => window.vornProbe.draws.at(-1) - window.vornProbe.keyTimes.at(-1)));
    await page.close();
  }
  await browser.close();
  server.close();
  const events = game.split('\n').filter((line) => /^(key|ahead|clock) /.test(line)).length;
  console.log(`a long game of ${events} events kept in the page: Enter at the offer to the map it was left at, ` +
    `median of 5: ${median(times).toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(', ')})`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
