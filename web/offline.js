// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Playing offline and installing the game as an app: the page's manifest, and the service
// worker (sw.js), which keeps the game's files; a new release takes over once this page has all
// of its own, so that no page mixes two releases, and the page hears of it.

import {scriptUrl} from './script_urls.js';

// newRelease() once a release other than this page's is installed: where this page has a
// worker, the one it came from, the new one is an update (the first visit's is none).
function watchRegistration(registration, newRelease) {
  const takeOver = worker => {
    if (worker) {
      worker.postMessage('take-over');
      if (navigator.serviceWorker.controller) {
        newRelease();
      }
    }
  };
  takeOver(registration.waiting);
  registration.addEventListener('updatefound', () => {
    const worker = registration.installing;
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') {
        takeOver(worker);
      }
    });
  });
}

export function keepOffline(newRelease) {
  const manifest = document.getElementById('app-manifest');
  if (manifest) {
    document.head.append(manifest.content);
    manifest.remove();
  }
  if (!('serviceWorker' in navigator)) {
    return;
  }
  Promise.resolve()
    .then(() => navigator.serviceWorker.register(scriptUrl('sw.js')))
    .then(registration => watchRegistration(registration, newRelease))
    .catch(() => {
      // Without it the game still plays, only not offline (a private window may refuse it, or
      // a site that requires Trusted Types and allows no policy of ours).
    });
}
