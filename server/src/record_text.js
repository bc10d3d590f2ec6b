// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// A replay link's record text as the record's bytes, read as the page reads it: with the
// page's own module (web/replay_link.js), and, as tools/replay-check does, refusing bytes
// after the deflated data, which node would let pass and the browsers do not.

const crypto = require('node:crypto');
const {pathToFileURL} = require('node:url');
const zlib = require('node:zlib');

class DamagedRecord extends Error {}

// Reads records with the page's module at `modulePath`.
async function openRecordReader(modulePath) {
  const link = await import(pathToFileURL(modulePath).href);
  return {
    maxTextLength: link.MAX_LINK_TEXT,
    async bytesOf(text) {
      let bytes;
      try {
        bytes = await link.decodeRecordText(text);
      } catch (error) {
        if (error.name !== 'DamagedLink') {
          throw error;
        }
        throw new DamagedRecord(`the record's text is damaged: ${error.message}`);
      }
      const deflated = Buffer.from(text, 'base64url');
      if (zlib.inflateRawSync(deflated, {info: true}).engine.bytesWritten !== deflated.length) {
        throw new DamagedRecord("the record's text is damaged: bytes after the deflated data");
      }
      return bytes;
    },
  };
}

// What tells one record from another: the same game deflated another way is the same record.
function digestOf(bytes) {
  return crypto.createHash('sha256').update(bytes).digest();
}

module.exports = {DamagedRecord, digestOf, openRecordReader};
