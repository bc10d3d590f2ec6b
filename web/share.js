// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Share: a finished game's score and the page's address, to the system's share sheet or the clipboard.

import {announce} from './announce.js';
import {focusBoard} from './keys.js';

const button = document.getElementById('share');
const note = document.getElementById('share-note');
let shared = null; // the score the button hands over

function pageAddress() {
  return location.href.split('#')[0];
}

function scoreText(score) {
  return 'Pipstorm: I scored ' + score + (score === 1 ? ' point.' : ' points.');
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
  const url = pageAddress();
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
  note.textContent = '';
  button.hidden = false;
}

export function setUpShare() {
  button.addEventListener('click', async () => {
    await share();
    focusBoard(); // the keys go back to the game
  });
}
