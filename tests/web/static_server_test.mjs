// The static server that `make serve` and the browser tests use: GET and HEAD only, only the
// folder's regular files once links are resolved, precompressed copies where a browser takes
// them, and bounded memory however many connections come. Everything runs on 127.0.0.1.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { serve } from '../../scripts/static-server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const script = join(here, '../../scripts/static-server.mjs');
const page = 'export const page = "the game\'s page script";\n'.repeat(40);

// A site with compressed copies beside one file, and links into it and out of it; a secret
// beside it that must never be served.
function makeSite() {
  const top = mkdtempSync(join(tmpdir(), 'vorn-static-'));
  const site = join(top, 'site');
  mkdirSync(site);
  mkdirSync(join(top, 'outside'));
  writeFileSync(join(top, 'secret.txt'), 'secret');
  writeFileSync(join(top, 'outside', 'index.html'), 'secret');
  writeFileSync(join(site, 'index.html'), '<!doctype html>');
  writeFileSync(join(site, 'game.wasm'), 'wasm');
  writeFileSync(join(site, 'icon.svg'), '<svg/>');
  writeFileSync(join(site, 'page.js'), page);
  writeFileSync(join(site, 'page.js.gz'), gzipSync(page));
  writeFileSync(join(site, 'page.js.br'), brotliCompressSync(page));
  writeFileSync(join(site, 'only-gzip.js'), page);
  writeFileSync(join(site, 'only-gzip.js.gz'), gzipSync(page));
  writeFileSync(join(site, 'empty.txt'), '');
  // A copy that leads out of the folder is no copy.
  writeFileSync(join(site, 'leaky.js'), page);
  symlinkSync(join(top, 'secret.txt'), join(site, 'leaky.js.br'));
  symlinkSync('../secret.txt', join(site, 'link-out.txt'));
  symlinkSync(join(top, 'outside'), join(site, 'folder-out'));
  symlinkSync('index.html', join(site, 'link-in.html'));
  mkdirSync(join(site, 'sub'));
  writeFileSync(join(site, 'sub', 'index.html'), '<p>sub</p>');
  return { top, site };
}

// One request as a browser sends it, without the decoding fetch does: the bytes as they came.
function fetchRaw(url, { method = 'GET', headers = {} } = {}) {
  return new Promise((done, fail) => {
    const sent = request(url, { method, headers, agent: false }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () =>
        done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    });
    sent.on('error', fail);
    sent.end();
  });
}

async function withSite(run, base = '/games/vorn/') {
  const { top, site } = makeSite();
  const { server, url } = await serve(site, { base });
  try {
    assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/games\/vorn\/$/);
    await run(url);
  } finally {
    server.close();
    rmSync(top, { recursive: true, force: true });
  }
}

test('answers GET and HEAD alone, and 405 with Allow to every other method', () =>
  withSite(async (url) => {
    const cases = [
      ['GET', 200, page],
      ['HEAD', 200, ''],
      ['POST', 405],
      ['PUT', 405],
      ['DELETE', 405],
      ['PATCH', 405],
      ['OPTIONS', 405],
      ['TRACE', 405],
      ['PROPFIND', 405],
    ];
    for (const [method, status, body] of cases) {
      const answer = await fetchRaw(url + 'page.js', { method, headers: { 'Accept-Encoding': 'identity' } });
      assert.equal(answer.status, status, method);
      assert.equal(answer.headers['x-content-type-options'], 'nosniff', method);
      if (status === 405) {
        assert.equal(answer.headers.allow, 'GET, HEAD', method);
        assert.doesNotMatch(answer.body.toString(), /page script/, method);
      } else {
        assert.equal(answer.body.toString(), body, method);
        // HEAD tells what GET would send.
        assert.equal(answer.headers['content-length'], String(Buffer.byteLength(page)), method);
        assert.equal(answer.headers['content-type'], 'text/javascript; charset=utf-8', method);
      }
    }
  }));

