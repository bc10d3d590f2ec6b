// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Start-up: the page's controls, then the game itself (pipstorm.js and its .wasm).

import {announce} from './announce.js';
import {mirrorCaption} from './caption.js';
import {keepBoardFitted} from './fit.js';
import {offerFullscreen} from './fullscreen.js';
import {watchGamepads} from './gamepad.js';
import {endInput, filterKeys} from './keys.js';
import {print, printError} from './log.js';
import {gameFinished, showScores} from './score_board.js';
import {setUpShare} from './share.js';
import {setUpTouch} from './touch.js';

const canvas = document.getElementById('screen');

function gameEnded() {
  endInput();
  document.getElementById('ended').hidden = false;
  announce('The game has ended. Reload the page to play again.');
}

function loadGame() {
  // Read by pipstorm.js as it loads: Emscripten's one global.
  window.Module = {
    canvas: canvas,
    keyboardListeningElement: canvas,
    print: print,
    printErr: printError,
    onGameEnded: gameEnded,
    onGameOver: gameFinished,
  };
  const script = document.createElement('script');
  script.src = 'pipstorm.js';
  document.body.append(script);
}

setUpTouch();
offerFullscreen();
keepBoardFitted();
mirrorCaption();
filterKeys();
watchGamepads();
showScores();
setUpShare();
document.getElementById('reload').addEventListener('click', () => location.reload());
loadGame();
