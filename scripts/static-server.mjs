#!/usr/bin/env node
// Serves a folder of static files on 127.0.0.1, as a careful static host would: `make serve`
// runs it on build/web, and the browser tests import it. Usage: static-server.mjs [folder] [port]
//
// Only GET and HEAD are answered (405 otherwise), and only for regular files inside the folder
// once links are resolved. Files are streamed with their Content-Length, a few at a time, so that
// memory stays bounded however many connections come. A file's precompressed copy beside it
// (name.br, name.gz) is sent to a browser that takes its encoding.
import { open, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream/promises';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.ico': 'image/vnd.microsoft.icon',
  '.gz': 'application/gzip',
};

// The precompressed copies, in the order they are preferred where a browser takes both equally.
const copies = [
  { coding: 'br', suffix: '.br' },
  { coding: 'gzip', suffix: '.gz' },
];

// How many files are read at once; further requests wait their turn, holding no buffer.
const most_streams = 64;
// What is read of a file at a time.
const chunk = 64 * 1024;

// The quality an Accept-Encoding header gives `coding`: its own, else that of "*", else 0.
function quality(header, coding) {
  let wildcard = 0;
  for (const part of (header || '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    let q = 1;
    for (const parameter of parameters) {
      const [key, value] = parameter.trim().split('=');
      if (key === 'q') q = Number(value);
    }
    if (!(q >= 0 && q <= 1)) q = 0;
    if (name === coding) return q;
    if (name === '*') wildcard = q;
  }
  return wildcard;
}

// The copies a request takes, best first.
function wanted(header) {
  return copies
    .map((copy, order) => ({ ...copy, q: quality(header, copy.coding), order }))
    .filter((copy) => copy.q > 0)
    .sort((a, b) => b.q - a.q || a.order - b.order);
}

function slots(count) {
  let free = count;
  const waiting = [];
  return {
    take() {
      if (free > 0) {
        free -= 1;
        return Promise.resolve();
      }
      return new Promise((go) => waiting.push(go));
    },
    give() {
      const next = waiting.shift();
      if (next) next();
      else free += 1;
    },
  };
}

// Starts serving `folder` under the path `base` ("/" or "/some/path/"); port 0 lets the system
// choose a free one. Resolves to the server and the address of the folder's index.
export async function serve(folder, { port = 0, base = '/', log = null } = {}) {
  const root = await realpath(resolve(folder));
  const streams = slots(most_streams);

  // The regular file at `path` with its status, where it lies inside the folder once every link
  // is resolved; else null.
  async function inside(path) {
    try {
      const real = await realpath(path);
      if (real !== root && !real.startsWith(root + sep)) return null;
      const status = await stat(real);
      return { real, status };
    } catch {
      return null;
    }
  }

  // The file a request's path names, and the copy of it to send; null where there is none.
  async function find(path, acceptEncoding) {
    if (path === null || !path.startsWith(base) || path.includes('\0')) return null;
    const named = normalize(join(root, path.slice(base.length)));
    if (named !== root && !named.startsWith(root + sep)) return null;
    let file = await inside(named);
    if (file && file.status.isDirectory()) file = await inside(join(file.real, 'index.html'));
    if (!file || !file.status.isFile()) return null;
    const type = types[extname(file.real)] || 'application/octet-stream';
    for (const copy of wanted(acceptEncoding)) {
      const sent = await inside(file.real + copy.suffix);
      if (sent && sent.status.isFile()) return { ...sent, type, coding: copy.coding };
    }
    return { ...file, type, coding: null };
  }

  function answer(response, status, headers, text) {
    const body = Buffer.from(text);
    response.writeHead(status, {
      'Content-Type': 'text/plain; charset=utf-8',
      'Content-Length': body.length,
      'X-Content-Type-Options': 'nosniff',
      ...headers,
    });
    response.end(response.req.method === 'HEAD' ? undefined : body);
  }

  async function handle(request, response) {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      answer(response, 405, { Allow: 'GET, HEAD' }, 'only GET and HEAD are answered here\n');
      return null;
    }
    let path = null;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      // a malformed address: 404
    }
    const file = await find(path, request.headers['accept-encoding']);
    if (!file) {
      answer(response, 404, {}, 'not found\n');
      return path;
    }
    const { size, mtime } = file.status;
    const coding = file.coding ? `-${file.coding}` : '';
    const tag = `"${size.toString(16)}-${Math.floor(mtime.getTime()).toString(16)}${coding}"`;
    const headers = {
      'Cache-Control': 'no-cache',
      ETag: tag,
      'Last-Modified': mtime.toUTCString(),
      Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    const match = request.headers['if-none-match'];
    const since = Date.parse(request.headers['if-modified-since'] || '');
    const fresh = match
      ? match.split(',').some((t) => t.trim() === tag || t.trim() === '*')
      : since >= Math.floor(mtime.getTime() / 1000) * 1000;
    if (fresh) {
      response.writeHead(304, headers);
      response.end();
      return path;
    }
    headers['Content-Type'] = file.type;
    headers['Content-Length'] = size;
    if (file.coding) headers['Content-Encoding'] = file.coding;
    if (request.method === 'HEAD' || size === 0) {
      response.writeHead(200, headers);
      response.end();
      return path;
    }
    await streams.take();
    try {
      if (response.destroyed) return path;
      const opened = await open(file.real, 'r');
      response.writeHead(200, headers);
      // Never more than the length announced, should the file grow meanwhile.
      await pipeline(opened.createReadStream({ end: size - 1, highWaterMark: chunk }), response);
    } catch {
      // The file went away, or its reader did: the answer ends here.
      if (response.headersSent) response.destroy();
      else answer(response, 404, {}, 'not found\n');
    } finally {
      streams.give();
    }
    return path;
  }

  const server = createServer((request, response) => {
    handle(request, response).then(
      (path) => log && log(request.method, path, response.statusCode),
      () => response.destroy(),
    );
  });
  // A connection that stalls gives its file back in time for the others.
  server.timeout = 60_000;
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen({ port, host: '127.0.0.1', backlog: 4096 }, () => {
      done({ server, url: `http://127.0.0.1:${server.address().port}${base}` });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] ?? process.env.PORT ?? 8000);
  try {
    await stat(join(folder, 'index.html'));
  } catch {
    console.error(`${folder}/index.html is missing: build it first with \`make web\`.`);
    process.exit(1);
  }
  const { url } = await serve(folder, { port });
  console.log(`Serving ${folder} at ${url}  (open it in a browser; Ctrl-C stops)`);
}
