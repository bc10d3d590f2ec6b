// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// What the server's and the worker's programs share: their settings from the environment,
// and a stop on SIGTERM or SIGINT that lets the work in hand finish.

const {ConfigError, loadConfig} = require('./config');

async function runUntilStopped(start) {
  let config;
  try {
    config = loadConfig();
  } catch (error) {
    if (!(error instanceof ConfigError)) {
      throw error;
    }
    console.error(`pipstorm: ${error.message}`);
    process.exit(2);
  }
  const running = await start(config);
  let stopping = false;
  const stop = async () => {
    if (stopping) {
      return;
    }
    stopping = true;
    await running.close();
    process.exit(0);
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

module.exports = {runUntilStopped};
