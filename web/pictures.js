// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// How to play's pictures come without their sources, which the page gives them once they are
// about to be shown: the start card up, or the game drawn (a replay, or a game that plays at
// once, skips the card). Lazy images alone would not do: Chromium loads those near the screen
// too, and the first frame would wait on them.

export function showPictures() {
  for (const image of document.querySelectorAll('.pictures img[data-src]')) {
    image.src = image.dataset.src;
    delete image.dataset.src;
  }
}
