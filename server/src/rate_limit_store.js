// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// @fastify/rate-limit's counts kept in PostgreSQL, so that every web process behind a
// proxy counts the same requests: one row per key (an address and a kind of request), its
// hits in the window that ends at reset_at. One statement counts a hit, atomically.

const COUNT_HIT = `
  INSERT INTO rate_limits AS r (key, hits, reset_at)
  VALUES ($1, 1, clock_timestamp() + $2 * interval '1 millisecond')
  ON CONFLICT (key) DO UPDATE SET
    hits = CASE WHEN r.reset_at <= clock_timestamp() THEN 1 ELSE r.hits + 1 END,
    reset_at = CASE WHEN r.reset_at <= clock_timestamp() THEN EXCLUDED.reset_at
                    ELSE r.reset_at END
  RETURNING hits, greatest(0, ceil(extract(epoch FROM r.reset_at - clock_timestamp()) * 1000))
    AS ttl_ms`;

// The store class for the plugin, over the primary's pool.
function postgresStore(pool) {
  return class PostgresStore {
    incr(key, callback, timeWindow) {
      pool.query(COUNT_HIT, [key, timeWindow]).then(
        ({rows: [row]}) => callback(null, {current: row.hits, ttl: Number(row.ttl_ms)}),
        error => callback(error, null));
    }

    // Each route's requests count under its own group (its key ends with the group's id).
    child() {
      return this;
    }
  };
}

// Windows long over are of no use to anyone.
async function forgetOldWindows(pool) {
  await pool.query("DELETE FROM rate_limits WHERE reset_at < now() - interval '1 hour'");
}

module.exports = {forgetOldWindows, postgresStore};
