// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// A PostgreSQL cluster of its own, for the tests and make leaderboard: Debian's initdb and
// pg_ctl on a data folder of ours (made on first use), reached through a socket folder made
// afresh for each start, and on TCP only when a port is asked for (then on 127.0.0.1
// alone). PostgreSQL will not run as root: as root, the cluster is the postgres user's.

const {execFile, execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {promisify} = require('node:util');

const pg = require('pg');

const run = promisify(execFile);

const PG_BIN = process.env.PIPSTORM_PG_BIN || '/usr/lib/postgresql/15/bin';
// The cluster's own role, which initdb makes and everything connects as (trust: the
// socket and 127.0.0.1 are this machine's alone).
const USER = 'pipstorm';
// The port names the socket's file; with a socket folder of its own, any will do.
const SOCKET_PORT = 5432;

const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;

function asOwner(command, args) {
  return asRoot ? ['runuser', ['-u', 'postgres', '--', command, ...args]] : [command, args];
}

async function pgTool(tool, args) {
  const [command, all] = asOwner(path.join(PG_BIN, tool), args);
  // In a process group of its own: a Ctrl-C meant for make leaderboard is its to pass on.
  return run(command, all, {maxBuffer: 1 << 20, detached: true});
}

function postgresIds() {
  return {
    uid: Number(execFileSync('id', ['-u', 'postgres'])),
    gid: Number(execFileSync('id', ['-g', 'postgres'])),
  };
}

// Starts the cluster in `dir` ({dir}/data, made when missing); `fast` trades durability for
// speed (tests), `tcpPort` opens 127.0.0.1:tcpPort too. Returns {urlOf(database),
// createDatabase(name), stop()}.
async function startCluster(dir, {fast = false, tcpPort = null} = {}) {
  fs.mkdirSync(dir, {recursive: true});
  const ids = asRoot ? postgresIds() : null;
  const owned = folder => {
    if (ids) {
      fs.chownSync(folder, ids.uid, ids.gid);
    }
  };
  owned(dir);
  const data = path.join(dir, 'data');
  if (!fs.existsSync(path.join(data, 'PG_VERSION'))) {
    await pgTool('initdb', ['-D', data, '-U', USER, '--auth=trust', '-E', 'UTF8', '--locale=C',
      ...(fast ? ['--no-sync'] : [])]);
  }
  const socket = fs.mkdtempSync(path.join(dir, 'socket-'));
  owned(socket);
  const port = tcpPort ?? SOCKET_PORT;
  const settings = [
    `-c listen_addresses=${tcpPort === null ? "''" : '127.0.0.1'}`,
    `-c port=${port}`,
    `-c unix_socket_directories=${socket}`,
    '-c max_connections=200',
    ...(fast ? ['-c fsync=off', '-c synchronous_commit=off', '-c full_page_writes=off'] : []),
  ];
  await pgTool('pg_ctl', ['-D', data, '-l', path.join(dir, 'postgres.log'), '-w', '-t', '60',
    '-o', settings.join(' '), 'start']);
  const urlOf = database => tcpPort === null ?
    `postgresql://${USER}@/${database}?host=${encodeURIComponent(socket)}&port=${port}` :
    `postgresql://${USER}@127.0.0.1:${port}/${database}`;
  return {
    urlOf,
    async createDatabase(name) {
      const client = new pg.Client({connectionString: urlOf('postgres')});
      await client.connect();
      try {
        const {rowCount} = await client.query('SELECT 1 FROM pg_database WHERE datname = $1',
          [name]);
        if (rowCount === 0) {
          await client.query(`CREATE DATABASE ${client.escapeIdentifier(name)}`);
        }
      } finally {
        await client.end();
      }
      return urlOf(name);
    },
    async stop() {
      await pgTool('pg_ctl', ['-D', data, '-m', 'fast', '-w', 'stop']);
      fs.rmSync(socket, {recursive: true, force: true});
    },
  };
}

module.exports = {startCluster};
