// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// A standard gamepad, polled once a frame and sent to the game as keys.

import {DOWN, LEFT, NEW_GAME, RIGHT, UP, sendKey} from './keys.js';

// Each d-pad direction is the game's arrow of the same name (up toward the
// upper right, right toward the lower right, down toward the lower left,
// left toward the upper left); Start or A is a new game. Buttons 12 to 15
// are the d-pad, 9 Start, 0 A.
const PAD_KEYS = [[12, UP], [15, RIGHT], [13, DOWN], [14, LEFT], [9, NEW_GAME], [0, NEW_GAME]];
// For each pad's index, the buttons of PAD_KEYS it holds down.
const padHeld = new Map();
let toldPollFailed = false;

// A pad that is gone cannot send the releases of what it held: the game gets
// them now, or it would see those keys held for the rest of the visit.
function releasePad(index) {
  for (const [button, key] of PAD_KEYS) {
    if (padHeld.get(index)?.has(button)) {
      sendKey('keyup', key);
    }
  }
  padHeld.delete(index);
}

function readPad(pad) {
  const held = padHeld.get(pad.index) ?? new Set();
  padHeld.set(pad.index, held);
  for (const [button, key] of PAD_KEYS) {
    const pressed = Boolean(pad.buttons[button] && pad.buttons[button].pressed);
    if (pressed !== held.has(button)) {
      if (pressed) {
        held.add(button);
      } else {
        held.delete(button);
      }
      sendKey(pressed ? 'keydown' : 'keyup', key);
    }
  }
}

// The browser's list of pads, or null when it could not be read this frame
// (then every pad keeps what it holds, and the next frame tries again).
function currentPads() {
  try {
    return navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
  } catch (error) {
    if (!toldPollFailed) {
      toldPollFailed = true;
      console.error('The gamepads could not be read:', error);
    }
    return null;
  }
}

function pollGamepads() {
  requestAnimationFrame(pollGamepads);
  const pads = currentPads();
  if (pads === null) {
    return;
  }
  const present = new Set();
  for (const pad of pads) {
    if (pad && pad.connected !== false && pad.mapping === 'standard') {
      present.add(pad.index);
      readPad(pad);
    }
  }
  for (const index of [...padHeld.keys()]) {
    if (!present.has(index)) {
      releasePad(index);
    }
  }
}

export function watchGamepads() {
  window.addEventListener('gamepaddisconnected', event => releasePad(event.gamepad.index));
  requestAnimationFrame(pollGamepads);
}
