// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The leaderboard's server under load on loopback (make bench), bounded in count and time:
// records checked per second by a worker of 1 and of 2 threads (real records of scripted
// games, sent through the API, checked through the queue), and the latency of a day's top
// 50 and of an attempt's rank with a million stored scores, under autocannon. A PostgreSQL
// cluster of its own in a temporary folder; the server and the worker as their programs.
// Prints "key value" lines for bench/run.sh.
// Usage: NODE_PATH=SERVER_PACKAGES/node_modules node bench/leaderboard.js WEB_BUILD_DIR

'use strict';

const {execFile, spawn} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const {pathToFileURL} = require('node:url');
const {promisify} = require('node:util');

const autocannon = require('autocannon');
const pg = require('pg');

const {startCluster} = require('../server/tools/cluster');

const run = promisify(execFile);
const ROOT = path.join(__dirname, '..');
const RECORDS = Number(process.env.PIPSTORM_BENCH_RECORDS || 240);
const SCORES = 1000000;
const BOARDS = 10; // days of the daily board, 100,000 scores each
const LOAD_SECONDS = 10;
const CONNECTIONS = 10;

const webBuild = path.resolve(process.argv[2]);
let databaseUrl;
const programs = new Set();

function environment(threads) {
  return {...process.env,
    PIPSTORM_SECRET: 'the benchmark secret, long enough for the server',
    PIPSTORM_PAGE_URL: 'http://page.invalid/pipstorm/',
    PIPSTORM_DATABASE_URL: databaseUrl,
    PIPSTORM_PORT: '0',
    PIPSTORM_LOG_LEVEL: 'info',
    PIPSTORM_CHECKER: path.join(webBuild, 'web', 'replay_facts.js'),
    PIPSTORM_WORKER_THREADS: String(threads),
    PIPSTORM_QUEUE_POLL_MS: '500',
    PIPSTORM_ATTEMPTS_PER_MINUTE: '1000000',
    PIPSTORM_RECORDS_PER_MINUTE: '1000000',
    PIPSTORM_READS_PER_MINUTE: '1000000',
  };
}

function start(name, threads, ready) {
  const child = spawn(process.execPath, [path.join(ROOT, 'server', 'bin', name)],
    {env: environment(threads), stdio: ['ignore', 'pipe', 'inherit']});
  programs.add(child);
  child.once('exit', () => programs.delete(child));
  return new Promise((resolve, reject) => {
    readline.createInterface({input: child.stdout}).on('line', line => {
      const found = ready.exec(JSON.parse(line).msg);
      if (found) {
        resolve({child, found});
      }
    });
    child.once('exit', code => reject(new Error(`${name} stopped (${code})`)));
  });
}

