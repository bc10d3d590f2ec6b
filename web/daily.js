// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Today's board, a script of its own that only a page made to name a leaderboard loads
// (server/tools/configure-page.js), after the page's: the page without one is the game alone.
// Play today's board on the start card asks the server for the day's seed, and starts the
// game from it, as Play does; once its time is up its record goes to the server, which plays
// it again before it gives a rank. A record the network did not take is kept, and sent again.
// It reaches the page through what a player's own game goes through too: the card's Play,
// the calls on Emscripten's Module, Share's button.

import {announce} from './announce.js';
import {pageAddress, points} from './common.js';
import {MAX_LINK_TEXT, encodeRecord, replayAddress} from './replay_link.js';
// The server's own rule for names, bundled in, so that the two never disagree.
import {MAX_NAME_CHARACTERS, NAME_RULE, displayName} from '../server/src/names.js';

// One JSON value, {player, name, waiting}: the anonymous id the server gave, the name last
// played under, and the record not yet taken ({id, token, day, name, record, score}) or null.
// Read defensively; anything of another shape is ignored.
const KEY = 'pipstorm-daily-v1';
const RETRY_MS = 30000;
const POLL_MS = 1500;
const SHOWN_ENTRIES = 10;

let server = null; // the API's address, once the page knows it
let stored = {player: null, name: '', waiting: null};
let attempt = null; // the ranked game in play: {id, token, day}
let lastSecondsLeft = Infinity;
let retryTimer = null;

const over = document.getElementById('over');
const share = document.getElementById('share');
let part = null; // on the start card
let nameField = null;
let note = null; // on the start card
let result = null; // on the game's panel

class Unreachable extends Error {}

function isText(value, max) {
  return typeof value === 'string' && value.length <= max;
}

function readStored() {
  try {
    const value = JSON.parse(window.localStorage.getItem(KEY));
    if (value === null || typeof value !== 'object') {
      return;
    }
    const waiting = value.waiting;
    stored = {
      player: isText(value.player, 64) ? value.player : null,
      name: isText(value.name, 100) ? value.name : '',
      waiting: waiting !== null && typeof waiting === 'object' && isText(waiting.id, 64) &&
        isText(waiting.token, 1000) && isText(waiting.day, 10) && isText(waiting.name, 100) &&
        isText(waiting.record, 100000) && Number.isInteger(waiting.score) ? waiting : null,
    };
  } catch {
    // Storage unreachable, or nothing of this shape: nothing kept.
  }
}

function writeStored() {
  try {
    window.localStorage.setItem(KEY, JSON.stringify(stored));
  } catch {
    // Full or refused: the page goes on with what it holds.
  }
}

// The server's answer as JSON; Unreachable for no answer, or one a retry may fix.
async function ask(path, body) {
  let response;
  try {
    response = await fetch(server + path, body === undefined ? {cache: 'no-store'} : {
      method: 'POST', headers: {'content-type': 'application/json'},
      body: JSON.stringify(body),
    });
  } catch {
    throw new Unreachable('the board could not be reached');
  }
  const answer = await response.json().catch(() => ({}));
  if (response.status === 429 || response.status >= 500) {
    throw new Unreachable(answer.error || `the board answered ${response.status}`);
  }
  return {status: response.status, answer};
}

function say(where, text) {
  where.textContent = text;
  announce(text);
}

function makeElement(tag, props = {}, ...children) {
  const element = Object.assign(document.createElement(tag), props);
  element.append(...children);
  return element;
}

// The day's seed, for the player's name: true once the game may start from it.
async function fetchAttempt() {
  const name = displayName(nameField.value);
  if (name === null) {
    say(note, `${NAME_RULE[0].toUpperCase()}${NAME_RULE.slice(1)}.`);
    nameField.focus();
    return false;
  }
  say(note, 'Getting today\'s board\u2026');
  try {
    const body = {board: 'daily', ...(stored.player ? {player: stored.player} : {})};
    const {status, answer} = await ask('/api/attempts', body);
    if (status !== 201 || !Number.isInteger(answer.seed)) {
      say(note, 'Today\'s board refused the game: ' + (answer.error || status) + '.');
      return false;
    }
    attempt = {id: answer.id, token: answer.token, day: answer.day, name, seed: answer.seed};
    stored.player = answer.player;
    stored.name = name;
    writeStored();
    note.textContent = '';
    return true;
  } catch (error) {
    say(note, 'Today\'s board cannot be played now: ' + error.message + '. Play is still here.');
    return false;
  }
}

function entryItem(entry, own) {
  const item = makeElement('li', {}, `${entry.rank}. `,
    makeElement('span', {className: 'name', textContent: entry.name}),
    ` ${entry.score}`);
  const link = entry.replay || own;
  if (link) {
    item.append(' ', makeElement('a', {href: link, textContent: 'Watch'}));
  }
  return item;
}

