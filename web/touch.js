// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Touch: the on-screen controls and swipes on the board, all sent to the game as keys.

import {fitBoard} from './fit.js';
import {DOWN, LEFT, NEW_GAME, RIGHT, UP, focusBoard, sendKey} from './keys.js';

const canvas = document.getElementById('screen');
const controls = document.getElementById('controls');
const showTouch = document.getElementById('show-touch');
const coarse = window.matchMedia('(pointer: coarse)');

// The key each control's action (its data-action) is sent as.
const ACTION_KEYS = {moveLeft: LEFT, moveUp: UP, moveDown: DOWN, moveRight: RIGHT, newGame: NEW_GAME};

// A swipe shorter than this, in CSS pixels, is a tap: nothing.
const SWIPE_PX = 24;

// Touch controls for a coarse pointer, or when asked for. Until this runs the stylesheet
// shows them for a coarse pointer; then one of the two classes says which.
function applyTouch() {
  document.body.classList.toggle('touch', showTouch.checked);
  document.body.classList.toggle('no-touch', !showTouch.checked);
  fitBoard();
}

// A button's press is the press of its action's key, its release the key's release.
function bindButton(button) {
  const key = ACTION_KEYS[button.dataset.action];
  let held = false;
  const release = () => {
    if (held) {
      held = false;
      button.classList.remove('held');
      sendKey('keyup', key);
      focusBoard();
    }
  };
  button.addEventListener('pointerdown', event => {
    event.preventDefault();
    if (held) {
      return;
    }
    // The release comes to the button wherever the finger goes. A pointer that is not down
    // (a pointerdown sent by a script) cannot be held: it presses nothing.
    try {
      button.setPointerCapture(event.pointerId);
    } catch {
      return;
    }
    held = true;
    button.classList.add('held');
    sendKey('keydown', key);
  });
  button.addEventListener('pointerup', release);
  button.addEventListener('pointercancel', release);
  button.addEventListener('lostpointercapture', release);
  // Enter or Space on a focused button: a press and a release.
  button.addEventListener('click', event => {
    if (event.detail === 0) {
      sendKey('keydown', key);
      sendKey('keyup', key);
    }
  });
}

// A swipe on the board moves along the diagonal nearest to it: the same
// four ways the buttons point.
function watchSwipes() {
  let swipe = null;
  canvas.addEventListener('pointerdown', event => {
    if (event.pointerType !== 'mouse') {
      swipe = {id: event.pointerId, x: event.clientX, y: event.clientY};
    }
  });
  canvas.addEventListener('pointercancel', () => {
    swipe = null;
  });
  canvas.addEventListener('pointerup', event => {
    if (swipe === null || swipe.id !== event.pointerId) {
      return;
    }
    const dx = event.clientX - swipe.x;
    const dy = event.clientY - swipe.y;
    swipe = null;
    if (Math.hypot(dx, dy) >= SWIPE_PX) {
      const key = dy >= 0 ? (dx >= 0 ? RIGHT : DOWN) : (dx >= 0 ? UP : LEFT);
      sendKey('keydown', key);
      sendKey('keyup', key);
    }
  });
}

export function setUpTouch() {
  showTouch.checked = coarse.matches;
  showTouch.addEventListener('change', applyTouch);
  coarse.addEventListener('change', () => {
    showTouch.checked = coarse.matches;
    applyTouch();
  });
  applyTouch();
  for (const button of controls.querySelectorAll('[data-action]')) {
    bindButton(button);
  }
  watchSwipes();
}
