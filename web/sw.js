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

// A file of this release fetched and kept, once at a time however many ask for it: the page's
// own request and the refill below share one download.
const storing = new Map();
const fetchAndStore = name => {
  if (!storing.has(name)) {
    storing.set(name, (async () => {
      try {
        const response = await fetchChecked(name);
        await (await caches.open(CACHE)).put(name, response.clone());
        return response;
      } finally {
        storing.delete(name);
      }
    })());
  }
  return storing.get(name).then(response => response.clone());
};

// The release's files that its cache has lost (site data cleared, or the cache evicted), all
// fetched again and kept, so that the next visit plays offline as the first did.
const refill = async () => {
  const cache = await caches.open(CACHE);
  const kept = new Set((await cache.keys()).map(request => new URL(request.url).href));
  await Promise.all(Object.keys(FILES)
    .filter(name => !kept.has(new URL(name, self.location).href))
    .map(name => fetchAndStore(name).catch(() => {})));
};

// The release's own files from its cache; the folder's address is its index.html. A file the
// cache has lost comes from the network, checked and kept again if it is still this release's
// (else the network's answer as it is: a page of a newer release names its own files).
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
  event.respondWith((async () => {
    const cached = await caches.open(CACHE).then(cache => cache.match(name));
    if (cached) {
      return cached;
    }
    event.waitUntil(refill());
    return fetchAndStore(name).catch(() => fetch(event.request));
  })());
});
