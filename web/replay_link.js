// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Replay links: a game's record deflated and in base64url after #replay= in the page's
// address, and back, within limits. Also run by node (tools/replay-check).

import {joinChunks} from './common.js';

export const LINK_PREFIX = '#replay=';
// The longest record text a link may carry, and the largest record it may inflate to (the
// game's own limit, MAX_RECORD_BYTES in replay/record.h).
export const MAX_LINK_TEXT = 65536;
export const MAX_RECORD_BYTES = 1 << 20;

// What every fault of a link's text is thrown as, with what was wrong in its message.
export class DamagedLink extends Error {
  constructor(reason) {
    super(reason);
    this.name = 'DamagedLink';
  }
}

const BASE64URL = /^[A-Za-z0-9_-]*$/;
const CHUNK = 0x8000;

// The record text of a page address's fragment (location.hash), or null when it holds none.
export function recordTextIn(hash) {
  return hash.startsWith(LINK_PREFIX) ? hash.slice(LINK_PREFIX.length) : null;
}

export function replayAddress(pageAddress, text) {
  return pageAddress + LINK_PREFIX + text;
}

function toBase64Url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += CHUNK) {
    binary += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  // Unpadded: a last group of one character holds no whole byte.
  if (!BASE64URL.test(text) || text.length % 4 === 1) {
    throw new DamagedLink('not base64url');
  }
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) {
    bytes[i] = binary.charCodeAt(i);
  }
  return bytes;
}

// Runs bytes through a compression stream, stopping once the output passes limit bytes.
async function through(stream, bytes, limit) {
  const writer = stream.writable.getWriter();
  // A faulty input fails the reading below; these would only say so again.
  writer.write(bytes).catch(() => {});
  writer.close().catch(() => {});
  const reader = stream.readable.getReader();
  const chunks = [];
  let size = 0;
  for (;;) {
    const {done, value} = await reader.read();
    if (done) {
      break;
    }
    size += value.length;
    if (size > limit) {
      reader.cancel().catch(() => {});
      throw new DamagedLink('inflates to more than ' + limit + ' bytes');
    }
    chunks.push(value);
  }
  return joinChunks(chunks, size);
}

// A record's bytes as the text a link carries.
export async function encodeRecord(bytes) {
  const deflated = await through(new CompressionStream('deflate-raw'), bytes, Infinity);
  return toBase64Url(deflated);
}

// A link's record text as the record's bytes; throws DamagedLink for text that is not one.
// Only the game can tell whether the bytes are a whole record (version, length, checksum).
export async function decodeRecordText(text) {
  if (typeof text !== 'string' || text.length === 0) {
    throw new DamagedLink('no record');
  }
  if (text.length > MAX_LINK_TEXT) {
    throw new DamagedLink('longer than ' + MAX_LINK_TEXT + ' characters');
  }
  const deflated = fromBase64Url(text);
  let bytes;
  try {
    bytes = await through(new DecompressionStream('deflate-raw'), deflated, MAX_RECORD_BYTES);
  } catch (error) {
    throw error instanceof DamagedLink ? error : new DamagedLink('not deflated data');
  }
  if (bytes.length === 0) {
    throw new DamagedLink('no record');
  }
  return bytes;
}