async function showBoard(waiting, rank, ownLink) {
  say(result, `Rank ${rank} on today's board, with ${points(waiting.score)}.`);
  share.dataset.text = `Pipstorm, today's board: rank ${rank} with ${points(waiting.score)}.`;
  try {
    const {status, answer} = await ask(`/api/boards/daily/${waiting.day}`);
    if (status !== 200 || !Array.isArray(answer.entries)) {
      return;
    }
    const top = answer.entries.slice(0, SHOWN_ENTRIES).map(entry => entryItem(entry,
      entry.rank === rank && entry.score === waiting.score && entry.name === waiting.name
        ? ownLink : null));
    result.append(makeElement('ol', {className: 'top-ten'}, ...top));
  } catch {
    // The rank is said; the board shows next time.
  }
}

// Asks after the record's check until there is a verdict.
async function awaitVerdict(waiting, ownLink) {
  for (;;) {
    const {status, answer} = await ask(`/api/attempts/${waiting.id}`);
    if (status !== 200 || answer.state === 'refused') {
      say(result, 'Today\'s board did not take this game: ' +
        (answer.reason || answer.error || status) + '.');
      return;
    }
    if (answer.state === 'accepted') {
      await showBoard(waiting, answer.rank, ownLink);
      return;
    }
    await new Promise(resolve => setTimeout(resolve, POLL_MS));
  }
}

// Sends the kept record; on a network failure keeps it, says so and tries again later.
async function send() {
  const waiting = stored.waiting;
  if (waiting === null || server === null) {
    return;
  }
  clearTimeout(retryTimer);
  const ownLink = replayAddress(pageAddress(), waiting.record);
  say(result, 'Checking\u2026');
  try {
    const {status, answer} = await ask(`/api/attempts/${waiting.id}/record`,
      {token: waiting.token, record: waiting.record, name: waiting.name});
    stored.waiting = null;
    writeStored();
    // Taken before, by a send whose answer was lost: its verdict is the attempt's.
    if (status !== 202 && status !== 409) {
      say(result, 'Today\'s board did not take this game: ' + (answer.error || status) + '.');
      return;
    }
    await awaitVerdict(waiting, ownLink);
  } catch (error) {
    if (!(error instanceof Unreachable)) {
      throw error;
    }
    if (stored.waiting !== null) {
      say(result, 'Today\'s board could not be reached: the game is kept, and the page sends' +
        ` it again in ${RETRY_MS / 1000} seconds.`);
      retryTimer = setTimeout(send, RETRY_MS);
    } else {
      say(result, 'The game was sent, but its check could not be followed: ' + error.message +
        '.');
    }
  }
}

// Whether the game just started or finished is the ranked one: a new game (N) leaves it.
function noteStatus(secondsLeft) {
  if (secondsLeft > lastSecondsLeft) {
    attempt = null;
    if (result.parentNode === over) {
      result.remove(); // the next game's panel is that game's alone
    }
  }
  lastSecondsLeft = secondsLeft;
}

// A finished game, with its record (or null): sent when it is the ranked one.
async function gameFinished(score, record) {
  if (attempt === null) {
    return;
  }
  const played = attempt;
  attempt = null;
  result.replaceChildren();
  over.append(result);
  const text = record === null ? null : await encodeRecord(record).catch(() => null);
  if (text === null || text.length > MAX_LINK_TEXT) {
    say(result, 'This game left no record to send, so today\'s board cannot rank it.');
    return;
  }
  stored.waiting = {id: played.id, token: played.token, day: played.day, name: played.name,
    record: text, score};
  writeStored();
  send();
}

// The game from the day's seed: the program reads it as it starts, and the page's calls on
// Module tell this script of the game too.
function startRanked(seed) {
  const module = window.Module;
  module.issuedSeed = seed;
  for (const [name, hear] of [['onStatus', (score, left) => noteStatus(left)],
    ['onGameOver', gameFinished]]) {
    const page = module[name];
    module[name] = (...args) => {
      page(...args);
      hear(...args);
    };
  }
  document.getElementById('start-game').click();
}

// Reads the page's leaderboard.json and offers today's board on the start card.
async function setUpDaily() {
  const named = document.getElementById('leaderboard');
  if (named === null) {
    return;
  }
  try {
    const response = await fetch(named.getAttribute('href'));
    const config = await response.json();
    server = new URL(config.server).origin;
  } catch {
    return; // no board named: the page as without one
  }
  readStored();
  nameField = makeElement('input', {id: 'daily-name', maxLength: MAX_NAME_CHARACTERS, autocomplete: 'nickname',
    value: stored.name});
  const button = makeElement('button', {type: 'button', id: 'start-daily',
    textContent: 'Play today\'s board'});
  note = makeElement('p', {id: 'daily-note'});
  part = makeElement('div', {id: 'daily'},
    makeElement('label', {htmlFor: 'daily-name'}, 'Your name on the board '), nameField,
    button, note);
  document.getElementById('start-game').after(part);
  result = makeElement('div', {id: 'daily-result', role: 'status'});
  button.addEventListener('click', async () => {
    button.disabled = true;
    if (await fetchAttempt()) {
      startRanked(attempt.seed);
    }
    button.disabled = false;
  });
  // A record kept from an earlier visit goes now; its outcome shows on the card.
  if (stored.waiting !== null) {
    result.replaceChildren();
    part.append(result);
    send();
  }
  window.addEventListener('online', () => {
    if (stored.waiting !== null) {
      send();
    }
  });
}

setUpDaily();
