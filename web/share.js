// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Share: a finished game's score and its replay link (or the page's address), to the system's
// share sheet or the clipboard.

import {announce} from './announce.js';
import {pageAddress, points} from './common.js';
import {focusBoard} from './keys.js';

const button = document.getElementById('share');
const note = document.getElementById('share-note');
let shared = null; // the score the button hands over
let sharedLink = Promise.resolve(null); // and that game's replay link, once it is made

function scoreText(score) {
  return 'Pipstorm: I scored ' + points(score) + '.';
}

// Shown beside the button, and said by the page's live region.
function say(text) {
  note.textContent = text;
  announce(text);
}

async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
    say('Copied');
  } catch {
    say('Could not copy: ' + text);
  }
}

async function share() {
  const text = scoreText(shared);
  const url = (await sharedLink) ?? pageAddress();
  note.textContent = '';
  if (typeof navigator.share === 'function') {
    try {
      await navigator.share({title: 'Pipstorm', text, url});
      return;
    } catch (error) {
      if (error.name === 'AbortError') {
        return; // the player closed the share sheet
      }
      // Refused (no share target, no permission): the clipboard still works.
    }
  }
  await copyText(text + ' ' + url);
}

// From the end of a game on, the button shares that game's score.
export function offerShare(score) {
  shared = score;
  sharedLink = Promise.resolve(null);
  note.textContent = '';
  button.hidden = false;
}

// The replay link of the game just offered: a promise of its address, or of null for none.
export function offerReplayLink(link) {
  sharedLink = link;
}

export function setUpShare() {
  button.addEventListener('click', async () => {
    await share();
    focusBoard(); // the keys go back to the game
  });
}
