// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// PostgreSQL: the primary, for everything that writes, and a read-only connection (a
// replica's, or the primary's again) for the boards; and the schema's migrations.

const fs = require('node:fs');
const path = require('node:path');

const pg = require('pg');

const MIGRATIONS = path.join(__dirname, '..', 'migrations');
// Any number of processes may start at once; one migrates, the others wait for it.
const MIGRATION_LOCK = 0x70697073; // "pips"

// An idle connection that fails (the database restarted) is dropped and said, not thrown.
function openPools(config, log) {
  const open = connectionString => {
    const pool = new pg.Pool({connectionString, max: config.poolSize});
    pool.on('error', error => log?.warn({err: error}, 'idle database connection lost'));
    return pool;
  };
  const primary = open(config.databaseUrl);
  const read = config.readDatabaseUrl === config.databaseUrl ? primary :
    open(config.readDatabaseUrl);
  return {
    primary,
    read,
    async end() {
      await primary.end();
      if (read !== primary) {
        await read.end();
      }
    },
  };
}

// Applies, in name order, each migration file not yet applied, each in its own transaction.
async function migrate(pool) {
  const client = await pool.connect();
  try {
    await client.query('SELECT pg_advisory_lock($1)', [MIGRATION_LOCK]);
    await client.query(`CREATE TABLE IF NOT EXISTS schema_migrations (
      name text PRIMARY KEY, applied_at timestamptz NOT NULL DEFAULT now())`);
    const done = new Set((await client.query('SELECT name FROM schema_migrations')).rows
      .map(row => row.name));
    const files = fs.readdirSync(MIGRATIONS).filter(name => name.endsWith('.sql')).sort();
    for (const name of files.filter(file => !done.has(file))) {
      await client.query('BEGIN');
      try {
        await client.query(fs.readFileSync(path.join(MIGRATIONS, name), 'utf8'));
        await client.query('INSERT INTO schema_migrations (name) VALUES ($1)', [name]);
        await client.query('COMMIT');
      } catch (error) {
        await client.query('ROLLBACK');
        throw error;
      }
    }
  } finally {
    await client.query('SELECT pg_advisory_unlock($1)', [MIGRATION_LOCK]).catch(() => {});
    client.release();
  }
}

// Runs fn(client) in a transaction on the pool's connection.
async function inTransaction(pool, fn) {
  const client = await pool.connect();
  try {
    await client.query('BEGIN');
    const result = await fn(client);
    await client.query('COMMIT');
    return result;
  } catch (error) {
    await client.query('ROLLBACK').catch(() => {});
    throw error;
  } finally {
    client.release();
  }
}

module.exports = {inTransaction, migrate, openPools};
