// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The replay link's text under node, with the page's own module: records there and back,
// and every text that is not a link's refused as damaged, within its limits.
// Usage: node tests/web/replay_link_test.mjs

import {randomBytes} from 'node:crypto';

import {
  DamagedLink, LINK_PREFIX, MAX_LINK_TEXT, MAX_RECORD_BYTES, decodeRecordText, encodeRecord,
  recordTextIn, replayAddress,
} from '../../web/replay_link.js';

let failures = 0;

function check(condition, message) {
  if (!condition) {
    console.log('FAIL: ' + message);
    failures += 1;
  }
}

function same(a, b) {
  return a.length === b.length && a.every((value, i) => value === b[i]);
}

async function damage(text) {
  try {
    await decodeRecordText(text);
    return null;
  } catch (error) {
    return error instanceof DamagedLink ? error.message : 'not a DamagedLink: ' + error;
  }
}

// Random bytes barely deflate: the largest that fits a link, and a record of
// the largest size that inflates from a short one.
const cases = [
  ['one byte', new Uint8Array([1])],
  ['a small record', randomBytes(300)],
  ['random bytes near the longest link', randomBytes(48000)],
  ['the largest record', new Uint8Array(MAX_RECORD_BYTES).fill(0x55)],
];
for (const [name, bytes] of cases) {
  const text = await encodeRecord(bytes);
  check(/^[A-Za-z0-9_-]+$/.test(text), name + ': text outside base64url');
  check(text.length <= MAX_LINK_TEXT, name + ': ' + text.length + ' characters');
  const back = await decodeRecordText(text);
  check(same(back, bytes), name + ': not the same bytes back');
}

const good = await encodeRecord(randomBytes(500));
const refused = [
  ['no text', ''],
  ['a character outside base64url', good.slice(0, 10) + '+' + good.slice(11)],
  ['padding', good + '='],
  ['a space', good.slice(0, 10) + ' ' + good.slice(10)],
  ['escaped text', '%3Cb%3E'],
  ['a lone last character', good.slice(0, 4 * Math.floor(good.length / 4)) + 'A'],
  ['cut short', good.slice(0, good.length - 8)],
  ['not deflated', Buffer.from('Pipstorm!').toString('base64url')],
  ['bytes after the deflated data', good + 'AAAA'],
  ['too long', 'A'.repeat(MAX_LINK_TEXT + 1)],
  ['a record past the largest', await encodeRecord(new Uint8Array(MAX_RECORD_BYTES + 1))],
  ['nothing inflated', await encodeRecord(new Uint8Array(0))],
];
for (const [name, text] of refused) {
  const reason = await damage(text);
  // Node's DecompressionStream, unlike the browsers', lets bytes after the end
  // pass; tools/replay-check refuses them itself.
  if (name === 'bytes after the deflated data' && reason === null) {
    continue;
  }
  check(reason !== null && !reason.startsWith('not a DamagedLink'),
    name + ': ' + (reason ?? 'decoded'));
}

check(recordTextIn(LINK_PREFIX + 'abc') === 'abc', 'the record text of a fragment');
check(recordTextIn('') === null && recordTextIn('#replays=abc') === null,
  'a fragment that is no replay link');
check(replayAddress('http://host/game/', 'abc') === 'http://host/game/#replay=abc',
  'the replay address');

if (failures > 0) {
  process.exit(1);
}
console.log('replay links: all passed');
