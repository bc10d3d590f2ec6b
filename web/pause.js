// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Pause: the game's loop stops and its clock waits, as while the page is hidden, under a card
// that covers the board. The Pause button, P, or Space away from the page's controls pauses;
// Resume, P, Space or a tap on the card goes on.

import {announce} from './announce.js';
import {P, SPACE, focusBoard, giveKeysBack, holdKeys, isControl, watchPageKeys} from './keys.js';

const button = document.getElementById('pause');
const card = document.getElementById('paused');
const resume = document.getElementById('resume');

// The game's own answer (web/page_calls.js): it stops or restarts its clock and loop.
let tellGame = () => {};
let paused = false;

function isPauseKey(event) {
  return event.keyCode === P || (event.keyCode === SPACE && !isControl(event.target));
}

function goOn() {
  if (!paused) {
    return;
  }
  paused = false;
  card.hidden = true;
  giveKeysBack();
  tellGame(false);
  focusBoard();
}

function pause() {
  if (paused || button.disabled) {
    return;
  }
  paused = true;
  tellGame(true);
  card.hidden = false;
  holdKeys(event => {
    if (!isPauseKey(event)) {
      return false;
    }
    goOn();
    return true;
  });
  resume.focus({preventScroll: true});
  announce('Paused');
}

// Whether a game runs that may pause: not before it starts, once its time is up or once it
// has ended.
export function allowPause(allowed) {
  button.disabled = !allowed;
}

export function isPaused() {
  return paused;
}

// What the game's Module needs: where to tell the game of a pause.
export function pauseCalls() {
  return {
    watchPause: listener => {
      tellGame = listener;
    },
  };
}

export function setUpPause() {
  button.addEventListener('click', pause);
  card.addEventListener('click', goOn);
  watchPageKeys(event => {
    if (button.disabled || !isPauseKey(event)) {
      return false;
    }
    pause();
    return true;
  });
}