function stop(child) {
  return new Promise(resolve => {
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
}

async function api(base, method, route, body) {
  const answer = await fetch(base + route, {method, headers: {'content-type': 'application/json'},
    body: JSON.stringify(body)});
  return answer.json();
}

// Runs fn over items, `width` at a time.
async function inParallel(items, width, fn) {
  const results = [];
  let next = 0;
  await Promise.all(Array.from({length: width}, async () => {
    while (next < items.length) {
      const i = next++;
      results[i] = await fn(items[i], i);
    }
  }));
  return results;
}

// Attempts on the open board, each with the record of a game played from its own seed by
// the game's own code (an ordinary player: 60 Hz, a press every 0.4 s).
async function attemptsWithRecords(base, count) {
  const link = await import(pathToFileURL(path.join(ROOT, 'web', 'replay_link.js')).href);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pipstorm-bench-records-'));
  try {
    return await inParallel(Array.from({length: count}), os.cpus().length, async (_, i) => {
      const attempt = await api(base, 'POST', '/api/attempts', {board: 'open'});
      const file = path.join(dir, `${i}.bin`);
      await run(process.execPath, [path.join(webBuild, 'web', 'scripted_game.js'), file,
        String(attempt.seed), '60', '2.5']);
      return {attempt, text: await link.encodeRecord(fs.readFileSync(file))};
    });
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

async function checkedPerSecond(db, base, threads) {
  const games = await attemptsWithRecords(base, RECORDS);
  await inParallel(games, 8, ({attempt, text}) => api(base, 'POST',
    `/api/attempts/${attempt.id}/record`, {token: attempt.token, record: text, name: 'Bench'}));
  const ids = games.map(({attempt}) => attempt.id);
  const waiting = async () => Number((await db.query(
    "SELECT count(*) AS n FROM attempts WHERE id = ANY($1) AND state = 'checking'", [ids]))
    .rows[0].n);
  if (await waiting() !== RECORDS) {
    throw new Error('the records were not all taken');
  }
  // From the worker's start-up on: its pollers start as it says it is ready.
  const worker = await start('pipstorm-worker', threads, /^worker ready$/);
  const started = process.hrtime.bigint();
  while (await waiting() > 0) {
    await new Promise(resolve => setTimeout(resolve, 20));
  }
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  await stop(worker.child);
  const {rows: [row]} = await db.query(
    "SELECT count(*) FILTER (WHERE state = 'accepted') AS accepted FROM attempts WHERE id = ANY($1)",
    [ids]);
  if (Number(row.accepted) !== RECORDS) {
    throw new Error(`only ${row.accepted} of ${RECORDS} records were accepted`);
  }
  return RECORDS / seconds;
}

// A million scores over ten days of the daily board, as the worker keeps them.
async function fillBoards(db) {
  await db.query(`
    INSERT INTO attempts (id, board, day, seed, player, issued_at, deadline, state, score,
                          name, received_at, checked_at)
    SELECT gen_random_uuid(), 'daily', DATE '2026-01-01' + (i % ${BOARDS}), 1 + i,
           gen_random_uuid(), now(), now(), 'accepted', (i::bigint * 7919 % 5000)::integer, 'Player ' || i,
           now(), now() - (i || ' ms')::interval
    FROM generate_series(1, ${SCORES}) AS i`);
  await db.query(`
    INSERT INTO scores (board, day, player, attempt_id, name, score, checked_at)
    SELECT board, day, player, id, name, score, checked_at FROM attempts
    WHERE board = 'daily' AND day < DATE '2026-01-01' + ${BOARDS}`);
  // As autovacuum leaves them: counted from the index alone.
  await db.query('VACUUM ANALYZE attempts, scores');
}

async function load(url) {
  const result = await autocannon({url, connections: CONNECTIONS, duration: LOAD_SECONDS});
  if (result.non2xx > 0 || result.errors > 0) {
    throw new Error(`${url}: ${result.non2xx} answers not 2xx, ${result.errors} errors`);
  }
  return result;
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pipstorm-bench-db-'));
  const cluster = await startCluster(dir);
  let db;
  try {
    databaseUrl = await cluster.createDatabase('bench');
    const server = await start('pipstorm-server', 1,
      /^Server listening at (http:\/\/127\.0\.0\.1:\d+)$/);
    const base = server.found[1];
    db = new pg.Client({connectionString: databaseUrl});
    await db.connect();
    console.log(`records ${RECORDS}`);
    for (const threads of [1, 2]) {
      const rate = await checkedPerSecond(db, base, threads);
      console.log(`checked threads ${threads} per_second ${rate.toFixed(1)} per_thread ` +
        `${(rate / threads).toFixed(1)}`);
    }
    await fillBoards(db);
    const {rows: [row]} = await db.query('SELECT count(*) AS n FROM scores');
    console.log(`scores ${row.n} boards ${BOARDS}`);
    const {rows: [middle]} = await db.query(
      "SELECT attempt_id FROM scores WHERE day = DATE '2026-01-05' ORDER BY score LIMIT 1 OFFSET 50000");
    for (const [name, route] of [['top50', '/api/boards/daily/2026-01-05'],
      ['rank', `/api/attempts/${middle.attempt_id}`]]) {
      const result = await load(base + route);
      console.log(`latency ${name} p50 ${result.latency.p50} p99 ${result.latency.p99} ` +
        `requests_per_second ${result.requests.average}`);
    }
    console.log(`load connections ${CONNECTIONS} seconds ${LOAD_SECONDS}`);
  } finally {
    await db?.end();
    for (const child of programs) {
      await stop(child);
    }
    await cluster.stop();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

main().catch(error => {
  console.error(`leaderboard bench: ${error.message}`);
  process.exitCode = 1;
});
