// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// The server and its workers as the programs they are run as, stopped and killed: a
// record taken is checked once, whatever dies between taking it and keeping its verdict.

const assert = require('node:assert/strict');
const {spawn} = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');
const {after, before, test} = require('node:test');

const pg = require('pg');

const {recordText, startTestCluster, testEnvironment, waitFor} = require('./support');

const BIN = path.join(__dirname, '..', 'bin');
let cluster;
let databaseUrl;
const running = new Set();

before(async () => {
  cluster = await startTestCluster();
  databaseUrl = await cluster.createDatabase('processes');
});

after(async () => {
  for (const program of running) {
    program.child.kill('SIGKILL');
  }
  await cluster?.stop();
});

// Starts bin/NAME and waits for its log line `ready`; the returned program's `match` is
// what that line matched.
async function start(name, ready) {
  const child = spawn(process.execPath, [path.join(BIN, name)], {
    env: {...process.env, ...testEnvironment(databaseUrl, {PIPSTORM_LOG_LEVEL: 'info'})},
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const program = {child, exited: new Promise(resolve => child.once('exit', resolve))};
  running.add(program);
  program.exited.then(() => running.delete(program));
  program.match = await new Promise((resolve, reject) => {
    const lines = readline.createInterface({input: child.stdout});
    lines.on('line', line => {
      const found = ready.exec(JSON.parse(line).msg);
      if (found) {
        resolve(found);
      }
    });
    child.once('exit', code => reject(new Error(`${name} ended (${code}) before it was ready`)));
  });
  return program;
}

async function startServer() {
  const server = await start('pipstorm-server', /^Server listening at (http:\/\/127\.0\.0\.1:\d+)$/);
  server.url = server.match[1];
  return server;
}

const startWorker = () => start('pipstorm-worker', /^worker ready$/);

async function api(server, method, route, body) {
  const answer = await fetch(server.url + route, {method,
    headers: body ? {'content-type': 'application/json'} : {},
    body: body ? JSON.stringify(body) : undefined});
  return {status: answer.status, body: await answer.json()};
}

async function sendGame(server) {
  const {body: attempt} = await api(server, 'POST', '/api/attempts', {board: 'open'});
  const record = await recordText(attempt.seed);
  const sent = await api(server, 'POST', `/api/attempts/${attempt.id}/record`,
    {token: attempt.token, record: record.text, name: 'Ann'});
  assert.equal(sent.status, 202);
  return {attempt, record};
}

function verdictOf(server, attempt) {
  return waitFor('the check', async () => {
    const {body} = await api(server, 'GET', `/api/attempts/${attempt.id}`);
    return body.state === 'checking' ? undefined : body;
  });
}

async function scoresOf(db, attempt) {
  const {rows} = await db.query('SELECT score FROM scores WHERE attempt_id = $1', [attempt.id]);
  return rows.map(row => row.score);
}

test('a record taken before the server restarts is checked after', async () => {
  const first = await startServer();
  const {attempt, record} = await sendGame(first);
  first.child.kill('SIGTERM');
  assert.equal(await first.exited, 0);

  const second = await startServer();
  assert.equal((await api(second, 'GET', `/api/attempts/${attempt.id}`)).body.state, 'checking');
  const worker = await startWorker();
  const verdict = await verdictOf(second, attempt);
  assert.equal(verdict.state, 'accepted');
  assert.equal(verdict.score, record.score);
  worker.child.kill('SIGTERM');
  second.child.kill('SIGTERM');
  assert.deepEqual(await Promise.all([worker.exited, second.exited]), [0, 0]);
});

test('a worker killed in mid-check: another checks the record again, and it counts once',
  async () => {
    const db = new pg.Client({connectionString: databaseUrl});
    await db.connect();
    try {
      const server = await startServer();
      const {attempt, record} = await sendGame(server);
      // The attempt's row held, the worker re-runs the game and then waits to keep its
      // verdict: that is when it dies.
      await db.query('BEGIN');
      await db.query('SELECT 1 FROM attempts WHERE id = $1 FOR UPDATE', [attempt.id]);
      const doomed = await startWorker();
      await waitFor('the worker to wait for the attempt', async () => {
        const {rows} = await db.query(
          `SELECT 1 FROM pg_locks l JOIN pg_class c ON c.oid = l.relation
           WHERE c.relname = 'attempts' AND NOT l.granted`);
        return rows.length > 0 ? true : undefined;
      });
      doomed.child.kill('SIGKILL');
      await doomed.exited;
      await db.query('ROLLBACK');
      assert.equal((await api(server, 'GET', `/api/attempts/${attempt.id}`)).body.state,
        'checking');
      assert.deepEqual(await scoresOf(db, attempt), []);

      const worker = await startWorker();
      const verdict = await verdictOf(server, attempt);
      assert.equal(verdict.state, 'accepted');
      assert.equal(verdict.score, record.score);
      assert.deepEqual(await scoresOf(db, attempt), [record.score]);
      const {rows: jobs} = await db.query(
        `SELECT state, retry_count FROM pgboss.job WHERE data->>'attemptId' = $1`, [attempt.id]);
      assert.equal(jobs.length, 1);
      assert.equal(jobs[0].state, 'completed');
      assert.ok(jobs[0].retry_count >= 1, 'the check was handed out again');
      worker.child.kill('SIGTERM');
      server.child.kill('SIGTERM');
      await Promise.all([worker.exited, server.exited]);
    } finally {
      await db.end();
    }
  });
