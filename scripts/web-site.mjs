#!/usr/bin/env node
// Assembles the web site: web-site.mjs SITE FILE... copies the files into the folder SITE (made
// anew), the scripts made smaller (Debian's terser: shorter local names, no comments or blanks),
// writes into its index.html the sizes of the files that the page loads before its first frame
// (those it preloads), so that it can show how much has arrived, and puts a gzip and a brotli
// copy beside each file for servers that send them as they are.
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { copyFileSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { basename, join } from 'node:path';

const { minify } = createRequire(import.meta.url)('terser');

const [site, ...files] = process.argv.slice(2);
if (!site || files.length === 0) {
  console.error('usage: web-site.mjs SITE FILE...');
  process.exit(2);
}

rmSync(site, { recursive: true, force: true });
mkdirSync(site, { recursive: true });
for (const file of files) {
  const to = join(site, basename(file));
  if (!file.endsWith('.js')) {
    copyFileSync(file, to);
    continue;
  }
  // Every script the site holds is a module, the worklet's too (audioWorklet.addModule).
  const { code } = await minify(readFileSync(file, 'utf8'), { module: true, format: { comments: false } });
  writeFileSync(to, code);
}

const indexPath = join(site, 'index.html');
const index = readFileSync(indexPath, 'utf8');
const preloaded = [...index.matchAll(/<link rel="(?:module)?preload" href="([^"]+)"/g)].map((match) => match[1]);
// A module imported but not preloaded would be fetched only once its importer has arrived.
for (const name of preloaded.filter((file) => file.endsWith('.js'))) {
  // The script as written: made smaller, its imports are spelt otherwise.
  const source = readFileSync(files.find((file) => basename(file) === name), 'utf8');
  for (const [, imported] of source.matchAll(/(?:from |import\()'\.\/([^']+)'/g)) {
    if (!preloaded.includes(imported)) {
      console.error(`${indexPath}: ${name} imports ${imported}, which index.html does not preload`);
      process.exit(1);
    }
  }
}
const sizes = Object.fromEntries(preloaded.map((name) => [name, statSync(join(site, name)).size]));
const placeholder = '<script type="application/json" id="sizes">{}</script>';
if (!index.includes(placeholder)) {
  console.error(`${indexPath}: no ${placeholder} to fill`);
  process.exit(1);
}
writeFileSync(indexPath, index.replace(placeholder, placeholder.replace('{}', JSON.stringify(sizes))));

for (const name of readdirSync(site)) {
  const bytes = readFileSync(join(site, name));
  writeFileSync(join(site, `${name}.gz`), gzipSync(bytes, { level: 9 }));
  writeFileSync(join(site, `${name}.br`), brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  }));
}
