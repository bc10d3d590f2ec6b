// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The keyboard: which key events reach the game, and key events sent on
// behalf of the other controls.

export const LEFT = 37;
export const UP = 38;
export const RIGHT = 39;
export const DOWN = 40;
export const N = 78;

const GAME_KEYS = [27, LEFT, UP, RIGHT, DOWN, 70, N, 82]; // Escape, arrows, F, N, R

const canvas = document.getElementById('screen');
let ended = false;

export function focusBoard() {
  canvas.focus({preventScroll: true});
}

// Every control acts through the keys: a key event on the canvas reaches the
// game's event table as the keyboard's does.
export function sendKey(type, keyCode) {
  if (ended) {
    return;
  }
  const event = new KeyboardEvent(type, {bubbles: true, cancelable: true});
  Object.defineProperty(event, 'keyCode', {value: keyCode});
  canvas.dispatchEvent(event);
}

// Once the game has ended nothing reaches it any more.
export function endInput() {
  ended = true;
  canvas.blur();
}

// The game's keys reach it; every other key, and any with Ctrl, Alt or Meta,
// stays the browser's. A held key gives the game one press, as on the
// desktop: the browser's repeats are kept from it, and from scrolling the page.
export function filterKeys() {
  for (const type of ['keydown', 'keyup', 'keypress']) {
    window.addEventListener(type, event => {
      if (event.target !== canvas) {
        return;
      }
      if (ended || event.ctrlKey || event.altKey || event.metaKey ||
          !GAME_KEYS.includes(event.keyCode)) {
        event.stopPropagation();
      } else if (event.repeat) {
        event.preventDefault();
        event.stopPropagation();
      }
    }, true);
  }
  for (const type of ['mousedown', 'mouseup', 'mousemove', 'mouseout', 'wheel',
    'touchstart', 'touchmove', 'touchend']) {
    window.addEventListener(type, event => {
      if (ended && event.target === canvas) {
        event.stopPropagation();
      }
    }, true);
  }
  // SDL keeps a click from focusing the canvas; focus it by hand.
  canvas.addEventListener('mousedown', focusBoard);
  focusBoard();
}
