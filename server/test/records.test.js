// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// Records sent for attempts, checked by a worker with the game's own code, against a real
// PostgreSQL cluster: what counts, what is refused and why, and the boards that show them.
// The server's clock is this file's to move, for deadlines and days.

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const {after, before, describe, test} = require('node:test');
const zlib = require('node:zlib');

const {startServer} = require('../src/app');
const {startWorker} = require('../src/worker');
const {PAGE_URL, recordText, startTestCluster, testConfig, waitFor} = require('./support');

const DAY_MS = 24 * 60 * 60 * 1000;
let cluster;
let config;
let server;
let worker;
let offsetMs = 0; // how far the server's clock is ahead of the machine's

before(async () => {
  cluster = await startTestCluster();
  config = testConfig(await cluster.createDatabase('records'));
  server = await startServer(config, {logger: false, now: () => Date.now() + offsetMs});
  worker = await startWorker(config);
});

after(async () => {
  await worker?.close();
  await server?.close();
  await cluster?.stop();
});

function request(options) {
  return server.app.inject(options);
}

async function newAttempt(board = 'daily', player = undefined) {
  const answer = await request({method: 'POST', url: '/api/attempts', payload: {board, player}});
  assert.equal(answer.statusCode, 201, answer.body);
  return answer.json();
}

function send(attempt, record, {name = 'Ann', token = attempt.token} = {}) {
  return request({method: 'POST', url: `/api/attempts/${attempt.id}/record`,
    payload: {token, record, name}});
}

async function stateOf(attempt) {
  return (await request({url: `/api/attempts/${attempt.id}`})).json();
}

function verdictOf(attempt) {
  return waitFor(`the check of ${attempt.id}`, async () => {
    const state = await stateOf(attempt);
    return state.state === 'checking' ? undefined : state;
  });
}

async function boardOf(board, day) {
  const answer = await request({url: `/api/boards/${board}/${day}`});
  assert.equal(answer.statusCode, 200, answer.body);
  return answer.json();
}

// A refusal is a plain reason, never a stack trace or the server's insides.
function assertRefused(answer, status, reason) {
  assert.equal(answer.statusCode, status, answer.body);
  const body = answer.json();
  assert.deepEqual(Object.keys(body), ['error']);
  assert.match(body.error, reason);
  assert.doesNotMatch(body.error, /\n\s+at |node_modules/);
}

describe('a record that replays as it claims', () => {
  test('is ranked, and shown with its game only once the day has closed', async () => {
    const player = crypto.randomUUID();
    const attempt = await newAttempt('daily', player);
    assert.equal(attempt.player, player);
    assert.ok(Number.isInteger(attempt.seed) && attempt.seed >= 1 && attempt.seed <= 2 ** 30);
    const record = await recordText(attempt.seed);
    const sent = await send(attempt, record.text, {name: '  Ann  of the  Dice '});
    assert.equal(sent.statusCode, 202, sent.body);
    assert.deepEqual(sent.json(), {id: attempt.id, state: 'checking'});

    const verdict = await verdictOf(attempt);
    assert.deepEqual(verdict, {id: attempt.id, board: 'daily', day: attempt.day,
      state: 'accepted', reason: null, score: record.score, rank: 1});
    const open = await boardOf('daily', attempt.day);
    assert.equal(open.closed, false);
    assert.deepEqual(open.entries.map(({rank, name, score, replay}) => ({rank, name, score,
      replay})), [{rank: 1, name: 'Ann of the Dice', score: record.score, replay: null}]);

    // The day's last attempts may still be played until their deadlines.
    const closesMs = Date.parse(`${attempt.day}T00:00:00Z`) + DAY_MS +
      (180 + config.pauseAllowanceS) * 1000;
    offsetMs = closesMs - 1000 - Date.now();
    assert.equal((await boardOf('daily', attempt.day)).closed, false);
    offsetMs = closesMs - Date.now();
    const closed = await boardOf('daily', attempt.day);
    offsetMs = 0;
    assert.equal(closed.closed, true);
    assert.equal(closed.entries[0].replay, `${PAGE_URL}#replay=${record.text}`);
  });

  test('counts with a late frame now and then, each followed by one soon after', async () => {
    const attempt = await newAttempt('open');
    const record = await recordText(attempt.seed, {lateEvery: 50});
    assert.equal((await send(attempt, record.text)).statusCode, 202);
    const verdict = await verdictOf(attempt);
    assert.equal(verdict.state, 'accepted', verdict.reason);
    assert.equal(verdict.score, record.score);
  });

  test('the daily seed is the same for every attempt of the day, open ones are fresh',
    async () => {
      const [a, b] = [await newAttempt('daily'), await newAttempt('daily')];
      const [c, d] = [await newAttempt('open'), await newAttempt('open')];
      assert.equal(a.seed, b.seed);
      assert.notEqual(a.id, b.id);
      assert.notEqual(c.seed, d.seed);
    });
});

