// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// What the server's tests share: a real PostgreSQL cluster of their own in a temporary
// folder (one per test file, a database per server), the server's settings for tests,
// real records played by the game's own code from a given seed, and waits on conditions.

const {execFile} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {promisify} = require('node:util');

const {loadConfig} = require('../src/config');
const {startCluster} = require('../tools/cluster');

const run = promisify(execFile);
const ROOT = path.join(__dirname, '..', '..');
const WEB_BUILD = process.env.PIPSTORM_WEB_BUILD_DIR || path.join(ROOT, 'build', 'web-build');
const SCRIPTED_GAME = path.join(WEB_BUILD, 'web', 'scripted_game.js');
const PAGE_URL = 'http://page.invalid/pipstorm/';

// A cluster for the test file, in a temporary folder; stop() stops it and removes the folder.
async function startTestCluster() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pipstorm-server-test-'));
  const cluster = await startCluster(dir, {fast: true});
  return {
    ...cluster,
    async stop() {
      await cluster.stop();
      fs.rmSync(dir, {recursive: true, force: true});
    },
  };
}

// The environment a server or worker of the tests runs with: small pauses in the game's
// terms, a pool of one thread, and checks handed on a second after a worker dies.
function testEnvironment(databaseUrl, extra = {}) {
  return {
    PIPSTORM_SECRET: 'a test secret, long enough for the server to take',
    PIPSTORM_PAGE_URL: PAGE_URL,
    PIPSTORM_DATABASE_URL: databaseUrl,
    PIPSTORM_PORT: '0',
    PIPSTORM_LOG_LEVEL: 'warn',
    PIPSTORM_CHECKER: path.join(WEB_BUILD, 'web', 'replay_facts.js'),
    PIPSTORM_WORKER_THREADS: '1',
    PIPSTORM_CHECK_EXPIRE_S: '1',
    PIPSTORM_CHECK_RETRIES: '3',
    PIPSTORM_QUEUE_POLL_MS: '500',
    PIPSTORM_MAINTENANCE_S: '1',
    // The rate limits' own test sets them low.
    PIPSTORM_ATTEMPTS_PER_MINUTE: '100000',
    PIPSTORM_RECORDS_PER_MINUTE: '100000',
    PIPSTORM_READS_PER_MINUTE: '100000',
    ...extra,
  };
}

function testConfig(databaseUrl, extra = {}) {
  return loadConfig(testEnvironment(databaseUrl, extra));
}

let recordLink;

// The link text of a three-minute game from `seed`, played by the game's own code (the
// web build's scripted_game): `hz` frames a second, `presses` arrows a second, claiming
// its score plus `claimExtra`, every `lateEvery`-th frame late (0: none).
async function recordText(seed, {hz = 60, presses = 3, claimExtra = 0, lateEvery = 0} = {}) {
  recordLink ??= await import(pathToFileURL(path.join(ROOT, 'web', 'replay_link.js')).href);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pipstorm-record-'));
  try {
    const file = path.join(dir, 'record');
    const {stdout} = await run(process.execPath, [SCRIPTED_GAME, file, String(seed),
      String(hz), String(presses), String(claimExtra), String(lateEvery)]);
    const score = Number(/^score (\d+)/.exec(stdout)[1]);
    return {text: await recordLink.encodeRecord(fs.readFileSync(file)), score};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// Waits, by asking again, until `probe` gives something other than undefined, and
// returns that; fails with `what` after timeoutMs.
async function waitFor(what, probe, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value !== undefined) {
      return value;
    }
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}`);
    }
    await new Promise(resolve => setTimeout(resolve, 50));
  }
}

module.exports = {PAGE_URL, startTestCluster, recordText, testConfig, testEnvironment, waitFor};
