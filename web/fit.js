// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The board's size and place on screen: whole device pixels per game pixel.

const WIDTH = 340;
const HEIGHT = 200;

const root = document.documentElement;
const game = document.getElementById('game');
const play = document.getElementById('play');
const canvas = document.getElementById('screen');

// Whether the part takes room in the layout.
function shown(part) {
  return part.offsetParent !== null && getComputedStyle(part).position !== 'absolute';
}

// The room the part takes across or down, margins and all.
function extent(part, across) {
  const style = getComputedStyle(part);
  const box = part.getBoundingClientRect();
  return across ? box.width + parseFloat(style.marginLeft) + parseFloat(style.marginRight)
    : box.height + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
}

// Room for the board in CSS pixels: the viewport less the game's other parts
// (heading, controls, buttons), which sit above or below the board, or beside
// it where the play area is a row (touch controls on a landscape screen).
function roomForBoard() {
  const style = getComputedStyle(play);
  const row = style.flexDirection === 'row';
  const gap = parseFloat(row ? style.columnGap : style.rowGap) || 0;
  let width = root.clientWidth - (parseFloat(getComputedStyle(game).paddingLeft) || 0) * 2;
  let height = window.innerHeight;
  for (const part of game.children) {
    if (part !== play && shown(part)) {
      height -= extent(part, false);
    }
  }
  for (const part of play.children) {
    if (part !== canvas && shown(part)) {
      if (row) {
        width -= extent(part, true) + gap;
      } else {
        height -= extent(part, false) + gap;
      }
    }
  }
  return {width, height};
}

// The shift in CSS pixels that puts a position on the nearest device pixel.
function shiftOntoPixel(position, ratio) {
  return Math.round(position * ratio) / ratio - position;
}

// What the last fit was worked out from: the same again changes nothing.
let fittedTo = '';

function fitInputs(ratio, room) {
  const place = play.getBoundingClientRect();
  return [ratio, room.width, room.height, place.left + window.scrollX, place.top + window.scrollY]
    .join(' ');
}

// Each game pixel gets k x k device pixels, k the largest whole number that
// fits (at least 1 where the screen is 340 device pixels wide), so that no
// pixel is drawn wider than its neighbour. Where that leaves the board under
// two thirds as wide as the largest that fits (a small phone's 640 device
// pixels hold one 340 and most of another), or the screen is narrower than
// 340 device pixels, the board takes the largest size that fits instead,
// still without smoothing.
export function fitBoard() {
  const ratio = window.devicePixelRatio || 1;
  const room = roomForBoard();
  if (fitInputs(ratio, room) === fittedTo) {
    return;
  }
  const most = Math.max(1, Math.floor(Math.min(room.width, room.height * WIDTH / HEIGHT) * ratio));
  const whole = room.width * ratio < WIDTH ? 0
    : Math.max(1, Math.floor(Math.min(room.width * ratio / WIDTH, room.height * ratio / HEIGHT)));
  const width = (whole * WIDTH >= most * 2 / 3 ? whole * WIDTH : most) / ratio;
  // Set on the play area, which holds the board and its overlay: set on the page's root,
  // they would have every element's style worked out anew.
  play.style.setProperty('--board-width', width + 'px');
  play.style.setProperty('--board-height', width * HEIGHT / WIDTH + 'px');
  // Then its corner onto a device pixel: the shift moves the board alone,
  // never the layout around it.
  play.style.setProperty('--board-shift-x', '0px');
  play.style.setProperty('--board-shift-y', '0px');
  const box = canvas.getBoundingClientRect();
  fittedTo = fitInputs(ratio, room);
  play.style.setProperty('--board-shift-x', shiftOntoPixel(box.left + window.scrollX, ratio) + 'px');
  play.style.setProperty('--board-shift-y', shiftOntoPixel(box.top + window.scrollY, ratio) + 'px');
  // The cards over the board, and the help below it, have moved with it.
  fitPictures();
}

// How to play's pictures, crisp as the board: k x k device pixels a pixel, k the
// largest whole number that keeps a picture within its list's width and at
// most one CSS pixel a pixel, two on a list over 1000 CSS pixels wide (at
// least 1), and each corner on a device pixel.
function mostCssPerPixel(room) {
  return Math.min(2, Math.max(1, room / 500));
}

function fitPictures() {
  const ratio = window.devicePixelRatio || 1;
  const pictures = [...document.querySelectorAll('.pictures img')].filter(image =>
    image.closest('.pictures').clientWidth > 0);
  for (const image of pictures) {
    const width = image.naturalWidth || Number(image.getAttribute('width'));
    const height = image.naturalHeight || Number(image.getAttribute('height'));
    const room = image.closest('.pictures').clientWidth;
    const k = Math.max(1, Math.floor(Math.min(room, width * mostCssPerPixel(room)) * ratio / width));
    image.style.width = k * width / ratio + 'px';
    image.style.height = k * height / ratio + 'px';
    image.style.setProperty('--shift-x', '0px');
    image.style.setProperty('--shift-y', '0px');
  }
  for (const image of pictures) {
    const box = image.getBoundingClientRect();
    image.style.setProperty('--shift-x', shiftOntoPixel(box.left + window.scrollX, ratio) + 'px');
    image.style.setProperty('--shift-y', shiftOntoPixel(box.top + window.scrollY, ratio) + 'px');
  }
}

// A move to a screen of another density, or a zoom, changes the device pixel
// ratio; only a query on the present ratio hears of it when the window's CSS
// size stays the same.
function watchDensity() {
  const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
  query.addEventListener('change', () => {
    fitBoard();
    watchDensity();
  }, {once: true});
}

export function keepBoardFitted() {
  window.addEventListener('resize', fitBoard);
  if (screen.orientation) {
    screen.orientation.addEventListener('change', fitBoard);
  }
  document.addEventListener('fullscreenchange', fitBoard);
  // The parts around the board come and go and change size (the heading
  // follows its text, the scores appear after a game).
  const parts = new ResizeObserver(fitBoard);
  for (const part of [...game.children, ...play.children]) {
    if (part !== play && part !== canvas) {
      parts.observe(part);
    }
  }
  // A picture's list changes size as the page's width changes, and appears as its card or
  // part opens: then at once, so that it is first drawn as it stays.
  const lists = new ResizeObserver(fitPictures);
  for (const list of document.querySelectorAll('.pictures')) {
    lists.observe(list);
  }
  new MutationObserver(fitPictures).observe(document.getElementById('start'),
    {subtree: true, attributes: true, attributeFilter: ['hidden', 'open']});
  for (const image of document.querySelectorAll('.pictures img')) {
    image.addEventListener('load', fitPictures);
  }
  watchDensity();
  fitBoard();
}
