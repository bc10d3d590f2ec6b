// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// A worker process: takes records off the queue and checks each with the game's own code
// in a pool of threads, then keeps the verdict. A check is done again whenever the worker
// that took it died before keeping its verdict (the queue hands it out again once it
// expires); keeping a verdict is one transaction that does nothing for an attempt already
// judged, so a check done twice counts once.

const path = require('node:path');

const {Piscina} = require('piscina');
const pino = require('pino');

const {inTransaction, migrate, openPools} = require('./db');
const {CHECKS, openQueue} = require('./queue');
const {forgetOldWindows} = require('./rate_limit_store');
const {judge} = require('./rules');

const CHECKER_FAILED = "the game's checker could not play this record";

async function keepVerdict(pool, attemptId, verdict) {
  await inTransaction(pool, async client => {
    const {rows: [attempt]} = await client.query(
      `SELECT board, day, player, name, state FROM attempts WHERE id = $1 FOR UPDATE`,
      [attemptId]);
    if (attempt === undefined || attempt.state !== 'checking') {
      return;
    }
    if (!verdict.accepted) {
      await client.query(
        `UPDATE attempts SET state = 'refused', reason = $2, checked_at = now() WHERE id = $1`,
        [attemptId, verdict.reason]);
      return;
    }
    await client.query(
      `UPDATE attempts SET state = 'accepted', score = $2, checked_at = now() WHERE id = $1`,
      [attemptId, verdict.score]);
    // The board keeps each player's best game of the day.
    await client.query(
      `INSERT INTO scores AS s (board, day, player, attempt_id, name, score, checked_at)
       VALUES ($1, $2, $3, $4, $5, $6, now())
       ON CONFLICT (board, day, player) DO UPDATE SET
         attempt_id = EXCLUDED.attempt_id, name = EXCLUDED.name, score = EXCLUDED.score,
         checked_at = EXCLUDED.checked_at
       WHERE EXCLUDED.score > s.score`,
      [attempt.board, attempt.day, attempt.player, attemptId, attempt.name, verdict.score]);
  });
}

// Starts a worker on the database of `config`; returns {close}.
async function startWorker(config, {logger} = {}) {
  const log = logger ?? pino({level: config.logLevel, base: {role: 'worker', pid: process.pid}});
  const pools = openPools(config, log);
  await migrate(pools.primary);
  const threads = new Piscina({
    filename: path.join(__dirname, 'check_thread.js'),
    minThreads: config.workerThreads,
    maxThreads: config.workerThreads,
    workerData: {checker: config.checker, recordLink: config.recordLink},
  });
  const queue = await openQueue({...config, log}, {supervise: true});

  const check = async ([job]) => {
    const {attemptId} = job.data;
    const {rows: [attempt]} = await pools.primary.query(
      `SELECT a.seed, a.state, r.text FROM attempts a JOIN records r ON r.attempt_id = a.id
       WHERE a.id = $1`, [attemptId]);
    if (attempt === undefined || attempt.state !== 'checking') {
      return;
    }
    let verdict;
    try {
      verdict = judge(await threads.run(attempt.text), attempt);
    } catch (error) {
      // Tried as often as the queue allows: the record itself is at fault.
      if (job.retryCount < job.retryLimit) {
        throw error;
      }
      log.error({err: error, attemptId}, 'checker failed');
      verdict = {accepted: false, reason: CHECKER_FAILED};
    }
    await keepVerdict(pools.primary, attemptId, verdict);
    log.info({attemptId, accepted: verdict.accepted, score: verdict.score,
      reason: verdict.reason}, 'checked');
  };
  // One poller a thread, so that each thread has a record to check. A poller waits out its
  // interval between two fetches unless told otherwise: after a check there may be more.
  for (let i = 0; i < config.workerThreads; ++i) {
    let poller = null;
    poller = await queue.work(CHECKS, {batchSize: 1, includeMetadata: true,
      pollingIntervalSeconds: config.queuePollS}, async jobs => {
      try {
        await check(jobs);
      } finally {
        if (poller !== null) {
          queue.notifyWorker(poller);
        }
      }
    });
  }
  const sweep = setInterval(() => {
    forgetOldWindows(pools.primary).catch(error => log.error({err: error}, 'sweep failed'));
  }, 10 * 60 * 1000);
  sweep.unref();
  log.info({threads: config.workerThreads}, 'worker ready');
  return {
    async close() {
      clearInterval(sweep);
      await queue.stop({graceful: true, wait: true, timeout: 10000});
      await threads.destroy();
      await pools.end();
    },
  };
}

module.exports = {startWorker};
