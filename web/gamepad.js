// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// A standard gamepad, polled once a frame and sent to the game as keys.

import {DOWN, LEFT, N, RIGHT, UP, sendKey} from './keys.js';

// Each d-pad direction is the game's arrow of the same name (up toward the
// upper right, right toward the lower right, down toward the lower left,
// left toward the upper left); Start or A is a new game. Buttons 12 to 15
// are the d-pad, 9 Start, 0 A.
const PAD_KEYS = [[12, UP], [15, RIGHT], [13, DOWN], [14, LEFT], [9, N], [0, N]];
const padHeld = new Map();

function pollGamepads() {
  for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
    if (pad === null || pad.mapping !== 'standard') {
      continue;
    }
    for (const [button, key] of PAD_KEYS) {
      const id = pad.index + ':' + button;
      const pressed = Boolean(pad.buttons[button] && pad.buttons[button].pressed);
      if (pressed !== Boolean(padHeld.get(id))) {
        padHeld.set(id, pressed);
        sendKey(pressed ? 'keydown' : 'keyup', key);
      }
    }
  }
  requestAnimationFrame(pollGamepads);
}

export function watchGamepads() {
  requestAnimationFrame(pollGamepads);
}
