// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Start-up: the page's controls, then the game itself (pipstorm.js and its .wasm), then what
// keeps it for offline play.

import {announce} from './announce.js';
import {mirrorCaption} from './caption.js';
import {keepBoardFitted} from './fit.js';
import {offerFullscreen} from './fullscreen.js';
import {watchGamepads} from './gamepad.js';
import {endInput, filterKeys} from './keys.js';
import {loadGame} from './load.js';
import {print, printError} from './log.js';
import {offerReplay, readReplayLink, replayCalls, setUpReplay} from './replay.js';
import {gameFinished, showScores} from './score_board.js';
import {setUpShare} from './share.js';
import {setUpTouch} from './touch.js';

const canvas = document.getElementById('screen');

function gameEnded() {
  endInput();
  document.getElementById('ended').hidden = false;
  announce('The game has ended. Reload the page to play again.');
}

// After a finished game: its score kept, its replay offered.
function gameOver(score, record) {
  gameFinished(score);
  offerReplay(record);
}

function startGame(replayRecord) {
  // Read by pipstorm.js as it loads: Emscripten's one global.
  window.Module = {
    canvas: canvas,
    keyboardListeningElement: canvas,
    print: print,
    printErr: printError,
    onGameEnded: gameEnded,
    onGameOver: gameOver,
    ...replayCalls(replayRecord),
  };
  // The service worker, and its downloads, wait until the game has what it needs.
  loadGame(window.Module)
    .then(() => import('./offline.js'))
    .then(offline => offline.keepOffline());
}

setUpTouch();
offerFullscreen();
keepBoardFitted();
mirrorCaption();
filterKeys();
watchGamepads();
showScores();
setUpShare();
setUpReplay();
document.getElementById('reload').addEventListener('click', () => location.reload());
// A replay link's record is read before the game starts, which plays it.
readReplayLink().then(startGame);
