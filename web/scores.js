// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// What the page keeps: the best score and the last finished games, in localStorage.

// One JSON value, {best, games: [{score, date}, ...]}, newest game first, date
// in ms since 1970. A new layout gets a new key; what lies under this one is
// read defensively, and anything of another shape is ignored.
const KEY = 'pipstorm-scores-v1';
const KEPT_GAMES = 20;
const MAX_SCORE = 2147483647; // the game's score is a signed 32-bit value
const MAX_DATE = 8.64e15; // the last ms a Date can hold

// What is known before any game has finished.
export const NO_SCORES = Object.freeze({best: null, games: []});

function isScore(value) {
  return Number.isInteger(value) && value >= 0 && value <= MAX_SCORE;
}

function isGame(game) {
  return game !== null && typeof game === 'object' && isScore(game.score) &&
    Number.isFinite(game.date) && Math.abs(game.date) <= MAX_DATE;
}

// The stored text as scores, or null when it is none: not JSON, or not of
// this shape. A game entry of another shape is dropped alone.
export function parseScores(text) {
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (value === null || typeof value !== 'object' || !isScore(value.best) ||
      !Array.isArray(value.games)) {
    return null;
  }
  const games = value.games.filter(isGame).slice(0, KEPT_GAMES)
    .map(game => ({score: game.score, date: game.date}));
  return {best: Math.max(value.best, ...games.map(game => game.score)), games};
}

function bestOf(...bests) {
  const known = bests.filter(best => best !== null);
  return known.length > 0 ? Math.max(...known) : null;
}

// Everything either knows: so what one tab writes never drops what another
// kept, nor what storage refused earlier and this tab still shows. Each list
// is newest first and keeps its own order; between the two the later date
// goes first. A game that both hold is one game.
export function mergeScores(a, b) {
  const seen = new Set();
  const games = [];
  let i = 0;
  let j = 0;
  while (i < a.games.length || j < b.games.length) {
    const fromA = j === b.games.length || (i < a.games.length && a.games[i].date >= b.games[j].date);
    const game = fromA ? a.games[i++] : b.games[j++];
    const id = game.date + ' ' + game.score;
    if (!seen.has(id)) {
      seen.add(id);
      games.push(game);
    }
  }
  return {best: bestOf(a.best, b.best), games: games.slice(0, KEPT_GAMES)};
}

// The newest game goes first whatever its date says: the wall clock may
// have been set back since the others.
function withGame(scores, game) {
  return {best: bestOf(scores.best, game.score), games: [game, ...scores.games].slice(0, KEPT_GAMES)};
}

// What storage holds: {usable: false} when it cannot be reached at all (site
// data disabled makes even reading window.localStorage throw); otherwise the
// scores, or null when there are none or they cannot be read.
export function readStored() {
  let text;
  try {
    text = window.localStorage.getItem(KEY);
  } catch {
    return {usable: false, scores: null};
  }
  return {usable: true, scores: text === null ? null : parseScores(text)};
}

// Adds a finished game to what storage and this tab know. Returns the scores
// with it, whether the game beat every earlier one, and whether storage took
// them; storage that cannot be read right now is left as it is.
export function keepGame(known, game) {
  const stored = readStored();
  const before = stored.scores === null ? known : mergeScores(stored.scores, known);
  const scores = withGame(before, game);
  const newBest = before.best === null || game.score > before.best;
  if (!stored.usable) {
    return {scores, newBest, kept: false};
  }
  try {
    window.localStorage.setItem(KEY, JSON.stringify(scores));
    return {scores, newBest, kept: true};
  } catch {
    return {scores, newBest, kept: false}; // full, or refused
  }
}

// Calls back with what is stored whenever another tab changes it.
export function watchStored(changed) {
  window.addEventListener('storage', event => {
    if (event.key !== KEY) {
      return;
    }
    const stored = readStored();
    if (stored.scores !== null) {
      changed(stored.scores);
    }
  });
}
