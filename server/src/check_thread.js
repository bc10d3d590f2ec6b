// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// One of a worker's threads: it loads the game's checker (replay_facts.js of the web build,
// the game's own code under WebAssembly) and the page's record module once, and then gives
// the facts of one record's text at a time.

const {workerData} = require('piscina');

const {DamagedRecord, openRecordReader} = require('./record_text');

async function openChecker(modulePath) {
  const game = await require(modulePath)();
  return bytes => {
    const at = game._malloc(bytes.length);
    try {
      game.HEAPU8.set(bytes, at);
      return JSON.parse(game.UTF8ToString(game._replayFacts(at, bytes.length)));
    } finally {
      game._free(at);
    }
  };
}

module.exports = (async () => {
  const [factsOf, records] = await Promise.all([
    openChecker(workerData.checker), openRecordReader(workerData.recordLink)]);
  let broken = false;
  return async text => {
    let bytes;
    try {
      bytes = await records.bytesOf(text);
    } catch (error) {
      if (error instanceof DamagedRecord) {
        return {read: false, reason: error.message};
      }
      throw error;
    }
    // A game that aborted is not asked again: the thread ends, and the pool starts another.
    if (broken) {
      process.exit(1);
    }
    try {
      return factsOf(bytes);
    } catch (error) {
      broken = true;
      setImmediate(() => process.exit(1));
      throw error;
    }
  };
})();
