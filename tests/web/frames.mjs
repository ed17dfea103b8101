// The native reference of frames and sound, and the comparison of the page's canvas with it.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { compareCanvas } from './page_probe.mjs';

export function readPpm(path) {
  const data = readFileSync(path);
  const header = data.subarray(0, 32).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${path}: not a PPM image`);
  return {
    width: Number(header[1]),
    height: Number(header[2]),
    rgb: data.subarray(header[0].length).toString('base64'),
  };
}

// Runs the native reference tool over `groups` of keys; returns its folder and a cleanup.
export function makeReference(tool, groups, rates = [44100, 48000]) {
  const dir = mkdtempSync(join(tmpdir(), 'vorn-web-reference-'));
  execFileSync(tool, [dir, rates.join(','), ...groups]);
  return {
    dir,
    frame: (name) => readPpm(join(dir, `${name}.ppm`)),
    entries: () =>
      readFileSync(join(dir, 'entries.txt'), 'utf8').trim().split('\n').map((line) => line.split(' ').map(Number)),
    sound: (rate) => {
      const bytes = readFileSync(join(dir, `sound-${rate}.f32`));
      return new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
    },
    remove: () => rmSync(dir, { recursive: true, force: true }),
  };
}

// Waits until the page has drawn and then drawn nothing for two seconds, longer than any picture
// of the title stands: the game waits for a key.
// Only the probe's count of draws is read meanwhile, since reading the canvas back would hold up
// the page's thread and with it the game's timing.
export async function settle(page) {
  await page.waitForFunction(() => {
    const probe = window.vornProbe;
    const settled = probe.draws.length > 0 && probe.draws.length === probe.seenDraws;
    probe.seenDraws = probe.draws.length;
    return settled;
  }, { polling: 2000, timeout: 60000 });
}

// Waits until the canvas shows `frame` exactly; throws with the last difference otherwise.
export async function expectCanvas(page, frame, what, timeoutMs = 5000) {
  const until = Date.now() + timeoutMs;
  let difference = 'never compared';
  while (Date.now() < until) {
    difference = await page.evaluate(compareCanvas, frame);
    if (difference === null) return;
    await new Promise((done) => setTimeout(done, 40));
  }
  throw new Error(`${what}: ${difference}`);
}
