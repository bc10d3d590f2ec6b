// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The scores on the page: the best under the heading, a finished game's panel in the board's
// place, the games before it below the board.

import {NO_SCORES, keepGame, mergeScores, readStored, watchStored} from './scores.js';
import {offerShare} from './share.js';

const SHOWN_GAMES = 5;

const bar = document.getElementById('score-bar');
const best = document.getElementById('best');
const newBest = document.getElementById('new-best');
const recent = document.getElementById('recent');
const recentGames = document.getElementById('recent-games');
const notKept = document.getElementById('scores-not-kept');
const over = document.getElementById('over');
const finalScore = document.getElementById('final-score');
const finalBest = document.getElementById('final-best');

let known = NO_SCORES;
let markedBest = null; // this tab's new best, marked while it stands
let askedToKeep = false;

function dateText(ms) {
  return new Date(ms).toLocaleString(undefined, {dateStyle: 'medium', timeStyle: 'short'});
}

function gameItem(game) {
  const item = document.createElement('li');
  const points = document.createElement('span');
  points.className = 'points';
  points.textContent = String(game.score);
  const date = document.createElement('time');
  date.dateTime = new Date(game.date).toISOString();
  date.textContent = dateText(game.date);
  item.append(points, ' ', date);
  return item;
}

function show() {
  bar.hidden = known.best === null;
  best.textContent = 'Best: ' + known.best;
  finalBest.textContent = best.textContent;
  newBest.hidden = markedBest === null || markedBest !== known.best;
  recent.hidden = known.games.length === 0;
  recentGames.replaceChildren(...known.games.slice(0, SHOWN_GAMES).map(gameItem));
}

// Said once, and only when storage fails: the scores still last for this visit.
function sayNotKept() {
  notKept.hidden = false;
}

// Scores live in storage the browser may clear when it runs short: once a game is kept, the
// page asks it to keep the site's storage. Whatever it answers, the page works as before.
function askToKeepStorage() {
  if (askedToKeep || !navigator.storage || typeof navigator.storage.persist !== 'function') {
    return;
  }
  askedToKeep = true;
  navigator.storage.persist().catch(() => {});
}

// The game's time has run out with this score.
export function gameFinished(score) {
  const result = keepGame(known, {score, date: Date.now()});
  known = result.scores;
  if (!result.kept) {
    sayNotKept();
  }
  markedBest = result.newBest ? score : null;
  finalScore.textContent = 'Final score ' + score;
  show();
  over.hidden = false;
  offerShare(score);
  if (result.kept) {
    askToKeepStorage();
  }
}

// The last game's panel goes: a new game has begun, or the loop has ended.
export function closeGamePanel() {
  over.hidden = true;
}

// Whether this browser has kept a finished game of this player's.
export function hasPlayed() {
  return known.best !== null;
}

export function showScores() {
  const stored = readStored();
  if (!stored.usable) {
    sayNotKept();
  }
  if (stored.scores !== null) {
    known = stored.scores;
  }
  show();
  // Another tab's finished game.
  watchStored(scores => {
    known = mergeScores(scores, known);
    show();
  });
}
