// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// make leaderboard: the whole leaderboard on this machine. A PostgreSQL cluster under
// DIR/postgres (made on first use; on 127.0.0.1 only, its socket in a fresh folder of DIR),
// the server and a worker (their logs in DIR), and the page of WEB_DIR, made into one that
// names the server (DIR/site, configure-page.js), served on 127.0.0.1 under its policy.
// Ctrl-C stops all of them.
// PORT picks the page's port (else a free one); the server takes a free one.
// Usage: node server/tools/run-local.js DIR WEB_DIR WEB_BUILD_DIR

const {spawn} = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const readline = require('node:readline');

const {startCluster} = require('./cluster');
const {configurePage} = require('./configure-page');

const BIN = path.join(__dirname, '..', 'bin');
const PAGE_SERVER = path.join(__dirname, '..', '..', 'scripts', 'page_server.py');

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The page made to name the server, served as make play-web serves a page: the policy that
// page_server.py gives a folder with a leaderboard.json lets it connect to the server.
function servePage(root, port) {
  const child = spawn('python3', ['-u', PAGE_SERVER, root, '--port', String(port)],
    {stdio: ['ignore', 'pipe', 'inherit'], detached: true});
  return new Promise((resolve, reject) => {
    readline.createInterface({input: child.stdout}).once('line', () => resolve(child));
    child.once('exit', code => reject(new Error(`the page's server stopped (${code})`)));
  });
}

// Starts bin/NAME with its log in LOG, and waits for the line whose message matches `ready`.
function startProgram(name, env, log, ready) {
  const child = spawn(process.execPath, [path.join(BIN, name)], {env,
    stdio: ['ignore', 'pipe', 'pipe'], detached: true});
  const out = fs.createWriteStream(log, {flags: 'a'});
  child.stderr.pipe(out);
  return new Promise((resolve, reject) => {
    readline.createInterface({input: child.stdout}).on('line', line => {
      out.write(`${line}\n`);
      let message = '';
      try {
        message = JSON.parse(line).msg;
      } catch {
        // not a log line
      }
      const found = ready.exec(message);
      if (found) {
        resolve({child, found});
      }
    });
    child.once('exit', code => reject(new Error(`${name} stopped (${code}): see ${log}`)));
  });
}

function stopProgram(child) {
  if (child.exitCode !== null || child.signalCode !== null) {
    return Promise.resolve();
  }
  return new Promise(resolve => {
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
}

async function main() {
  const [dir, webDir, webBuild] = process.argv.slice(2).map(arg => path.resolve(arg));
  if (!fs.existsSync(path.join(webDir, 'index.html'))) {
    throw new Error(`no page in ${webDir}: build it first (make web)`);
  }
  fs.mkdirSync(dir, {recursive: true});
  // The secret stays, so that the day's seed and the attempts' tokens outlive a restart.
  const secretFile = path.join(dir, 'secret');
  if (!fs.existsSync(secretFile)) {
    fs.writeFileSync(secretFile, crypto.randomBytes(32).toString('base64url'), {mode: 0o600});
  }
  const stops = [];
  let stopping = null;
  const stopAll = () => {
    stopping ??= (async () => {
      for (const stop of stops.reverse()) {
        await stop().catch(error => console.error(`leaderboard: ${error.message}`));
      }
    })();
    return stopping;
  };
  for (const signal of ['SIGINT', 'SIGTERM']) {
    process.on(signal, () => stopAll().then(() => process.exit(0)));
  }
  try {
    const cluster = await startCluster(path.join(dir, 'postgres'), {tcpPort: await freePort()});
    stops.push(() => cluster.stop());
    const databaseUrl = await cluster.createDatabase('pipstorm');

    const pagePort = Number(process.env.PORT || 0) || await freePort();
    const pageUrl = `http://127.0.0.1:${pagePort}/`;

    const env = {
      ...process.env,
      PIPSTORM_SECRET: fs.readFileSync(secretFile, 'utf8'),
      PIPSTORM_PAGE_URL: pageUrl,
      PIPSTORM_DATABASE_URL: databaseUrl,
      PIPSTORM_PORT: '0',
      PIPSTORM_CHECKER: path.join(webBuild, 'web', 'replay_facts.js'),
    };
    const server = await startProgram('pipstorm-server', env, path.join(dir, 'server.log'),
      /^Server listening at (http:\/\/127\.0\.0\.1:\d+)$/);
    stops.push(() => stopProgram(server.child));
    const serverUrl = server.found[1];
    const siteDir = path.join(dir, 'site');
    configurePage(webDir, webBuild, siteDir, serverUrl);
    const page = await servePage(siteDir, pagePort);
    stops.push(() => stopProgram(page));
    const worker = await startProgram('pipstorm-worker', env, path.join(dir, 'worker.log'),
      /^worker ready$/);
    stops.push(() => stopProgram(worker.child));
    for (const child of [server.child, worker.child, page]) {
      child.once('exit', () => {
        if (stopping === null) {
          console.error('leaderboard: a program stopped; stopping the rest (logs in ' +
            `${dir})`);
          stopAll().then(() => process.exit(1));
        }
      });
    }
    console.log(`The leaderboard's server: ${serverUrl}/api/ (logs in ${dir})`);
    console.log(`The page, told of it by ${pageUrl}leaderboard.json: open ${pageUrl}`);
    console.log('Ctrl-C stops the page, the server, its worker and the database.');
  } catch (error) {
    console.error(`leaderboard: ${error.message}`);
    await stopAll();
    process.exit(1);
  }
}

main();
