// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// A built page (make web's folder) made into one that offers today's board: a copy of it with
// leaderboard.json beside index.html naming the server, today's board's script (daily.js,
// from the web build's tree), index.html loading it after the page's own and letting the page
// connect to the server's origin (its policy's connect-src), and the service worker's release
// made again with them. The folder built stays as it is: a page without a leaderboard is
// exactly the build's.
// Usage: node server/tools/configure-page.js WEB_DIR WEB_BUILD_DIR OUT_DIR SERVER_URL

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";

// The page's policy with the server's origin: 'self' stays, for the page's own files.
function pagePolicy(serverUrl) {
  return `${POLICY}; connect-src 'self' ${new URL(serverUrl).origin}`;
}

const sha256 = data => crypto.createHash('sha256').update(data).digest('hex');

function replaceOnce(text, from, to, what) {
  if (!text.includes(from)) {
    throw new Error(`the page's ${what} is not the build's: no ${from}`);
  }
  return text.replace(from, to);
}

// The worker's table of files with the hashes of `changed` ({name: hash}, new names too),
// and its release named anew from the table, as the build names it (web/release.cmake).
function releaseWorker(worker, changed) {
  const table = /FILES ?= ?\{([^}]*)\}/;
  const listed = table.exec(worker);
  if (listed === null || !listed[1].includes("'index.html'")) {
    throw new Error('the service worker does not list index.html');
  }
  const files = new Map([...listed[1].matchAll(/'([^']+)': '([0-9a-f]{64})'/g)]
    .map(([, name, hash]) => [name, hash]));
  for (const [name, hash] of Object.entries(changed)) {
    files.set(name, hash);
  }
  const sorted = [...files].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  const all = sorted.map(([name, hash]) => `${name} ${hash}\n`).join('');
  return worker
    .replace(table, `FILES = {${sorted.map(([name, hash]) => `\n  '${name}': '${hash}',`)
      .join('')}\n}`)
    .replace(/RELEASE ?= ?'[0-9a-f]{16}'/, `RELEASE = '${sha256(all).slice(0, 16)}'`);
}

function configurePage(webDir, webBuildDir, outDir, serverUrl) {
  const origin = new URL(serverUrl).origin;
  fs.rmSync(outDir, {recursive: true, force: true});
  fs.cpSync(webDir, outDir, {recursive: true});
  const write = (name, text) => {
    fs.writeFileSync(path.join(outDir, name), text);
    if (fs.existsSync(path.join(outDir, `${name}.gz`))) {
      fs.writeFileSync(path.join(outDir, `${name}.gz`), zlib.gzipSync(text, {level: 9}));
    }
  };
  write('leaderboard.json', `${JSON.stringify({server: origin})}\n`);
  const script = fs.readFileSync(path.join(webBuildDir, 'web', 'daily.js'), 'utf8');
  write('daily.js', script);
  fs.writeFileSync(path.join(outDir, 'daily.js.gz'), zlib.gzipSync(script, {level: 9}));
  let page = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8');
  page = replaceOnce(page, `content="${POLICY}">`,
    `content="${pagePolicy(origin)}"><link rel="preload" id="leaderboard"` +
    ' href="leaderboard.json" as="fetch" crossorigin>', 'policy');
  const pageScript = /<script defer src="page\.[0-9a-f]{8}\.js"><\/script>/.exec(page);
  if (pageScript === null) {
    throw new Error('the page\'s index.html is not the build\'s: no page script');
  }
  page = page.replace(pageScript[0], `${pageScript[0]}<script defer src="daily.js"></script>`);
  write('index.html', page);
  const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8');
  write('sw.js', releaseWorker(worker, {'index.html': sha256(page), 'daily.js': sha256(script)}));
}

module.exports = {configurePage};

if (require.main === module) {
  const [webDir, webBuildDir, outDir, serverUrl] = process.argv.slice(2);
  if (!serverUrl) {
    console.error('usage: configure-page.js WEB_DIR WEB_BUILD_DIR OUT_DIR SERVER_URL');
    process.exit(2);
  }
  configurePage(webDir, webBuildDir, outDir, serverUrl);
  console.log(`${outDir}: the page, with today's board on ${new URL(serverUrl).origin}`);
}
