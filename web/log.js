// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The page's log: the game's output lines, in the console and at the foot of the page.

const log = document.getElementById('log');

// Emscripten's SDL says on standard output that it ignores SDL_Quit: not the game's line.
const NOT_THE_GAMES = 'SDL_Quit called (and ignored)';

export function print(text) {
  if (text === NOT_THE_GAMES) {
    return;
  }
  console.log(text);
  log.textContent += text + '\n';
}

export function printError(text) {
  console.error(text);
  log.textContent += text + '\n';
}
