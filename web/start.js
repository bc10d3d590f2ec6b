// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The start card: the game loads behind it and waits until the player starts it, with Play,
// Enter or Space, a tap on the card, or any of the game's keys but those that end a game
// (Escape). The key that starts it is the page's, not the game's.

import {ENTER, GAME_KEYS, QUIT_KEYS, SPACE, focusBoard, giveKeysBack, holdKeys, isControl}
  from './keys.js';
import {showPictures} from './pictures.js';

const card = document.getElementById('start');
const play = document.getElementById('start-game');
const help = document.getElementById('start-help');

// How to play, as the help below the board has it.
help.append(document.querySelector('#help-play .pictures').cloneNode(true));

function startsTheGame(event) {
  const key = event.keyCode;
  if (key === ENTER || key === SPACE) {
    return !isControl(event.target); // on Play, its own click; on How to play, a fold
  }
  return GAME_KEYS.includes(key) && !QUIT_KEYS.includes(key);
}

// Shows the card, with How to play folded for a player who has played before; resolves once
// the player starts.
export function waitForStart(returning) {
  help.open = !returning;
  showPictures();
  card.hidden = false;
  play.focus({preventScroll: true});
  return new Promise(resolve => {
    const start = () => {
      if (card.hidden) {
        return;
      }
      card.hidden = true;
      giveKeysBack();
      focusBoard();
      resolve();
    };
    holdKeys(event => {
      if (!startsTheGame(event)) {
        return false;
      }
      start();
      return true;
    });
    // Play's click, or a tap anywhere on the card but How to play, which folds and unfolds,
    // and today's board (daily.js), which starts the game itself once it has the seed.
    card.addEventListener('click', event => {
      if (!help.contains(event.target) && event.target.closest('#daily') === null) {
        start();
      }
    });
  });
}
