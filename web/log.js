// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The page's log: the game's output lines, in the console and at the foot of the page.

const log = document.getElementById('log');

// Emscripten's SDL says on standard output that it ignores SDL_Quit: not the game's line.
const NOT_THE_GAMES = 'SDL_Quit called (and ignored)';

// The page shows the last lines only; the console keeps them all. Each line
// is a text node of its own, so that a line costs the same however long the
// log has grown: a storm of keys prints thousands in one frame.
const KEPT_LINES = 300;
let shownLines = 0;

function show(text) {
  log.append(text + '\n');
  if (shownLines === KEPT_LINES) {
    log.firstChild.remove();
  } else {
    shownLines += 1;
  }
}

export function print(text) {
  if (text === NOT_THE_GAMES) {
    return;
  }
  console.log(text);
  show(text);
}

// And once for each key event past the 10,000 its queue holds in one frame:
// a storm of keys would print that line thousands of times in one task. Said
// once, with the count, when the task that dropped them ends.
const QUEUE_FULL = 'SDL event queue full, dropping events';
let dropped = 0;

function reportDropped() {
  const text = dropped === 1 ? QUEUE_FULL : QUEUE_FULL + ' (' + dropped + ' times)';
  dropped = 0;
  console.error(text);
  show(text);
}

export function printError(text) {
  if (text === QUEUE_FULL) {
    dropped += 1;
    if (dropped === 1) {
      queueMicrotask(reportDropped);
    }
    return;
  }
  console.error(text);
  show(text);
}
