// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Start-up: the page's controls, then the game itself (its script and its .wasm), then what
// keeps it for offline play.

import {announce} from './announce.js';
import {endInput, filterKeys} from './keys.js';
import {loadGame, loadingCalls} from './load.js';
import {print, printError} from './log.js';
import {offerReplay, readReplayLink, replayCalls, setUpReplay} from './replay.js';
import {setUpShare} from './share.js';

const canvas = document.getElementById('screen');

// The page's other parts are set up while the game loads, without holding up its start; each
// is ready before the game's first frame.
let scoreBoard = null;
const controls = Promise.all([import('./touch.js'), import('./fullscreen.js'), import('./fit.js'),
  import('./caption.js'), import('./gamepad.js'), import('./score_board.js')])
  .then(([touch, fullscreen, fit, caption, gamepad, scores]) => {
    touch.setUpTouch();
    fullscreen.offerFullscreen();
    fit.keepBoardFitted();
    caption.mirrorCaption();
    gamepad.watchGamepads();
    scores.showScores();
    scoreBoard = scores;
  });

function gameEnded() {
  endInput();
  document.getElementById('ended').hidden = false;
  announce('The game has ended. Reload the page to play again.');
}

// After a finished game: its score kept, its replay offered.
function gameOver(score, record) {
  scoreBoard.gameFinished(score);
  offerReplay(record);
}

function startGame(replayRecord) {
  // Read by pipstorm.js as it loads: Emscripten's one global.
  window.Module = {
    canvas: canvas,
    keyboardListeningElement: canvas,
    print: print,
    printErr: printError,
    onGameOver: gameOver,
    ...replayCalls(replayRecord),
    ...loadingCalls(gameEnded),
  };
  // The service worker, and its downloads, wait until the game has what it needs.
  loadGame(controls)
    .then(() => import('./offline.js'))
    .then(offline => offline.keepOffline());
}

filterKeys();
setUpShare();
setUpReplay();
document.getElementById('reload').addEventListener('click', () => location.reload());
// A replay link's record is read before the game starts, which plays it.
readReplayLink().then(startGame);
