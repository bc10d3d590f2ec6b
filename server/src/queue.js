// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// The queue of records to check, in PostgreSQL through pg-boss: the web processes put an
// attempt's id on it in the transaction that takes its record, so that no record is taken
// without its check or checked without being taken; workers take them off.

const PgBoss = require('pg-boss');

const CHECKS = 'check-record';

// The web processes only send (supervise false: no maintenance of the queue there).
async function openQueue(config, {supervise}) {
  const boss = new PgBoss({
    connectionString: config.databaseUrl,
    max: 4,
    supervise,
    schedule: false,
    maintenanceIntervalSeconds: config.maintenanceS,
  });
  boss.on('error', error => config.log?.error({error: error.message}, 'queue error'));
  await boss.start();
  await boss.createQueue(CHECKS, {
    retryLimit: config.checkRetries,
    retryDelay: 1,
    expireInSeconds: config.checkExpireS,
  });
  return boss;
}

// Puts the attempt's check on the queue within the transaction of `client`.
async function queueCheck(boss, client, attemptId) {
  await boss.send(CHECKS, {attemptId}, {db: {executeSql: (text, values) =>
    client.query(text, values)}});
}

module.exports = {CHECKS, openQueue, queueCheck};
