// The static server that `make serve` and the browser tests use: it serves the folder's files
// under its path, and nothing outside them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../scripts/static-server.mjs';

test('serves the folder under its path, with the types a browser needs, and nothing else', async () => {
  const top = mkdtempSync(join(tmpdir(), 'vorn-static-'));
  const site = join(top, 'site');
  mkdirSync(site);
  writeFileSync(join(site, 'index.html'), '<!doctype html>');
  writeFileSync(join(site, 'game.wasm'), 'wasm');
  writeFileSync(join(top, 'secret.txt'), 'secret');
  const { server, url } = await serve(site, { base: '/games/vorn/' });
  try {
    const cases = [
      ['', 200, 'text/html; charset=utf-8'],
      ['index.html', 200, 'text/html; charset=utf-8'],
      ['game.wasm', 200, 'application/wasm'],
      ['missing.js', 404],
      ['../secret.txt', 404],
      ['..%2fsecret.txt', 404],
      ['%2e%2e/secret.txt', 404],
      ['%E0%A4%A', 404],
    ];
    for (const [path, status, type] of cases) {
      const response = await fetch(url + path);
      assert.equal(response.status, status, path);
      if (type) assert.equal(response.headers.get('content-type'), type, path);
      assert.doesNotMatch(await response.text(), /secret/, path);
    }
    assert.equal((await fetch(url.replace('/games/vorn/', '/'))).status, 404, 'outside the path');
    assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/games\/vorn\/$/);
  } finally {
    server.close();
    rmSync(top, { recursive: true, force: true });
  }
});
