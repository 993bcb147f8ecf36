// The game's files that are not in the first package: every picture and clip the menu does not
// show stays on the site as assets/<path> until a scene asks for it (engine/platform/web/
// WebAssetFetcher.cpp). They are downloaded a few at a time, the ones a scene waits for before
// those asked for ahead, each once, and written into /assets of the game's file system only
// when they have arrived whole (the size the asset manifest gives). A download that fails says
// so on the page with "Try again"; the game keeps waiting meanwhile, so a retry that gets
// through lets the scene load. While a scene waits longer than a moment and the game shows no
// bar of its own, a thin strip along the top of the page shows the download's progress.
//
// The service worker (sw.js) keeps these files for offline play: the page asks it to fill its
// cache only once the menu is up, and hands it the files the page fetched before the worker
// ran the page, so no file is downloaded by both.
'use strict';

window.bbFetcher = (function () {
  // Downloads at a time: enough to keep a connection busy with the small files of a fight,
  // few enough to leave the browser's other requests (and the worker's) a connection.
  const width = 4;
  // How long a scene waits before the page's own strip shows, if the game shows no bar.
  const stripAfterMs = 400;
  const failedText = 'Some of the game\'s files could not be downloaded. Check the connection and try again.';

  const $ = (id) => document.getElementById(id);
  let manifest = null;
  let missing = null;
  const entries = new Map();
  const queue = { now: [], ahead: [] };
  let running = 0;
  let runningNow = 0;
  let gameRuns = false;
  // Files fetched while no service worker ran the page: the worker is handed their bytes.
  const handOver = [];
  // Every download started, in order (the browser tests read it).
  const started = [];

  function readManifest() {
    if (manifest) return manifest;
    try {
      manifest = JSON.parse(new TextDecoder().decode(FS.readFile('/assets/asset-manifest.json')));
    } catch (err) {
      console.warn('assets: no manifest (' + err + '); every file counts as present');
      manifest = {};
    }
    return manifest;
  }
  const sizeOf = (path) => {
    const m = readManifest();
    const entry = (m.pictures && m.pictures[path]) || (m.clips && m.clips[path]);
    return entry ? entry.bytes : 0;
  };

  /// The pictures and clips of the manifest that are not in the file system, a name a line.
  function missingAssets() {
    if (!missing) {
      const m = readManifest();
      missing = new Set();
      for (const path of [...Object.keys(m.pictures || {}), ...Object.keys(m.clips || {})]) {
        if (!FS.analyzePath('/assets/' + path).exists) missing.add(path);
      }
    }
    return [...missing].join('\n');
  }

  function lines(text) {
    return text.split('\n').filter((line) => line);
  }

  function fetchAssets(text, urgent) {
    if (!missing) missingAssets();
    for (const path of lines(text)) {
      if (!missing.has(path)) continue;
      let e = entries.get(path);
      if (!e) {
        e = { path, size: sizeOf(path), done: 0, state: 'queued', urgent };
        entries.set(path, e);
        (urgent ? queue.now : queue.ahead).push(e);
      } else if (urgent && !e.urgent) {
        // Asked for ahead, now wanted: to the front, or again if the early try failed.
        e.urgent = true;
        if (e.state === 'queued') queue.ahead.splice(queue.ahead.indexOf(e), 1);
        if (e.state === 'queued' || e.state === 'failed') {
          e.state = 'queued';
          queue.now.push(e);
        }
        if (e.state === 'loading') runningNow++;
      }
      if (urgent) wait.add(e);
    }
    pump();
  }

  function pump() {
    while (running < width) {
      let e = queue.now.shift();
      // Files asked for ahead go only while nothing a scene waits for is on its way, and
      // only once the game runs: the game is set up behind "Tap to play", and what its first
      // scene asks for ahead must not add to the download before the menu takes a tap.
      if (!e && runningNow === 0 && gameRuns) e = queue.ahead.shift();
      if (!e) break;
      load(e);
    }
    wait.changed();
  }

  async function load(e) {
    running++;
    const urgent = e.urgent;
    if (urgent) runningNow++;
    e.state = 'loading';
    e.done = 0;
    started.push({ path: e.path, urgent });
    const controlled = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
    try {
      const response = await fetch('assets/' + encodeURI(e.path));
      if (!response.ok) throw new Error('HTTP ' + response.status);
      const reader = response.body.getReader();
      const chunks = [];
      let got = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        got += value.length;
        e.done = Math.min(got, e.size);
      }
      // A short answer is a broken one: the file would fail to decode later, far from here.
      if (got !== e.size) throw new Error(got + ' bytes of ' + e.size);
      const bytes = new Uint8Array(got);
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      const file = '/assets/' + e.path;
      FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
      FS.writeFile(file, bytes);
      e.state = 'here';
      e.done = e.size;
      missing.delete(e.path);
      if (!controlled) handOver.push(e.path);
      Module.ccall('bb_asset_arrived', null, ['string'], [e.path]);
    } catch (err) {
      console.warn('assets: ' + e.path + ' could not be downloaded: ' + (err && err.message ? err.message : err));
      e.state = 'failed';
      e.done = 0;
      if (e.urgent) showFailed();
    } finally {
      running--;
      // A file asked for ahead that a scene came to want while it loaded counted as urgent
      // from then on.
      if (urgent || e.urgent) runningNow--;
      pump();
    }
  }

  function assetProgress(text) {
    let done = 0;
    let total = 0;
    let failed = false;
    for (const path of lines(text)) {
      const size = sizeOf(path);
      total += size;
      const e = entries.get(path);
      if (!missing || !missing.has(path)) done += size;
      else if (e) {
        done += e.done;
        failed = failed || e.state === 'failed';
      }
    }
    return { done, total, failed };
  }

  // ---- a failed download: a notice, and "Try again" for every file that failed ----
  function showFailed() {
    window.bbNotices.push(failedText);
    $('fetch-failed-text').textContent = failedText;
    $('fetch-failed').hidden = false;
  }
  function retry() {
    $('fetch-failed').hidden = true;
    for (const e of entries.values()) {
      if (e.state !== 'failed') continue;
      e.state = 'queued';
      (e.urgent ? queue.now : queue.ahead).push(e);
    }
    pump();
  }

  // ---- what a waiting scene shows: the game's own bar, or else the page's strip ----
  // The game reports each frame whether a scene waits, how far its files are and whether a bar
  // of its own showed that; a game that reports nothing is taken to wait while a file it asked
  // for urgently is on its way.
  const wait = {
    files: new Set(),
    since: 0,
    reported: null,
    add(e) {
      if (!this.files.size) this.since = performance.now();
      this.files.add(e);
    },
    prune() {
      for (const e of this.files) if (e.state === 'here') this.files.delete(e);
    },
    /// One look a frame while anything waits, never more.
    schedule() {
      if (this.ticking) return;
      this.ticking = true;
      requestAnimationFrame(() => this.tick());
    },
    changed() {
      this.prune();
      if (this.files.size) this.schedule();
    },
    fraction() {
      let done = 0;
      let total = 0;
      for (const e of this.files) {
        done += e.done;
        total += e.size;
      }
      return total ? done / total : 0;
    },
    tick() {
      this.ticking = false;
      this.prune();
      const r = this.reported;
      const waiting = r ? r.waiting : this.files.size > 0;
      const since = r ? r.since : this.since;
      const strip = waiting && !(r && r.shown) && performance.now() - since > stripAfterMs;
      $('fetch-strip').hidden = !strip;
      if (strip) $('fetch-strip-bar').style.width = Math.round(100 * (r ? r.fraction : this.fraction())) + '%';
      if (waiting || this.files.size) this.schedule();
    },
  };
  /// From the game, each frame: a scene waits for its files (fraction done), and whether the
  /// game's own bar showed it.
  function sceneWait(waiting, fraction, shown) {
    const r = wait.reported || { since: 0 };
    if (waiting && !r.waiting) r.since = performance.now();
    r.waiting = waiting;
    r.fraction = fraction;
    // The bar may flicker off for a frame between scenes; once shown it counts for the wait.
    r.shown = waiting && (shown || (r.shown && r.waiting));
    wait.reported = r;
    if (waiting) wait.schedule();
  }

  // ---- the service worker: registered once the menu is up, then handed what the page has ----
  let workerAsked = false;
  function sceneStarted(scene, register) {
    if (!gameRuns) {
      gameRuns = true;
      pump();
    }
    if (workerAsked || scene === 'IntroVideo' || !scene) return;
    workerAsked = true;
    register();
  }
  /// Asks the worker running the page to keep every file for offline play, handing it the
  /// bytes of the files the page downloaded itself.
  function fillWorker(worker) {
    const files = [];
    const buffers = [];
    for (const path of handOver.splice(0)) {
      try {
        const bytes = FS.readFile('/assets/' + path);
        files.push({ url: 'assets/' + encodeURI(path), bytes });
        buffers.push(bytes.buffer);
      } catch (err) {
        // Gone from the file system: the worker fetches it itself.
      }
    }
    worker.postMessage({ type: 'fill', files }, buffers);
  }

  const element = (id, parent, tag = 'div') => {
    const el = document.createElement(tag);
    el.id = id;
    parent.appendChild(el);
    return el;
  };
  function addElements() {
    const strip = element('fetch-strip', document.body);
    strip.hidden = true;
    element('fetch-strip-bar', strip);
    const failed = element('fetch-failed', document.body);
    failed.hidden = true;
    element('fetch-failed-text', failed, 'span');
    failed.appendChild(document.createTextNode(' '));
    const button = element('fetch-retry', failed, 'button');
    button.type = 'button';
    button.textContent = 'Try again';
    button.addEventListener('click', retry);
  }
  if (document.body) addElements();
  else addEventListener('DOMContentLoaded', addElements);

  return {
    missingAssets, fetchAssets, assetProgress, sceneWait, sceneStarted, fillWorker,
    started: () => started.slice(),
    // Files a scene asked for urgently that have not arrived.
    waiting: () => [...entries.values()].filter((e) => e.urgent && e.state !== 'here').map((e) => e.path),
    // How the downloads stand: running, queued, and the files by state (for bug reports).
    state: () => ({ running, runningNow, now: queue.now.length, ahead: queue.ahead.length, files: [...entries.values()].reduce((m, e) => { m[e.state] = (m[e.state] || 0) + 1; return m; }, {}) }),
  };
})();
