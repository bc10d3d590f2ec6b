// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The service worker: keeps one release of the game's files, whole, and serves them when the
// network is gone. The build fills in RELEASE and FILES (name: SHA-256) from the files
// themselves, so that any change to any of them makes a new release with a cache of its own.

const RELEASE = 'unbuilt';
const FILES = {};
const PREFIX = 'pipstorm-';
const CACHE = PREFIX + RELEASE;

const hex = buffer =>
  Array.from(new Uint8Array(buffer), byte => byte.toString(16).padStart(2, '0')).join('');

// A file of this release and no other: a server that already has the next one, or a stale
// cache on the way, must not give one release's script beside another's .wasm.
const fetchChecked = async name => {
  const response = await fetch(name, {cache: 'no-cache'});
  const hash = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (!response.ok || hash !== FILES[name]) {
    throw new Error(`${name} is not the file of release ${RELEASE}`);
  }
  return response;
};

// All the files or none: one that fails leaves the release uninstalled, and the browser tries
// again on a later visit.
self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const names = Object.keys(FILES);
    const responses = await Promise.all(names.map(fetchChecked));
    const cache = await caches.open(CACHE);
    await Promise.all(names.map((name, i) => cache.put(name, responses[i])));
  })());
});

// A page that has all of its files lets a new release take over: the next load is the new
// release's, whole.
self.addEventListener('message', event => {
  if (event.data === 'take-over') {
    self.skipWaiting();
  }
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(keys => Promise.all(keys
    .filter(key => key.startsWith(PREFIX) && key !== CACHE)
    .map(key => caches.delete(key)))));
});

// The release's own files from its cache; the folder's address is its index.html.
self.addEventListener('fetch', event => {
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (event.request.method !== 'GET' || url.origin !== scope.origin ||
      !url.pathname.startsWith(scope.pathname)) {
    return;
  }
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!(name in FILES)) {
    return;
  }
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(name))
    .then(cached => cached || fetch(event.request)));
});
