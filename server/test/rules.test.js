// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// The server's plain rules at their edges: the press count over a second, display names,
// tokens and the daily seed. Whole records against the database are records.test.js's.

const assert = require('node:assert/strict');
const {test} = require('node:test');

const {displayName} = require('../src/names');
const {MAX_PRESSES_PER_SECOND, judge, mostPressesInASecond} = require('../src/rules');
const {MAX_SEED, dailySeed} = require('../src/seeds');
const {signAttempt, tokenFits} = require('../src/tokens');

const SECRET = 'a test secret, long enough for the server to take';

test('presses are counted over any span shorter than a second', () => {
  const evenly = (count, stepMs, startMs = 0) =>
    Array.from({length: count}, (_, i) => startMs + i * stepMs);
  const cases = [
    [[], 0],
    [evenly(21, 50), 20], // 0 to 1000 ms: 1000 is the next second's
    [evenly(20, 50).concat([999]), 21],
    [evenly(20, 0), 20], // all in one frame
    [[5000, 10, 20, 999, 30, 4001], 4], // out of order
    [evenly(100, 50), 20],
    [evenly(100, 49), 21],
  ];
  for (const [pressMs, most] of cases) {
    assert.equal(mostPressesInASecond(pressMs), most, JSON.stringify(pressMs));
  }
});

test('a whole record from the seed counts; the first fault found is the reason', () => {
  const attempt = {seed: 77};
  const whole = {read: true, whole: true, reason: null, score: 312, seedMs: 77,
    shortestStepMs: 0, framesInRun: 10, shortestRunMs: 40, pressMs: Array.from({length: MAX_PRESSES_PER_SECOND}, () => 900)};
  assert.deepEqual(judge(whole, attempt), {accepted: true, score: 312});
  const cases = [
    [{read: false, reason: 'a record of an unknown version'}, /^the record is damaged: a rec/],
    [{seedMs: 78, whole: false}, /not played from this attempt's seed/],
    [{whole: false, reason: 'the record claims another score'}, /claims another score$/],
    [{shortestRunMs: 39}, /10 frames of the record in a row step 39 ms, less than the 40/],
    [{shortestStepMs: -16}, /steps -16 ms: its clock runs backwards/],
    [{pressMs: [...whole.pressMs, 1899]}, /21 key presses within one second/],
  ];
  for (const [fault, reason] of cases) {
    const verdict = judge({...whole, ...fault}, attempt);
    assert.equal(verdict.accepted, false);
    assert.match(verdict.reason, reason);
  }
});

test('display names', () => {
  const cases = [
    ['Ann', 'Ann'],
    ['  Ann   Lee  ', 'Ann Lee'],
    ['Zoe\u0308', 'Zoë'], // composed
    ['李小龍', '李小龍'],
    ["O'Neil-2 _.!?,", "O'Neil-2 _.!?,"],
    ['A'.repeat(24), 'A'.repeat(24)],
    ['A'.repeat(25), null],
    ['', null],
    ['   ', null],
    ['<b>', null],
    ['Ann&Bob', null],
    ['"Ann"', null],
    ['Ann\tLee', null],
    ['Ann\u202eLee', null], // a direction override
    ['-Ann', null],
    ['\u{1F3B2}', null],
  ];
  for (const [text, name] of cases) {
    assert.equal(displayName(text), name, JSON.stringify(text));
  }
});

test('a token fits only its own attempt and this server', () => {
  const token = signAttempt(SECRET, 'attempt-a', 1000);
  assert.equal(tokenFits(SECRET, 'attempt-a', token), true);
  assert.equal(tokenFits(SECRET, 'attempt-b', token), false);
  assert.equal(tokenFits(`${SECRET}!`, 'attempt-a', token), false);
  assert.equal(tokenFits(SECRET, 'attempt-a', token.replace('.1000.', '.9000.')), false);
  assert.equal(tokenFits(SECRET, 'attempt-a', `${token}x`), false);
  assert.equal(tokenFits(SECRET, 'attempt-a', 'attempt-a'), false);
});

test('the daily seed: one a day, from the secret, positive with room above it', () => {
  const seeds = ['2026-01-01', '2026-01-02', '2026-12-31'].map(day => dailySeed(SECRET, day));
  assert.equal(new Set(seeds).size, 3);
  assert.equal(dailySeed(SECRET, '2026-01-01'), seeds[0]);
  assert.notEqual(dailySeed(`${SECRET}!`, '2026-01-01'), seeds[0]);
  for (const seed of seeds) {
    assert.ok(Number.isInteger(seed) && seed >= 1 && seed <= MAX_SEED && MAX_SEED < 2 ** 31);
  }
});
