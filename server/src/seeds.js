// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// Seeds and days. A ranked game's seed is its new game's first clock reading, which seeds
// rand and from which the game's clock runs. Seeds lie from 1 to 2^30: positive, with
// twelve days of 32-bit milliseconds above them before the clock would turn negative.

const crypto = require('node:crypto');

const MAX_SEED = 2 ** 30;
const DAY_MS = 24 * 60 * 60 * 1000;

// A key of its own for each use of the server's secret.
function keyFor(secret, use) {
  return crypto.createHmac('sha256', secret).update(use).digest();
}

// The UTC day of a time in ms, as YYYY-MM-DD.
function dayOf(ms) {
  return new Date(ms).toISOString().slice(0, 10);
}

function dayStartMs(day) {
  return Date.parse(`${day}T00:00:00Z`);
}

// The day's seed, the same for every attempt on it: an HMAC of the day under the server's
// secret, so that nobody can know it before the server hands it out.
function dailySeed(secret, day) {
  const mac = crypto.createHmac('sha256', keyFor(secret, 'pipstorm daily seed')).update(day);
  return (mac.digest().readUInt32BE(0) % MAX_SEED) + 1;
}

function freshSeed() {
  return crypto.randomInt(1, MAX_SEED + 1);
}

module.exports = {DAY_MS, MAX_SEED, dailySeed, dayOf, dayStartMs, freshSeed, keyFor};