test('serves only regular files inside its folder once links are resolved', () =>
  withSite(async (url) => {
    const cases = [
      ['', 200, 'text/html; charset=utf-8', '<!doctype html>'],
      ['index.html', 200, 'text/html; charset=utf-8', '<!doctype html>'],
      ['game.wasm', 200, 'application/wasm', 'wasm'],
      ['icon.svg', 200, 'image/svg+xml', '<svg/>'],
      ['empty.txt', 200, 'text/plain; charset=utf-8', ''],
      ['sub/', 200, 'text/html; charset=utf-8', '<p>sub</p>'],
      ['link-in.html', 200, 'text/html; charset=utf-8', '<!doctype html>'],
      ['index.html?query=1', 200, 'text/html; charset=utf-8', '<!doctype html>'],
      ['missing.js', 404],
      ['../secret.txt', 404],
      ['..%2fsecret.txt', 404],
      ['%2e%2e/secret.txt', 404],
      ['sub/..%2f..%2fsecret.txt', 404],
      ['link-out.txt', 404],
      ['folder-out/', 404],
      ['folder-out/index.html', 404],
      ['index.html%00.js', 404],
      ['%E0%A4%A', 404],
    ];
    for (const [path, status, type, body] of cases) {
      const answer = await fetchRaw(url + path);
      assert.equal(answer.status, status, path);
      assert.equal(answer.headers['x-content-type-options'], 'nosniff', path);
      assert.equal(answer.headers['content-length'], String(answer.body.length), path);
      assert.doesNotMatch(answer.body.toString(), /secret/, path);
      if (type) assert.equal(answer.headers['content-type'], type, path);
      if (body !== undefined) assert.equal(answer.body.toString(), body, path);
    }
    assert.equal((await fetchRaw(url.replace('/games/vorn/', '/'))).status, 404, 'outside the path');
  }));

test('sends the precompressed copy a browser takes, and the plain file otherwise', () =>
  withSite(async (url) => {
    const cases = [
      ['page.js', 'br', 'br'],
      ['page.js', 'gzip', 'gzip'],
      ['page.js', 'gzip, deflate, br', 'br'],
      ['page.js', 'gzip;q=1, br;q=0.5', 'gzip'],
      ['page.js', 'br;q=0, gzip', 'gzip'],
      ['page.js', 'BR', 'br'],
      ['page.js', '*', 'br'],
      ['page.js', '*;q=0', null],
      ['page.js', 'identity', null],
      ['page.js', 'deflate', null],
      ['page.js', undefined, null],
      ['only-gzip.js', 'br, gzip', 'gzip'],
      ['only-gzip.js', 'br', null],
      ['game.wasm', 'br, gzip', null],
      ['leaky.js', 'br', null],
    ];
    for (const [path, accepted, coding] of cases) {
      const headers = accepted === undefined ? {} : { 'Accept-Encoding': accepted };
      const answer = await fetchRaw(url + path, { headers });
      const what = `${path} with ${accepted}`;
      assert.equal(answer.status, 200, what);
      assert.equal(answer.headers['content-encoding'], coding ?? undefined, what);
      assert.equal(answer.headers.vary, 'Accept-Encoding', what);
      assert.equal(answer.headers['content-length'], String(answer.body.length), what);
      const decoded = coding === 'br' ? brotliDecompressSync(answer.body)
        : coding === 'gzip' ? gunzipSync(answer.body) : answer.body;
      assert.equal(decoded.toString(), path === 'game.wasm' ? 'wasm' : page, what);
      // The type is the file's own, whatever its encoding.
      if (path !== 'game.wasm') assert.equal(answer.headers['content-type'], 'text/javascript; charset=utf-8', what);
    }
  }));

