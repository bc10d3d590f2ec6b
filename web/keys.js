// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The keyboard: which key events reach the game, and key events sent on
// behalf of the other controls.

export const LEFT = 37;
export const UP = 38;
export const RIGHT = 39;
export const DOWN = 40;
export const N = 78;
const ESCAPE = 27;

const ARROWS = [LEFT, UP, RIGHT, DOWN];
const GAME_KEYS = [ESCAPE, ...ARROWS, 70, N, 82]; // and F, R

const canvas = document.getElementById('screen');
let ended = false;
// Set when full screen ends: the Escape that ended it may still be held, and
// its release is the browser's, not the game's. The next Escape press clears it.
let escapeLeftFullscreen = false;

export function focusBoard() {
  canvas.focus({preventScroll: true});
}

// Every control acts through the keys: a key event on the canvas reaches the
// game's event table as the keyboard's does.
export function sendKey(type, keyCode, init = {}) {
  if (ended) {
    return;
  }
  const event = new KeyboardEvent(type, {...init, bubbles: true, cancelable: true});
  Object.defineProperty(event, 'keyCode', {value: keyCode});
  canvas.dispatchEvent(event);
}

// Once the game has ended nothing reaches it any more.
export function endInput() {
  ended = true;
  canvas.blur();
}

// Where a key is the focused element's own, as in a text field; the page has
// none today, but a key typed into one must never move the figure.
function typedInto(target) {
  return target.isContentEditable || target instanceof HTMLTextAreaElement ||
    target instanceof HTMLSelectElement ||
    (target instanceof HTMLInputElement && !['button', 'checkbox', 'radio', 'reset', 'submit']
      .includes(target.type));
}

// Escape leaves full screen, and does nothing else: most browsers take its
// press before the page sees it and hand the page only the release, which
// would end the game. A press the page does see in full screen leaves it too.
function escapeTakenByFullscreen(event) {
  if (event.keyCode !== ESCAPE) {
    return false;
  }
  if (event.type === 'keydown') {
    escapeLeftFullscreen = false;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      escapeLeftFullscreen = true;
      return true;
    }
    return false;
  }
  if (event.type === 'keyup' && escapeLeftFullscreen) {
    escapeLeftFullscreen = false;
    return true;
  }
  return false;
}

// The game's keys reach it, from the board or from anywhere else on the page
// (the body, a button); every other key, and any with Ctrl, Alt or Meta, stays
// the browser's. A held key gives the game one press, as on the desktop: the
// browser's repeats are kept from it. Arrows never scroll the page.
function filterKey(event) {
  const own = event.target === canvas;
  if (!own && typedInto(event.target)) {
    return;
  }
  const modified = event.ctrlKey || event.altKey || event.metaKey;
  if (!modified && ARROWS.includes(event.keyCode)) {
    event.preventDefault();
  }
  if (ended || modified || !GAME_KEYS.includes(event.keyCode)) {
    if (own) {
      event.stopPropagation();
    }
    return;
  }
  if (event.repeat || escapeTakenByFullscreen(event)) {
    event.preventDefault();
    event.stopPropagation();
  } else if (!own) {
    event.preventDefault();
    event.stopPropagation();
    if (event.type !== 'keypress') {
      sendKey(event.type, event.keyCode, {
        key: event.key, code: event.code, location: event.location, shiftKey: event.shiftKey,
      });
    }
  }
}

export function filterKeys() {
  for (const type of ['keydown', 'keyup', 'keypress']) {
    window.addEventListener(type, filterKey, true);
  }
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) {
      escapeLeftFullscreen = true;
    }
  });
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
