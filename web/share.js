// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Share: a finished game's score and its replay link (or the page's address), to the system's
// share sheet or the clipboard; where neither takes it, a small dialog holds the link for the
// player to copy. Nothing long is ever written into the page.

import {announce} from './announce.js';
import {pageAddress, points} from './common.js';
import {focusBoard} from './keys.js';

const button = document.getElementById('share');
const note = document.getElementById('share-note');
const dialog = document.getElementById('share-dialog');
const field = document.getElementById('share-text');
const copy = document.getElementById('share-copy');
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

// The link in a read-only field, selected, for the player to copy (or "Copy this link" to
// try once more).
function offerByHand(url) {
  field.value = url;
  dialog.showModal();
  field.focus();
  field.select();
}

async function copyByHand() {
  field.select();
  let copied;
  try {
    await navigator.clipboard.writeText(field.value);
    copied = true;
  } catch {
    // The old way, from the selection: some browsers allow it where the clipboard refuses.
    copied = document.execCommand('copy');
  }
  if (copied) {
    dialog.close();
    say('Copied');
  } else {
    field.focus();
  }
}

async function share() {
  // What a board's script says of the game instead (daily.js: its rank), while it is offered.
  const text = button.dataset.text ?? scoreText(shared);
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
  try {
    await navigator.clipboard.writeText(text + ' ' + url);
    say('Copied');
  } catch {
    offerByHand(url);
  }
}

// From the end of a game on, the button shares that game's score.
export function offerShare(score) {
  shared = score;
  delete button.dataset.text;
  sharedLink = Promise.resolve(null);
  note.textContent = '';
}

// The replay link of the game just offered: a promise of its address, or of null for none.
export function offerReplayLink(link) {
  sharedLink = link;
}

export function setUpShare() {
  button.addEventListener('click', async () => {
    await share();
    if (!dialog.open) {
      focusBoard(); // the keys go back to the game
    }
  });
  copy.addEventListener('click', copyByHand);
  // Closed, the dialog gives the focus back to Share; the game's keys reach it from there.
  document.getElementById('share-close').addEventListener('click', () => dialog.close());
}
