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
//
// Every file in the lists carries a version of its own (a hash of its contents), and each cache
// keeps the versions of its build (VERSIONS_KEY). A new build's worker takes every file whose
// version it finds in an old cache over from there on install, so a returning player downloads
// only the files the new build changed.
'use strict';

const VERSION = '@BB_SITE_VERSION@';
const CACHE = 'ballotbrawl-' + VERSION;
const href = (file) => new URL(file, self.location.href).href;
// Address to version, for the files cached on install and for those fetched while the game runs.
const FILES = new Map([/*@BB_SITE_FILES@*/].map(([file, version]) => [href(file), version]));
const STAGED = new Map([/*@BB_STAGED_FILES@*/].map(([file, version]) => [href(file), version]));
// Where a cache keeps its build's versions of the files above: no file of the site has this name.
const VERSIONS_KEY = href('./bb-cache-versions.json');
const TYPES = { png: 'image/png', webp: 'image/webp', ogg: 'audio/ogg' };

// Downloads of staged files on their way, by address: each settles once the file is cached.
const inflight = new Map();

/// The versions each older build's cache holds its files at: [{ cache, versions }].
async function olderCaches() {
  const older = [];
  for (const name of await caches.keys()) {
    if (!name.startsWith('ballotbrawl-') || name === CACHE) continue;
    const cache = await caches.open(name);
    const table = await cache.match(VERSIONS_KEY);
    if (!table) continue; // a build before per-file versions: nothing can be trusted to match
    try {
      older.push({ cache, versions: new Map(Object.entries(await table.json())) });
    } catch (err) {
      // A table that does not read: that cache gives nothing.
    }
  }
  return older;
}

/// Copies every file of this build found at the same version in an older cache; gives the
/// addresses of the files it copied.
async function takeOver(cache, wanted) {
  const taken = new Set();
  const older = await olderCaches();
  if (!older.length) return taken;
  for (const [url, version] of wanted) {
    for (const old of older) {
      if (old.versions.get(url) !== version) continue;
      const hit = await old.cache.match(url);
      if (!hit) continue;
      await cache.put(url, hit);
      taken.add(url);
      break;
    }
  }
  return taken;
}

async function install() {
  const cache = await caches.open(CACHE);
  const versions = Object.fromEntries([...FILES, ...STAGED]);
  await cache.put(VERSIONS_KEY, new Response(JSON.stringify(versions), { headers: { 'Content-Type': 'application/json' } }));
  const taken = await takeOver(cache, new Map([...FILES, ...STAGED]));
  await cache.addAll([...FILES.keys()].filter((url) => !taken.has(url)));
}

self.addEventListener('install', (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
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

/// This build's cache, or null once a newer build's worker has deleted it (this worker still
/// answers the pages it ran until they reload): opening it then would make an empty one anew.
async function ownCache() {
  return (await caches.has(CACHE)) ? caches.open(CACHE) : null;
}

async function answer(request) {
  const cache = await ownCache();
  if (!cache) return fetch(request);
  const url = new URL(request.url);
  url.search = '';
  // The page is kept once, as the site's address; its own name is the same page.
  if (url.pathname.endsWith('/index.html')) url.pathname = url.pathname.slice(0, -'index.html'.length);
  const hit = url.href !== VERSIONS_KEY && (await cache.match(url.href));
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
  const cache = await ownCache();
  if (!cache) return { left: STAGED.size, fetched: 0 };
  for (const { url, bytes } of given) {
    const address = href(url);
    if (!STAGED.has(address) || (await cache.match(address))) continue;
    const type = TYPES[address.split('.').pop()] || 'application/octet-stream';
    await cache.put(address, new Response(bytes, { headers: { 'Content-Type': type } }));
  }
  if (!filling) {
    filling = (async () => {
      let left = 0;
      let fetched = 0;
      for (const url of STAGED.keys()) {
        if (await cache.match(url)) continue;
        try {
          await download(cache, url);
          fetched++;
        } catch (err) {
          // Offline or a server fault: the page fetches the file when a scene needs it, and
          // the next visit's fill tries again.
          left++;
        }
      }
      return { left, fetched };
    })().finally(() => { filling = null; });
  }
  return filling;
}

// The page asks for the fill; the answer says how many files could not be kept and how many
// the fill downloaded.
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'fill') return;
  event.waitUntil(fill(event.data.files || []).then(({ left, fetched }) => {
    if (event.source) event.source.postMessage({ type: 'filled', left, fetched, version: VERSION });
  }));
});
