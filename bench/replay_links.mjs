// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The replay links of recorded games (make bench), made by the page's own module: for each
// record file, one line "link NAME record B deflated D text T".
// Usage: node bench/replay_links.mjs RECORD.bin...

import {readFileSync} from 'node:fs';
import {basename} from 'node:path';

import {encodeRecord} from '../web/replay_link.js';

for (const file of process.argv.slice(2)) {
  const record = readFileSync(file);
  const text = await encodeRecord(record);
  const deflated = Buffer.from(text, 'base64url').length;
  console.log(['link', basename(file, '.bin'), 'record', record.length, 'deflated', deflated,
    'text', text.length].join(' '));
}
