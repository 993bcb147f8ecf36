// Keeps the game of one build in a cache named after that build, so it starts and plays offline
// after the first visit. A new build has a new name: it fills its own cache and removes the old
// ones once it takes over.
//
// Two kinds of file. The page, the game and its first package (FILES) are cached on install;
// the page registers the worker only once the menu is up, and the server answers the requests
// for files the page has just downloaded from the browser's own cache ("not modified"), so
// nothing is sent twice. The pictures and clips fetched while the game runs (STAGED) are kept
// as the page fetches them through the worker; when the page asks ("fill"), the worker stores
// the files the page fetched before the worker ran it (the page hands over their bytes) and
// then fetches the rest one at a time, sharing any download that is already on its way.
'use strict';

const VERSION = '@BB_SITE_VERSION@';
const CACHE = 'ballotbrawl-' + VERSION;
const FILES = [/*@BB_SITE_FILES@*/];
const STAGED = new Set([/*@BB_STAGED_FILES@*/].map((f) => new URL(f, self.location.href).href));
const TYPES = { png: 'image/png', webp: 'image/webp', ogg: 'audio/ogg' };

// Downloads of staged files on their way, by address: each settles once the file is cached.
const inflight = new Map();

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('ballotbrawl-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

/// Downloads a staged file into the cache once, however many ask for it meanwhile.
function download(cache, url) {
  if (inflight.has(url)) return inflight.get(url);
  const job = fetch(url)
    .then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return cache.put(url, response);
    })
    .finally(() => inflight.delete(url));
  inflight.set(url, job);
  return job;
}

async function answer(request) {
  const cache = await caches.open(CACHE);
  const url = new URL(request.url);
  url.search = '';
  // The page is kept once, as the site's address; its own name is the same page.
  if (url.pathname.endsWith('/index.html')) url.pathname = url.pathname.slice(0, -'index.html'.length);
  const hit = await cache.match(url.href);
  if (hit) return hit;
  if (!STAGED.has(url.href)) return fetch(request);
  if (inflight.has(url.href)) {
    // The worker's own fill is downloading it: wait for that rather than download it again.
    try {
      await inflight.get(url.href);
      const stored = await cache.match(url.href);
      if (stored) return stored;
    } catch (err) {
      // That download failed; the page's own request may fare better.
    }
  }
  // Marked as on its way before the first byte, so the fill never starts the same download.
  const response = fetch(request);
  const job = response
    .then((r) => {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return cache.put(url.href, r.clone());
    })
    .finally(() => inflight.delete(url.href));
  inflight.set(url.href, job);
  // A cut download is no failure of the worker's: the page sees its own copy cut off.
  job.catch(() => {});
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The film is fetched in ranges by the video element and is not kept: it plays from the
  // network, and offline the game starts without it.
  if (request.headers.has('range')) return;
  event.respondWith(answer(request));
});

let filling = null;
async function fill(given) {
  const cache = await caches.open(CACHE);
  for (const { url, bytes } of given) {
    const href = new URL(url, self.location.href).href;
    if (!STAGED.has(href) || (await cache.match(href))) continue;
    const type = TYPES[href.split('.').pop()] || 'application/octet-stream';
    await cache.put(href, new Response(bytes, { headers: { 'Content-Type': type } }));
  }
  if (!filling) {
    filling = (async () => {
      let left = 0;
      for (const url of STAGED) {
        if (await cache.match(url)) continue;
        try {
          await download(cache, url);
        } catch (err) {
          // Offline or a server fault: the page fetches the file when a scene needs it, and
          // the next visit's fill tries again.
          left++;
        }
      }
      return left;
    })().finally(() => { filling = null; });
  }
  return filling;
}

// The page asks for the fill; the answer says how many files could not be kept.
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'fill') return;
  event.waitUntil(fill(event.data.files || []).then((left) => {
    if (event.source) event.source.postMessage({ type: 'filled', left, version: VERSION });
  }));
});
