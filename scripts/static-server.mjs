#!/usr/bin/env node
// Serves a folder of static files on 127.0.0.1, as any static host would: `make serve` runs it
// on build/web, and the browser tests import it. Usage: static-server.mjs [folder] [port]
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
};

// Starts serving `folder` under the path `base` ("/" or "/some/path/"); port 0 lets the system
// choose a free one. Resolves to the server and the address of the folder's index.
export function serve(folder, { port = 0, base = '/', log = null } = {}) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    let path = null;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      // a malformed address: 404
    }
    let status = 404;
    let body = 'not found\n';
    let type = 'text/plain; charset=utf-8';
    if (path !== null && path.startsWith(base)) {
      let file = normalize(join(root, path.slice(base.length)));
      if (file === root || file.startsWith(root + sep)) {
        try {
          if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
          body = await readFile(file);
          type = types[extname(file)] || 'application/octet-stream';
          status = 200;
        } catch {
          // not there: 404
        }
      }
    }
    if (log) log(request.method, path, status);
    response.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-cache' });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      done({ server, url: `http://127.0.0.1:${server.address().port}${base}` });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || process.env.PORT || 8000);
  try {
    await stat(join(folder, 'index.html'));
  } catch {
    console.error(`${folder}/index.html is missing: build it first with \`make web\`.`);
    process.exit(1);
  }
  const { url } = await serve(folder, { port });
  console.log(`Serving ${folder} at ${url}  (open it in a browser; Ctrl-C stops)`);
}
