// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The keyboard: which key events reach the game, and key events sent on
// behalf of the other controls.

// The game's keys, written by the build from the game's own event table: every key it takes,
// those that end it, and the key whose press asks for each action.
import {GAME_KEYS, MOVE_DOWN, MOVE_LEFT, MOVE_RIGHT, MOVE_UP} from 'game-keys';

export {GAME_KEYS, MOVE_DOWN as DOWN, MOVE_LEFT as LEFT, MOVE_RIGHT as RIGHT, MOVE_UP as UP,
  NEW_GAME, QUIT_KEYS} from 'game-keys';

// The page's own keys: Escape leaves full screen, Enter and Space start, P and Space pause.
export const ESCAPE = 27;
export const ENTER = 13;
export const SPACE = 32;
export const P = 80;

const ARROWS = [MOVE_LEFT, MOVE_UP, MOVE_RIGHT, MOVE_DOWN];

const canvas = document.getElementById('screen');
let ended = false;
// While the page holds the keys (its start card, a pause) no key reaches the game: each press
// goes to holder(event), which says whether it took it.
let holder = null;
// What the page does with a key of its own while the game has the keys: the same call.
let pageKeys = () => false;
// The keys whose press the page took or kept from the game: their repeats and their release
// are kept from it too, whenever they come.
const kept = new Set();
// Set when full screen ends: the Escape that ended it may still be held, and
// its release is the browser's, not the game's. The next Escape press clears it.
let escapeLeftFullscreen = false;
// Whether full screen is on as the page last heard (its fullscreenchange). The browser clears
// document.fullscreenElement first and tells the page later: an Escape in between is still
// the one that leaves full screen.
let fullscreenHeard = false;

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

// A fresh game after the end: the keys reach it again.
export function resumeInput() {
  ended = false;
  focusBoard();
}

// Until giveKeysBack(), the page has the keys: onPress(event) gets each press first.
export function holdKeys(onPress) {
  holder = onPress;
}

export function giveKeysBack() {
  holder = null;
}

// The page's own keys while the game plays (a pause): onPress(event) as for holdKeys.
export function watchPageKeys(onPress) {
  pageKeys = onPress;
}

// Whether the element is a control that Enter and Space act on, where they stay its own.
export function isControl(target) {
  return target instanceof Element && target.closest('button, a, summary, input, label') !== null;
}

// Where a key is the focused element's own, as in a text field or a dialog (Escape closes it):
// a key typed there must never move the figure.
function typedInto(target) {
  return target.isContentEditable || target instanceof HTMLTextAreaElement ||
    (target instanceof Element && target.closest('dialog[open]') !== null) ||
    target instanceof HTMLSelectElement ||
    (target instanceof HTMLInputElement && !['button', 'checkbox', 'radio', 'reset', 'submit']
      .includes(target.type));
}

// Escape leaves full screen, and does nothing else: most browsers take its
// press before the page sees it and hand the page only the release, which
// would end the game, before or after full screen has gone. A press the page
// does see in full screen leaves it too.
function escapeTakenByFullscreen(event) {
  if (event.keyCode !== ESCAPE) {
    return false;
  }
  const fullscreen = Boolean(document.fullscreenElement) || fullscreenHeard;
  if (event.type === 'keydown') {
    escapeLeftFullscreen = fullscreen;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
    return fullscreen;
  }
  if (event.type === 'keyup' && (escapeLeftFullscreen || fullscreen)) {
    escapeLeftFullscreen = false;
    return true;
  }
  return false;
}

// Whether the page takes the key event from the game: a press its holder or its own keys take,
// any game key while the page holds the keys, and whatever comes later of a key kept before.
function takenByPage(event, modified) {
  if (kept.has(event.keyCode)) {
    if (event.type === 'keyup') {
      kept.delete(event.keyCode);
    }
    return true;
  }
  if (modified || event.type !== 'keydown' || event.repeat) {
    return holder !== null && GAME_KEYS.includes(event.keyCode);
  }
  if ((holder ?? pageKeys)(event) || (holder !== null && GAME_KEYS.includes(event.keyCode))) {
    kept.add(event.keyCode);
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
    // The field's or the dialog's key, and so is its release wherever it comes (Escape closes
    // a dialog on its press, and the focus is elsewhere for its release).
    if (event.type === 'keydown') {
      kept.add(event.keyCode);
    } else if (event.type === 'keyup') {
      kept.delete(event.keyCode);
    }
    return;
  }
  const modified = event.ctrlKey || event.altKey || event.metaKey;
  if (!modified && ARROWS.includes(event.keyCode)) {
    event.preventDefault();
  }
  if (!ended && !modified && !event.repeat && escapeTakenByFullscreen(event) ||
      !ended && takenByPage(event, modified)) {
    event.preventDefault();
    event.stopPropagation();
    return;
  }
  if (ended || holder !== null || modified || !GAME_KEYS.includes(event.keyCode)) {
    if (own) {
      event.stopPropagation();
    }
    return;
  }
  if (event.repeat) {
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
    fullscreenHeard = Boolean(document.fullscreenElement);
    if (!fullscreenHeard) {
      escapeLeftFullscreen = true;
    }
  });
  for (const type of ['mousedown', 'mouseup', 'mousemove', 'mouseout', 'wheel',
    'touchstart', 'touchmove', 'touchend']) {
    window.addEventListener(type, event => {
      if ((ended || holder !== null) && event.target === canvas) {
        event.stopPropagation();
      }
    }, true);
  }
  // SDL keeps a click from focusing the canvas; focus it by hand.
  canvas.addEventListener('mousedown', focusBoard);
  focusBoard();
}
