// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// A new release, installed in the background, said between games only: in whichever card is
// up (the start card, a game's end, after Escape), never over a game in play. Reload plays it;
// playing on keeps this one until the next load.

const notice = document.getElementById('update');
const cards = ['start', 'over', 'ended'].map(id => document.getElementById(id));
let ready = false;

function place() {
  const card = cards.find(shown => !shown.hidden);
  if (card && notice.parentNode !== card) {
    card.append(notice);
  }
  const hide = !ready || !card;
  if (notice.hidden !== hide) {
    notice.hidden = hide;
  }
}

export function offerNewRelease() {
  ready = true;
  place();
}

export function watchForRelease() {
  document.getElementById('update-reload').addEventListener('click', () => location.reload());
  new MutationObserver(place).observe(document.getElementById('play'),
    {subtree: true, attributes: true, attributeFilter: ['hidden']});
}
