// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The page's heading: the score and the time left, from the numbers the game hands the page
// whenever they change (web/page_calls.js), and what of them is worth saying aloud.

import {announce} from './announce.js';

const scoreShown = document.getElementById('score-now');
const timeShown = document.getElementById('time-now');

let lastScore = 0;
let lastSeconds = -1;

function clockText(seconds) {
  return Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0');
}

// The game's score and whole seconds left, 0 once its time is up. The clock changes every
// second: only a higher score and the end of the time are said.
export function showStatus(score, secondsLeft) {
  scoreShown.textContent = String(score);
  timeShown.textContent = clockText(secondsLeft);
  if (secondsLeft === 0 && lastSeconds > 0) {
    announce('Time is up. Final score: ' + score + '.');
  } else if (secondsLeft > 0 && score > lastScore) {
    announce('Score: ' + score);
  }
  lastScore = score;
  lastSeconds = secondsLeft;
}
