// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Playing offline and installing the game as an app: the page's manifest, and the service
// worker (sw.js), which keeps the game's files; a new release takes over once this page has all
// of its own, so that no page mixes two releases.

import {scriptUrl} from './script_urls.js';

function watchRegistration(registration) {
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
}

export function keepOffline() {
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
    .then(watchRegistration)
    .catch(() => {
      // Without it the game still plays, only not offline (a private window may refuse it, or
      // a site that requires Trusted Types and allows no policy of ours).
    });
}
