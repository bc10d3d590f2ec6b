// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Replays on the page: the replay link it was opened with, the bar above the board while
// one plays, and the link to each finished game.

import {announce} from './announce.js';
import {pageAddress, points} from './common.js';
import {NEW_GAME} from './keys.js';
import {MAX_LINK_TEXT, decodeRecordText, encodeRecord, recordTextIn, replayAddress}
  from './replay_link.js';
import {offerReplayLink} from './share.js';

const bar = document.getElementById('replay-bar');
const note = document.getElementById('replay-note');
const pause = document.getElementById('replay-pause');
const faster = document.getElementById('replay-speed');
const leave = document.getElementById('replay-leave');
const damaged = document.getElementById('replay-damaged');
const offered = document.getElementById('replay-link');

let replaying = false;
// The address's fragment for a game of one's own without the start card: a player leaving a
// replay has asked for one.
const PLAY_NOW = '#play';
let replayScore = 0;

// The address keeps no link that cannot be replayed: a reload is then a game of one's own.
function sayDamaged() {
  damaged.hidden = false;
  announce(damaged.textContent.replace(/\s+/g, ' ').trim());
  history.replaceState(history.state, '', pageAddress());
}

// The speed the game asks for each frame (web/page_calls.js): 0 while paused, 1, or 2.
function replaySpeed() {
  const paused = pause.getAttribute('aria-pressed') === 'true';
  const double = faster.getAttribute('aria-pressed') === 'true';
  return paused ? 0 : double ? 2 : 1;
}

function toggle(button) {
  button.setAttribute('aria-pressed', String(button.getAttribute('aria-pressed') !== 'true'));
}

// A fresh load of the page's own address, the player's game started at once.
function leaveReplay() {
  location.assign(pageAddress() + PLAY_NOW);
}

function replayStarted(score) {
  replaying = true;
  replayScore = score;
  note.textContent = 'Replay of a game that reaches ' + points(score) +
    '. It plays as it was played; the keys do not change it.';
  bar.hidden = false;
  announce(note.textContent);
}

function replayEnded() {
  note.textContent = 'The replay has ended: that game scored ' + points(replayScore) + '.';
  announce(note.textContent);
  pause.disabled = true;
  faster.disabled = true;
}

// Whether the page plays at once, without its start card: opened with a replay link (whole
// or damaged), or from a replay left for a game of one's own.
export function playsAtOnce() {
  if (location.hash === PLAY_NOW) {
    history.replaceState(history.state, '', pageAddress());
    return true;
  }
  return recordTextIn(location.hash) !== null;
}

export function isReplaying() {
  return replaying;
}

// The record of the replay link the page was opened with, or null when there is none or it
// is damaged (then the page says so).
export async function readReplayLink() {
  const text = recordTextIn(location.hash);
  if (text === null) {
    return null;
  }
  try {
    return await decodeRecordText(text);
  } catch {
    sayDamaged();
    return null;
  }
}

// What the game's Module needs for a replay: the record, if any, and the page's answers.
export function replayCalls(record) {
  return {
    replayRecord: record ?? undefined,
    replaySpeed,
    onReplayStarted: replayStarted,
    onReplayRefused: sayDamaged,
    onReplayEnded: replayEnded,
  };
}

// After each finished game: the link to its replay, when the game left a record that fits one.
export function offerReplay(record) {
  offered.hidden = true;
  if (record === null) {
    return;
  }
  const link = encodeRecord(record).then(
    text => (text.length <= MAX_LINK_TEXT ? replayAddress(pageAddress(), text) : null),
    () => null);
  offerReplayLink(link);
  link.then(address => {
    if (address !== null) {
      offered.href = address;
      offered.hidden = false;
    }
  });
}

export function setUpReplay() {
  pause.addEventListener('click', () => toggle(pause));
  faster.addEventListener('click', () => toggle(faster));
  leave.addEventListener('click', leaveReplay);
  // N, wherever the focus is, leaves a replay as the New game button does (it sends N).
  window.addEventListener('keydown', event => {
    if (replaying && event.keyCode === NEW_GAME && !event.repeat &&
        !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      leaveReplay();
    }
  }, true);
  // A replay link opened on the page already open, or the way back from one.
  window.addEventListener('hashchange', () => {
    if (replaying || recordTextIn(location.hash) !== null) {
      location.reload();
    }
  });
}
