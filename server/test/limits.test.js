// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// The per-address rate limits, counted in PostgreSQL: two web processes on one database
// count one address's requests together, as any number behind a proxy must.

const assert = require('node:assert/strict');
const {after, before, test} = require('node:test');

const {startServer} = require('../src/app');
const {startTestCluster, testConfig} = require('./support');

let cluster;
const servers = [];

before(async () => {
  cluster = await startTestCluster();
  const config = testConfig(await cluster.createDatabase('limits'),
    {PIPSTORM_ATTEMPTS_PER_MINUTE: '3', PIPSTORM_READS_PER_MINUTE: '2'});
  for (let i = 0; i < 2; ++i) {
    servers.push(await startServer(config, {logger: false}));
  }
});

after(async () => {
  for (const server of servers) {
    await server.close();
  }
  await cluster?.stop();
});

function newAttempt(server, remoteAddress) {
  return server.app.inject({method: 'POST', url: '/api/attempts', remoteAddress,
    payload: {board: 'open'}});
}

test('an address over its limit is refused by every web process, others are not', async () => {
  const [a, b] = servers;
  for (const server of [a, b, a]) {
    assert.equal((await newAttempt(server, '127.0.0.7')).statusCode, 201);
  }
  const refused = await newAttempt(b, '127.0.0.7');
  assert.equal(refused.statusCode, 429);
  assert.match(refused.json().error, /^too many requests from this address; try again in /);
  assert.ok(Number(refused.headers['retry-after']) > 0);
  assert.equal((await newAttempt(a, '127.0.0.8')).statusCode, 201);

  // Reads count apart from new attempts.
  const read = server => server.app.inject({url: '/api/boards/daily/2026-01-01',
    remoteAddress: '127.0.0.7'});
  assert.equal((await read(a)).statusCode, 200);
  assert.equal((await read(b)).statusCode, 200);
  assert.equal((await read(a)).statusCode, 429);
});
