// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The board's size on screen.

const caption = document.getElementById('caption');
const controls = document.getElementById('controls');
const landscape = window.matchMedia('(orientation: landscape)');

// The keyboard page: the largest whole-number scale that fits the window
// under the caption, at least 2. With the touch controls: the room beside
// (landscape) or under them, at a whole scale if one of 2 or more fits,
// else at the scale that fits exactly.
export function fitBoard() {
  const touch = document.body.classList.contains('touch');
  let width = document.documentElement.clientWidth;
  let height = window.innerHeight - caption.offsetHeight - 16;
  if (touch && landscape.matches) {
    width -= controls.offsetWidth + 12;
  } else if (touch) {
    height -= controls.offsetHeight + 12;
  }
  const fits = Math.min(width / 340, height / 200);
  const scale = !touch ? Math.max(2, Math.floor(fits)) : fits >= 2 ? Math.floor(fits) : fits;
  document.documentElement.style.setProperty('--scale', scale);
}

export function keepBoardFitted() {
  window.addEventListener('resize', fitBoard);
}