describe('a record that does not count', () => {
  // Each played by the game's own code, checked by a worker, refused with its reason.
  const cases = [
    {name: 'claims a score it does not reach', play: {claimExtra: 5},
      reason: /does not replay as it claims: the record claims another score/},
    {name: 'was played from another seed', seedOffset: 1,
      reason: /not played from this attempt's seed/},
    {name: 'presses keys faster than a player can', play: {presses: 25},
      reason: /2[1-9] key presses within one second, more than the 20/},
    {name: 'steps its frames faster than any display', play: {hz: 500},
      reason: /10 frames of the record in a row step 20 ms, less than the 40 ms/},
  ];
  for (const {name, play, seedOffset = 0, reason} of cases) {
    test(name, async () => {
      const attempt = await newAttempt('open');
      const entriesBefore = (await boardOf('open', attempt.day)).entries;
      const record = await recordText(attempt.seed + seedOffset, play);
      assert.equal((await send(attempt, record.text)).statusCode, 202);
      const verdict = await verdictOf(attempt);
      assert.equal(verdict.state, 'refused');
      assert.match(verdict.reason, reason);
      assert.equal(verdict.score, null);
      assert.deepEqual((await boardOf('open', attempt.day)).entries, entriesBefore);
    });
  }

  test('came after its deadline', async () => {
    const attempt = await newAttempt('daily');
    const record = await recordText(attempt.seed);
    const deadlineMs = Date.parse(attempt.deadline);
    assert.equal(deadlineMs - Date.now() > (180 + config.pauseAllowanceS - 5) * 1000, true);
    offsetMs = deadlineMs - Date.now() + 1000;
    const sent = await send(attempt, record.text);
    offsetMs = 0;
    assertRefused(sent, 403, /came after the attempt's deadline/);
    assert.deepEqual(await stateOf(attempt), {id: attempt.id, board: 'daily', day: attempt.day,
      state: 'refused', reason: "the record came after the attempt's deadline", score: null,
      rank: null});
  });

  test('is sent twice, to its attempt or to another, however it is deflated', async () => {
    const first = await newAttempt('daily');
    const record = await recordText(first.seed, {presses: 2});
    assert.equal((await send(first, record.text)).statusCode, 202);
    assertRefused(await send(first, record.text), 409, /this attempt has had its record already/);
    assert.equal((await verdictOf(first)).state, 'accepted');

    const bytes = zlib.inflateRawSync(Buffer.from(record.text, 'base64url'));
    const again = zlib.deflateRawSync(bytes, {level: 1}).toString('base64url');
    assert.notEqual(again, record.text);
    const second = await newAttempt('daily');
    assertRefused(await send(second, again), 409, /this record was sent before/);
    assert.equal((await stateOf(second)).state, 'refused');
  });
});

describe('requests that are not right', () => {
  test('damaged record texts are refused, and the attempt can still be played', async () => {
    const attempt = await newAttempt('open');
    const record = await recordText(attempt.seed);
    const bytes = zlib.inflateRawSync(Buffer.from(record.text, 'base64url'));
    const trailing = Buffer.concat([Buffer.from(record.text, 'base64url'), Buffer.from([0])]);
    const texts = [
      ['not base64url', 'abc$def', /not one this server takes|not base64url/],
      ['not deflated', Buffer.from('not deflated data at all').toString('base64url'),
        /damaged: not deflated data/],
      ['bytes after the deflated data', trailing.toString('base64url'),
        /bytes after the deflated data/],
    ];
    for (const [what, text, reason] of texts) {
      await test(what, async () => {
        assertRefused(await send(attempt, text), 400, reason);
      });
    }
    assert.equal((await stateOf(attempt)).state, 'issued');

    // Bytes that inflate but are no whole record: only the game can tell.
    const garbled = Buffer.from(bytes);
    garbled[garbled.length >> 1] ^= 0x40;
    assert.equal((await send(attempt, zlib.deflateRawSync(garbled).toString('base64url')))
      .statusCode, 202);
    const verdict = await verdictOf(attempt);
    assert.equal(verdict.state, 'refused');
    assert.match(verdict.reason, /^the record is damaged: not a whole record/);
  });

  test('bodies that are too large, not JSON or not the route\'s', async () => {
    const attempt = await newAttempt('open');
    const url = `/api/attempts/${attempt.id}/record`;
    const json = {'content-type': 'application/json'};
    const cases = [
      ['too large', {headers: json, payload: JSON.stringify({token: attempt.token,
        record: 'A'.repeat(90 * 1024), name: 'Ann'})}, 413, /larger than the 80 KiB/],
      ['a record text over 64 KiB', {payload: {token: attempt.token,
        record: 'A'.repeat(65537), name: 'Ann'}}, 400, /not one this server takes/],
      ['not JSON', {headers: json, payload: '{"token": '}, 400, /not valid JSON/],
      ['empty', {headers: json, payload: ''}, 400, /not valid JSON/],
      ['not JSON at all', {headers: {'content-type': 'text/plain'}, payload: 'hello'}, 415,
        /not JSON/],
      ['a field too many', {payload: {token: attempt.token, record: 'AA', name: 'Ann',
        score: 999}}, 400, /not one this server takes/],
      ['a field missing', {payload: {token: attempt.token, name: 'Ann'}}, 400,
        /not one this server takes/],
      ['a number for a text', {payload: {token: attempt.token, record: 5, name: 'Ann'}}, 400,
        /not one this server takes/],
    ];
    for (const [what, options, status, reason] of cases) {
      await test(what, async () => {
        assertRefused(await request({method: 'POST', url, ...options}), status, reason);
      });
    }
    assertRefused(await request({method: 'POST', url: '/api/attempts',
      payload: {board: 'weekly'}}), 400, /not one this server takes/);
    assertRefused(await request({url: '/api/attempts/not-an-id'}), 400,
      /not one this server takes/);
    assertRefused(await request({url: `/api/attempts/${crypto.randomUUID()}`}), 404,
      /no such attempt/);
    assertRefused(await request({url: '/api/boards/daily/2026-02-30'}), 400, /no such day/);
    assertRefused(await request({url: '/api/nothing'}), 404, /no such address/);
    assert.equal((await stateOf(attempt)).state, 'issued');
  });

  test('tokens and names', async () => {
    const attempt = await newAttempt('open');
    const other = await newAttempt('open');
    const record = await recordText(attempt.seed);
    const forged = attempt.token.replace(/.$/, c => (c === 'A' ? 'B' : 'A'));
    for (const token of [other.token, forged, '', 'x.y.z']) {
      assertRefused(await send(attempt, record.text, {token}), 403,
        /not the one this attempt was given/);
    }
    for (const name of ['', '   ', '<b>Ann</b>', 'A'.repeat(25), 'Ann\nBob', '-Ann', 'Ann;']) {
      assertRefused(await send(attempt, record.text, {name}), 400, /a name is 1 to 24/);
    }
    assert.equal((await stateOf(attempt)).state, 'issued');
    const sent = await send(attempt, record.text, {name: 'Zoë O\'Neil-2'});
    assert.equal(sent.statusCode, 202);
    assert.equal((await verdictOf(attempt)).state, 'accepted');
    const board = await boardOf('open', attempt.day);
    assert.ok(board.entries.some(entry => entry.name === 'Zoë O\'Neil-2'));
  });

  test('only the page\'s origin may read the answers', async () => {
    const preflight = origin => request({method: 'OPTIONS', url: '/api/attempts',
      headers: {origin, 'access-control-request-method': 'POST'}});
    const page = await preflight(new URL(PAGE_URL).origin);
    assert.equal(page.headers['access-control-allow-origin'], new URL(PAGE_URL).origin);
    const elsewhere = await preflight('http://elsewhere.invalid');
    assert.equal(elsewhere.headers['access-control-allow-origin'], undefined);
  });
});
