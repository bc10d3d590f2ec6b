// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// The server's and the workers' settings, from the environment (docs/LEADERBOARD.md lists
// them). Everything a process keeps between requests is in PostgreSQL; these only say where
// it is and how the process behaves.

const path = require('node:path');

const ROOT = path.join(__dirname, '..', '..');

class ConfigError extends Error {}

function integer(env, name, fallback, min, max) {
  const text = env[name];
  if (text === undefined || text === '') {
    return fallback;
  }
  const value = Number(text);
  if (!Number.isInteger(value) || value < min || value > max) {
    throw new ConfigError(`${name} must be a whole number from ${min} to ${max}, not "${text}"`);
  }
  return value;
}

function required(env, name) {
  const value = env[name];
  if (!value) {
    throw new ConfigError(`${name} is not set`);
  }
  return value;
}

function loadConfig(env = process.env) {
  const secret = required(env, 'PIPSTORM_SECRET');
  // The daily seed and the attempts' tokens are only as hard to guess as this.
  if (secret.length < 32) {
    throw new ConfigError('PIPSTORM_SECRET must be at least 32 characters');
  }
  const pageUrl = required(env, 'PIPSTORM_PAGE_URL');
  let pageOrigin;
  try {
    pageOrigin = new URL(pageUrl).origin;
  } catch {
    throw new ConfigError(`PIPSTORM_PAGE_URL is not an address: "${pageUrl}"`);
  }
  const databaseUrl = required(env, 'PIPSTORM_DATABASE_URL');
  return {
    secret,
    pageUrl,
    pageOrigin,
    databaseUrl,
    // Board queries may go to a read replica; everything else goes to the primary.
    readDatabaseUrl: env.PIPSTORM_READ_DATABASE_URL || databaseUrl,
    host: env.PIPSTORM_HOST || '127.0.0.1',
    port: integer(env, 'PIPSTORM_PORT', 8080, 0, 65535),
    // Behind a reverse proxy the client's address comes from X-Forwarded-For, from the
    // proxies named here (Fastify's trustProxy: an address, a list, or a hop count).
    trustProxy: /^[0-9]+$/.test(env.PIPSTORM_TRUST_PROXY ?? '') ?
      Number(env.PIPSTORM_TRUST_PROXY) : env.PIPSTORM_TRUST_PROXY || false,
    logLevel: env.PIPSTORM_LOG_LEVEL || 'info',
    // Beyond the game's three minutes, the time a player may spend with the page hidden
    // (the game's clock stops then) or between the game and sending its record.
    pauseAllowanceS: integer(env, 'PIPSTORM_PAUSE_ALLOWANCE_S', 20 * 60, 0, 24 * 60 * 60),
    // Requests a minute from one address: new attempts, records, and reads.
    attemptsPerMinute: integer(env, 'PIPSTORM_ATTEMPTS_PER_MINUTE', 20, 1, 1e6),
    recordsPerMinute: integer(env, 'PIPSTORM_RECORDS_PER_MINUTE', 20, 1, 1e6),
    readsPerMinute: integer(env, 'PIPSTORM_READS_PER_MINUTE', 600, 1, 1e6),
    poolSize: integer(env, 'PIPSTORM_DB_POOL', 10, 1, 1000),
    // The workers: threads that each load the game's checker once, and the queue's pace.
    checker: env.PIPSTORM_CHECKER ||
      path.join(ROOT, 'build', 'web-build', 'web', 'replay_facts.js'),
    recordLink: env.PIPSTORM_RECORD_LINK_JS || path.join(ROOT, 'web', 'replay_link.js'),
    workerThreads: integer(env, 'PIPSTORM_WORKER_THREADS', 2, 1, 256),
    // A check that has not finished this long after a worker took it (the worker died) is
    // handed to another; a check takes milliseconds.
    checkExpireS: integer(env, 'PIPSTORM_CHECK_EXPIRE_S', 60, 1, 3600),
    checkRetries: integer(env, 'PIPSTORM_CHECK_RETRIES', 5, 0, 100),
    queuePollS: integer(env, 'PIPSTORM_QUEUE_POLL_MS', 1000, 500, 60000) / 1000,
    maintenanceS: integer(env, 'PIPSTORM_MAINTENANCE_S', 30, 1, 3600),
  };
}

module.exports = {ConfigError, loadConfig};
