// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The game's caption, shown large, and what of it is worth saying aloud.

import {announce} from './announce.js';

const caption = document.getElementById('caption');
const SCORE = /^Pipstorm - Score: (\d+) - /;
const TIME_UP = /^Game Over/;

let lastScore = 0;
let timeUp = false;

// The clock changes the caption every second: only a new score and the end
// of the time are said.
function speakChange(title) {
  const score = SCORE.exec(title);
  if (score) {
    const value = Number(score[1]);
    if (value > lastScore) {
      announce('Score: ' + value);
    }
    lastScore = value;
    timeUp = false;
  } else if (TIME_UP.test(title) && !timeUp) {
    timeUp = true;
    announce('Time is up. Final score: ' + lastScore + '.');
  }
}

// SDL sets document.title from the game's caption every frame.
export function mirrorCaption() {
  new MutationObserver(() => {
    if (caption.textContent !== document.title) {
      caption.textContent = document.title;
      speakChange(document.title);
    }
  }).observe(document.querySelector('title'), {childList: true, characterData: true, subtree: true});
}
