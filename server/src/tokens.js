// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// An attempt's token: what the page shows to send the attempt's record, so that knowing an
// attempt's id (its rank can be shared) is not enough to send one. It is the attempt's id
// and deadline, and an HMAC-SHA256 of both under a key from the server's secret.

const crypto = require('node:crypto');

const {keyFor} = require('./seeds');

function macOf(key, body) {
  return crypto.createHmac('sha256', key).update(body).digest('base64url');
}

function signAttempt(secret, attemptId, deadlineMs) {
  const body = `${attemptId}.${deadlineMs}`;
  return `${body}.${macOf(keyFor(secret, 'pipstorm attempt token'), body)}`;
}

// True only for a token this server signed for this attempt.
function tokenFits(secret, attemptId, token) {
  const cut = token.lastIndexOf('.');
  if (cut === -1) {
    return false;
  }
  const body = token.slice(0, cut);
  if (!body.startsWith(`${attemptId}.`)) {
    return false;
  }
  const want = Buffer.from(macOf(keyFor(secret, 'pipstorm attempt token'), body));
  const got = Buffer.from(token.slice(cut + 1));
  return got.length === want.length && crypto.timingSafeEqual(got, want);
}

module.exports = {signAttempt, tokenFits};
