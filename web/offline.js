// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Playing offline: the service worker (sw.js) keeps the game's files; a new release takes over
// once this page has all of its own, so that no page mixes two releases.

export function keepOffline() {
  if (!('serviceWorker' in navigator)) {
    return;
  }
  navigator.serviceWorker.register('sw.js').then(registration => {
    const takeOver = worker => worker && worker.postMessage('take-over');
    takeOver(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') {
          takeOver(worker);
        }
      });
    });
  }).catch(() => {
    // Without it the game still plays, only not offline (a private window may refuse it).
  });
}
