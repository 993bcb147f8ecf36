// Keeps every file of one build in a cache named after that build, so the game starts and
// plays offline after the first visit. A new build has a new name: it fills its own cache on
// install and removes the old ones once it takes over.
'use strict';

const VERSION = '@BB_SITE_VERSION@';
const CACHE = 'ballotbrawl-' + VERSION;
const FILES = [/*@BB_SITE_FILES@*/];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('ballotbrawl-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The film is fetched in ranges by the video element; it plays from the network or the cache
  // as a whole file, never a cached part.
  if (request.headers.has('range')) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
