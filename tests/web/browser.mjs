// Headless chromium from Debian, driven through the DevTools protocol, with the page served
// from a local static server on a free port.
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../scripts/static-server.mjs';

// The top of the source tree; the site and the native reference tool as the environment names
// them, else where the builds put them.
export const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
export const site = process.env.VORN_WEB_SITE || resolve(root, 'build/web');
export const referenceTool = process.env.VORN_WEB_REFERENCE || resolve(root, 'build/web_reference');

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH');
}

export async function launch({ width = 1024, height = 768, scale = 1 } = {}) {
  const args = ['--headless=new', '--mute-audio', '--disable-gpu', '--no-first-run',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    `--window-size=${width},${height}`];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    args,
    headless: true,
    defaultViewport: { width, height, deviceScaleFactor: scale },
  });
  return browser;
}

// A page in a browser context of its own, whose storage starts empty: no game kept by another
// page is offered to it. Closing the page closes its context.
export async function freshPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.once('close', () => context.close().catch(() => {}));
  return page;
}

export async function serveSite(folder, options = {}) {
  return serve(folder, options);
}

// Makes the page's link slow from now on: 400 kbit/s each way, 400 ms round trips, no cache.
// Returns the DevTools session, on which the network's events arrive.
export async function slowLink(page) {
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  await session.send('Network.emulateNetworkConditions', {
    offline: false, latency: 400, downloadThroughput: 400000 / 8, uploadThroughput: 400000 / 8,
  });
  return session;
}

// Types `keys` one at a time, '\r' as the Enter key.
export async function typeKeys(page, keys) {
  for (const character of keys) {
    if (character === '\r') await page.keyboard.press('Enter');
    else await page.keyboard.type(character);
  }
}

// Pastes `text` into the game, as the clipboard does.
export async function paste(page, text) {
  await page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    document.getElementById('keys').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}
