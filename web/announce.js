// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The page's one polite live region: what a screen reader should say, no more.

const announcer = document.getElementById('announcer');

// Said once, when the reader is next idle. The same words twice in a row are
// said again: the region is emptied first, and filled on the next frame.
export function announce(text) {
  if (announcer.textContent === text) {
    announcer.textContent = '';
    requestAnimationFrame(() => {
      announcer.textContent = text;
    });
  } else {
    announcer.textContent = text;
  }
}
