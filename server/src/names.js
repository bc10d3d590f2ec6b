// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// Display names: what a player calls themself on the boards. Shown everywhere as text, so
// that nothing in one can be markup; these limits keep them short and readable.

const NAME = /^[\p{L}\p{M}\p{Nd}][\p{L}\p{M}\p{Nd} .,'_!?-]*$/u;
const MAX_NAME_CHARACTERS = 24;
const NAME_RULE = "a name is 1 to 24 letters, digits, spaces and the marks . , ' _ ! ? -, " +
  'starting with a letter or a digit';

// The name as kept (composed, without blanks at its ends), or null when it is not one.
function displayName(text) {
  const name = text.normalize('NFC').trim().replace(/ {2,}/g, ' ');
  const characters = [...name].length;
  return characters >= 1 && characters <= MAX_NAME_CHARACTERS && NAME.test(name) ? name : null;
}

module.exports = {MAX_NAME_CHARACTERS, NAME_RULE, displayName};
