// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

'use strict';

// What makes a checked record count: the facts the game's own code found in it
// (app/web/replay_facts.cpp), against the attempt it was sent for. Each refusal says why,
// in words a player can read.

const GAME_LENGTH_MS = 180000;
// A player's hands: no one presses more keys than this within any one second.
const MAX_PRESSES_PER_SECOND = 20;
// No display draws frames faster than this (240 Hz steps 4 or 5 ms on the page's clock),
// taken over a run of frames (facts.framesInRun): a browser's late frame is followed by
// one that comes soon after it, so one short step alone is an honest player's.
const MIN_FRAME_STEP_MS = 4;

// The most presses within any span shorter than a second, from their game-clock times.
function mostPressesInASecond(pressMs) {
  const times = [...pressMs].sort((a, b) => a - b);
  let most = 0;
  let first = 0;
  for (let last = 0; last < times.length; ++last) {
    while (times[last] - times[first] >= 1000) {
      ++first;
    }
    most = Math.max(most, last - first + 1);
  }
  return most;
}

// {accepted: true, score} or {accepted: false, reason}.
function judge(facts, attempt) {
  const refuse = reason => ({accepted: false, reason});
  if (!facts.read) {
    return refuse(`the record is damaged: ${facts.reason}`);
  }
  if (facts.seedMs !== attempt.seed) {
    return refuse("the record was not played from this attempt's seed");
  }
  if (!facts.whole) {
    return refuse(`the record does not replay as it claims: ${facts.reason}`);
  }
  if (facts.shortestStepMs < 0) {
    return refuse(`a frame of the record steps ${facts.shortestStepMs} ms: ` +
      'its clock runs backwards');
  }
  const runFloorMs = facts.framesInRun * MIN_FRAME_STEP_MS;
  if (facts.shortestRunMs < runFloorMs) {
    return refuse(`${facts.framesInRun} frames of the record in a row step ` +
      `${facts.shortestRunMs} ms, less than the ${runFloorMs} ms of the fastest display`);
  }
  const presses = mostPressesInASecond(facts.pressMs);
  if (presses > MAX_PRESSES_PER_SECOND) {
    return refuse(`the record has ${presses} key presses within one second, ` +
      `more than the ${MAX_PRESSES_PER_SECOND} a player can make`);
  }
  return {accepted: true, score: facts.score};
}

module.exports = {GAME_LENGTH_MS, MAX_PRESSES_PER_SECOND, MIN_FRAME_STEP_MS, judge,
  mostPressesInASecond};
