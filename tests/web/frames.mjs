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
