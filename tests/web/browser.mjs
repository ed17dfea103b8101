// Headless chromium from Debian, driven through the DevTools protocol, with the page served
// from a local static server on a free port.
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { serve } from '../../scripts/static-server.mjs';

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