test('lets a browser revalidate what it keeps', () =>
  withSite(async (url) => {
    const first = await fetchRaw(url + 'page.js', { headers: { 'Accept-Encoding': 'br' } });
    assert.equal(first.headers['cache-control'], 'no-cache');
    const tag = first.headers.etag;
    assert.match(tag, /^".+"$/);
    const plain = await fetchRaw(url + 'page.js', { headers: { 'Accept-Encoding': 'identity' } });
    assert.notEqual(plain.headers.etag, tag, 'each encoding is its own version');
    const cases = [
      [{ 'If-None-Match': tag, 'Accept-Encoding': 'br' }, 304],
      [{ 'If-None-Match': `"other", ${tag}`, 'Accept-Encoding': 'br' }, 304],
      [{ 'If-None-Match': tag, 'Accept-Encoding': 'identity' }, 200],
      [{ 'If-Modified-Since': first.headers['last-modified'] }, 304],
      [{ 'If-Modified-Since': 'Thu, 01 Jan 1970 00:00:00 GMT' }, 200],
      [{ 'If-Modified-Since': 'not a date' }, 200],
    ];
    for (const [headers, status] of cases) {
      const answer = await fetchRaw(url + 'page.js', { headers });
      assert.equal(answer.status, status, JSON.stringify(headers));
      if (status === 304) assert.equal(answer.body.length, 0);
    }
  }));

// The open-files limit of this process, which its children start from.
function openFilesLimit() {
  const line = readFileSync('/proc/self/limits', 'utf8').split('\n').find((l) => l.startsWith('Max open files'));
  const [soft, hard] = line.split(/\s+/).slice(3, 5).map((v) => (v === 'unlimited' ? Infinity : Number(v)));
  return { soft, hard };
}

// Starts `argv` with as many descriptors as it may have, and collects what it prints.
function start(argv, files) {
  const child = spawn('sh', ['-c', `ulimit -n ${files} && exec "$@"`, 'sh', ...argv], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  child.printed = '';
  child.stdout.on('data', (part) => { child.printed += part; });
  child.until = (pattern) => new Promise((done, fail) => {
    const look = () => {
      const found = child.printed.match(pattern);
      if (found) done(found);
    };
    child.stdout.on('data', look);
    child.once('exit', (code) => fail(new Error(`${argv.join(' ')} ended with ${code}: ${child.printed}`)));
    look();
  });
  return child;
}

function peakKilobytes(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(status.match(/^VmHWM:\s+(\d+) kB/m)[1]);
}

const connections = 10_000;

test(`holds its memory bounded under ${connections} connections that read nothing`, { timeout: 120_000 }, async (t) => {
  const files = Math.min(openFilesLimit().hard, 65536);
  if (files < connections + 200) {
    t.skip(`needs ${connections + 200} open files; this machine allows ${files}`);
    return;
  }
  const top = mkdtempSync(join(tmpdir(), 'vorn-static-load-'));
  writeFileSync(join(top, 'index.html'), '<!doctype html>');
  // Large enough that holding it for each connection, as reading it whole would, takes gigabytes.
  writeFileSync(join(top, 'big.bin'), Buffer.alloc(8 << 20, 7));
  const server = start([process.execPath, script, top, '0'], files);
  let holder = null;
  try {
    const [, url] = await server.until(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
    const idle = peakKilobytes(server.pid);
    holder = start([process.execPath, join(here, 'many_connections.mjs'), url + 'big.bin', String(connections)], files);
    await holder.until(/held/);
    // What the server has taken on by now, it holds while the connections last.
    await new Promise((done) => setTimeout(done, 1000));
    const peak = peakKilobytes(server.pid);
    t.diagnostic(`static server: ${idle} kB at rest, peak ${peak} kB under ${connections} connections`);
    assert.ok(peak < 384 * 1024, `peak ${peak} kB`);
    holder.stdin.write('close\n');
    await new Promise((done) => holder.once('exit', done));
    holder = null;
    // Still serving, and the whole file to whoever reads it.
    const answer = await fetchRaw(url + 'big.bin');
    assert.equal(answer.status, 200);
    assert.equal(answer.body.length, 8 << 20);
  } finally {
    holder?.kill('SIGKILL');
    server.kill('SIGKILL');
    rmSync(top, { recursive: true, force: true });
  }
});
