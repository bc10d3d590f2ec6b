// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Start-up: the page's controls, then the game itself (its script and its .wasm), run once the
// player starts it, then what keeps it for offline play.

import {announce} from './announce.js';
import {showStatus} from './heading.js';
import {NEW_GAME, endInput, filterKeys, focusBoard, resumeInput, sendKey} from './keys.js';
import {loadGame, loadingCalls, runAgain, runGame} from './load.js';
import {print, printError} from './log.js';
import {allowPause, isPaused, pauseCalls, setUpPause} from './pause.js';
import {showPictures} from './pictures.js';
import {isReplaying, offerReplay, playsAtOnce, readReplayLink, replayCalls, setUpReplay}
  from './replay.js';
import {setUpShare} from './share.js';
import {waitForStart} from './start.js';
import {offerNewRelease, watchForRelease} from './update.js';

const canvas = document.getElementById('screen');
const ended = document.getElementById('ended');
const atOnce = playsAtOnce();

// The page's other parts are set up while the game loads, without holding up its start; each
// is ready before the game's first frame.
let scoreBoard = null;
const controls = Promise.all([import('./touch.js'), import('./fullscreen.js'), import('./fit.js'),
  import('./gamepad.js'), import('./score_board.js')])
  .then(([touch, fullscreen, fit, gamepad, scores]) => {
    touch.setUpTouch();
    fullscreen.offerFullscreen();
    fit.keepBoardFitted();
    gamepad.watchGamepads();
    scores.showScores();
    scoreBoard = scores;
  });

function gameEnded() {
  endInput();
  allowPause(false);
  scoreBoard.closeGamePanel();
  ended.hidden = false;
  document.getElementById('restart').focus({preventScroll: true});
  announce('The game has ended.');
}

// After a finished game: its score kept, its replay offered.
function gameOver(score, record) {
  allowPause(false);
  scoreBoard.gameFinished(score);
  offerReplay(record);
}

// The game's numbers whenever they change: in the heading, and a game with time left, the
// player's own, may pause (a new one takes the last one's panel away).
function status(score, secondsLeft) {
  showStatus(score, secondsLeft);
  if (!isReplaying() && secondsLeft > 0) {
    scoreBoard.closeGamePanel();
    allowPause(true);
  }
}

function playAgain() {
  sendKey('keydown', NEW_GAME);
  sendKey('keyup', NEW_GAME);
  focusBoard();
}

// After Escape: a fresh game, in the program already loaded.
function restart() {
  ended.hidden = true;
  resumeInput();
  runAgain();
}

function startGame(replayRecord) {
  // Read by pipstorm.js as it loads: Emscripten's one global.
  window.Module = {
    canvas: canvas,
    keyboardListeningElement: canvas,
    print: print,
    printErr: printError,
    onGameOver: gameOver,
    onStatus: status,
    ...pauseCalls(),
    ...replayCalls(replayRecord),
    ...loadingCalls({firstFrame: showPictures, ended: gameEnded, paused: isPaused}),
  };
  // The service worker, and its downloads, wait until the game has what it needs.
  const loaded = loadGame(controls);
  loaded.then(() => import('./offline.js')).then(offline => offline.keepOffline(offerNewRelease));
  // A replay link plays at once; the player's own game once the player starts it.
  const started = atOnce ? Promise.resolve()
    : controls.then(() => waitForStart(scoreBoard.hasPlayed()));
  Promise.all([loaded, started]).then(runGame);
}

filterKeys();
setUpShare();
setUpReplay();
setUpPause();
watchForRelease();
document.getElementById('play-again').addEventListener('click', playAgain);
document.getElementById('restart').addEventListener('click', restart);
// A replay link's record is read before the game starts, which plays it.
readReplayLink().then(startGame);
