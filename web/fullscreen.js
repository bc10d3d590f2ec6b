// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Full screen for the heading, the board and its controls, where the browser can.

import {focusBoard} from './keys.js';

const game = document.getElementById('game');
const button = document.getElementById('fullscreen');

function showState() {
  button.setAttribute('aria-pressed', String(document.fullscreenElement === game));
}

function toggle() {
  const done = document.fullscreenElement ? document.exitFullscreen() : game.requestFullscreen();
  // A refusal (no user gesture, a frame without permission) leaves the page as it was.
  done.catch(() => {}).finally(focusBoard);
}

// The button is in the page from its first paint on, so that the board has its room from the
// start; where the browser has no full screen it goes.
export function offerFullscreen() {
  if (!document.fullscreenEnabled || !game.requestFullscreen) {
    button.hidden = true;
    return;
  }
  button.addEventListener('click', toggle);
  document.addEventListener('fullscreenchange', showState);
}
