// The page around the game: loading and its progress bar, the "tap to play" screen, the canvas
// scaled to the screen, the film, sound and full screen on the first gesture, the saved store
// in IndexedDB, vibration and outside addresses. The game reaches this file through
// Module.bbWeb (engine/platform/web/WebServices.cpp).
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const params = new URLSearchParams(location.search);
  const dataDir = '/data';

  // ---- the canvas fills the safe area at 16:9, black bars on the longer side ----
  function fitCanvas() {
    const stage = $('stage');
    const style = getComputedStyle(stage);
    const w = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const h = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const scale = Math.min(w / 16, h / 9);
    canvas.style.width = Math.floor(scale * 16) + 'px';
    canvas.style.height = Math.floor(scale * 9) + 'px';
  }
  addEventListener('resize', fitCanvas);
  addEventListener('orientationchange', fitCanvas);
  fitCanvas();

  // ---- no scroll, zoom, long-press menu or double-tap over the game ----
  const stop = (e) => e.preventDefault();
  document.addEventListener('contextmenu', stop);
  document.addEventListener('dblclick', stop);
  document.addEventListener('gesturestart', stop);
  document.addEventListener('touchmove', (e) => { if (e.touches.length > 1 || e.target !== canvas) e.preventDefault(); }, { passive: false });
  document.addEventListener('selectstart', stop);

  // ---- messages ----
  function fail(text) {
    $('start').hidden = true;
    $('failure-text').textContent = text;
    $('failure').hidden = false;
  }
  $('retry').addEventListener('click', () => location.reload());
  let noticeTimer = 0;
  // Every notice shown, in order, for bug reports and the browser tests.
  window.bbNotices = [];
  function notice(text, retry, seconds = 6) {
    window.bbNotices.push(text);
    $('notice-text').textContent = text;
    $('notice-retry').hidden = !retry;
    $('notice-retry').onclick = retry || null;
    $('notice').hidden = false;
    clearTimeout(noticeTimer);
    if (!retry) noticeTimer = setTimeout(() => { $('notice').hidden = true; }, seconds * 1000);
  }
  // A download that fails before the game starts shows up as an uncaught error (the asset
  // package) or an unhandled rejection (the game's code).
  const loadFailed = (why) => {
    if (!started) fail('The game could not be loaded. Check the connection and try again.');
    console.error(why);
  };
  addEventListener('error', (e) => loadFailed(e.message || e));
  addEventListener('unhandledrejection', (e) => loadFailed(e.reason));

  // ---- sound: browsers start it only after a gesture, and a touchstart does not count ----
  function resumeSound() {
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
    addEventListener(type, resumeSound, true);
  }

  // ---- the store: a folder in IndexedDB, copied back after every commit ----
  // Without IndexedDB (private mode, storage blocked or switched off) the game runs on memory
  // and says so once, as it starts. A copy that fails (storage full) keeps a notice with
  // "Try again" up until a copy gets through; the game keeps running on what it has.
  const store = { mounted: false, memory: false, working: false, again: false, failed: false, copies: 0, copyMs: 0, lastCopyMs: 0 };
  const memoryText = 'Progress cannot be saved on this device (private mode or storage switched off); it lasts until this page closes.';
  const failedText = 'Progress could not be saved (is the storage full?); it is kept until this page closes.';
  // An IndexedDB that stops answering: a copy not done after copyTimeoutMs counts as failed,
  // and one that does not answer the first open leaves the game on memory after openTimeoutMs.
  const copyTimeoutMs = 20000;
  const openTimeoutMs = 5000;

  function copyFailed(err) {
    console.warn('store: ' + err);
    if (!store.failed) {
      store.failed = true;
      notice(failedText, syncStore);
    }
  }
  // The copy writes the same records as the file-system library (IDBFS) does, path to
  // { timestamp, mode, contents }, so that its read at the start finds them. It writes them
  // itself because the library reads back every record of IndexedDB before each copy, one turn
  // of the event loop per record with the game's frames in between: a few hundred milliseconds
  // a copy, during which a closing tab loses the set. Here what IndexedDB holds is remembered
  // (path to modification time), and a copy is one transaction: all of it or none.
  // A file's time has a resolution of a millisecond: one changed in the millisecond a copy was
  // taken may look unchanged to the next, so it is copied again (takenAt).
  const copier = { db: null, saved: new Map(), takenAt: 0 };
  function folderEntries() {
    const found = new Map();
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const stat = FS.stat(path);
        found.set(path, stat);
        if (FS.isDir(stat.mode)) walk(path);
      }
    };
    walk(dataDir);
    return found;
  }
  function copyFolder(done) {
    const takenAt = Date.now();
    const local = folderEntries();
    const changed = [...local.keys()].sort().filter((path) => {
      const time = local.get(path).mtime.getTime();
      return copier.saved.get(path) !== time || time >= copier.takenAt;
    });
    const gone = [...copier.saved.keys()].filter((path) => !local.has(path)).sort().reverse();
    if (!changed.length && !gone.length) {
      done(null);
      return;
    }
    let tx = null;
    try {
      tx = copier.db.transaction('FILE_DATA', 'readwrite');
      const files = tx.objectStore('FILE_DATA');
      for (const path of changed) {
        const stat = local.get(path);
        const record = { timestamp: stat.mtime, mode: stat.mode };
        if (FS.isFile(stat.mode)) record.contents = FS.readFile(path);
        files.put(record, path);
      }
      for (const path of gone) files.delete(path);
    } catch (err) {
      // Nothing of a copy that failed half way goes in.
      try { if (tx) tx.abort(); } catch (e) { /* already over */ }
      done(err);
      return;
    }
    tx.oncomplete = () => {
      for (const path of changed) copier.saved.set(path, local.get(path).mtime.getTime());
      for (const path of gone) copier.saved.delete(path);
      copier.takenAt = takenAt;
      done(null);
    };
    tx.onabort = () => done(tx.error || 'the copy to IndexedDB was aborted');
  }
  function syncStore() {
    if (!store.mounted) return;
    if (store.working) { store.again = true; return; }
    store.working = true;
    const began = performance.now();
    let finished = false;
    const finish = (err) => {
      if (finished) return;
      finished = true;
      clearTimeout(watchdog);
      store.working = false;
      store.copies++;
      store.lastCopyMs = performance.now() - began;
      store.copyMs += store.lastCopyMs;
      if (err) copyFailed(err);
      else if (store.failed) { store.failed = false; $('notice').hidden = true; }
      if (store.again) { store.again = false; syncStore(); }
    };
    const watchdog = setTimeout(() => finish('the copy to IndexedDB did not finish'), copyTimeoutMs);
    try {
      copyFolder(finish);
    } catch (err) {
      finish(err);
    }
  }
  let syncQueued = false;
  function queueSync() {
    // Called from inside SQLite's commit: the copy starts once the commit has returned.
    if (syncQueued) return;
    syncQueued = true;
    setTimeout(() => { syncQueued = false; syncStore(); }, 0);
  }
  // True when every commit so far has reached IndexedDB (tests wait for it before a reload).
  window.bbStoreIdle = () => !store.working && !syncQueued && !store.again;
  // How many copies ran and how long they took, in milliseconds (for the measurements).
  window.bbStoreCopies = () => ({ copies: store.copies, totalMs: store.copyMs, lastMs: store.lastCopyMs });

  function runOnMemory(why) {
    console.warn('store: ' + why + '; progress lasts until this page closes');
    store.memory = true;
  }
  // Some browsers refuse IndexedDB by throwing at the mere mention of it.
  function indexedDBOrNull() {
    try {
      return typeof indexedDB === 'undefined' ? null : indexedDB;
    } catch (err) {
      return null;
    }
  }
  // Opens the folder's database once to see that IndexedDB answers at all. A browser may
  // refuse it by throwing, by an error event or by never answering; the file-system library
  // copes only with the first, and would hold the start for ever on the last.
  function probeIndexedDB(idb, done) {
    let answered = false;
    const answer = (ok, why) => {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      done(ok, why);
    };
    const timer = setTimeout(() => answer(false, 'IndexedDB does not answer'), openTimeoutMs);
    try {
      const request = idb.open(dataDir);
      request.onsuccess = () => { request.result.close(); answer(true); };
      request.onerror = (e) => { e.preventDefault(); answer(false, request.error || 'IndexedDB refused'); };
    } catch (err) {
      answer(false, err);
    }
  }
  function mountStore() {
    FS.mkdir(dataDir);
    const idb = params.has('nostore') ? null : indexedDBOrNull();
    if (!idb) {
      runOnMemory('no IndexedDB');
      return;
    }
    addRunDependency('store');
    probeIndexedDB(idb, (ok, why) => {
      if (!ok) {
        runOnMemory(why);
        removeRunDependency('store');
        return;
      }
      try {
        FS.mount(IDBFS, {}, dataDir);
      } catch (err) {
        runOnMemory(err);
        removeRunDependency('store');
        return;
      }
      FS.syncfs(true, (err) => {
        if (err) {
          startOnMemory(err);
          return;
        }
        // The folder now holds what IndexedDB holds, with the same times; copies from here
        // on go through a connection of their own.
        for (const [path, stat] of folderEntries()) copier.saved.set(path, stat.mtime.getTime());
        copier.takenAt = Date.now();
        const request = idb.open(dataDir);
        request.onsuccess = () => {
          copier.db = request.result;
          // Another tab's newer build may need the database for an upgrade: let it go, and
          // copies fail (and say so) from then on.
          copier.db.onversionchange = () => copier.db.close();
          store.mounted = true;
          removeRunDependency('store');
        };
        request.onerror = (e) => {
          e.preventDefault();
          startOnMemory(request.error);
        };
      });
    });
  }
  addEventListener('pagehide', syncStore);
  document.addEventListener('visibilitychange', () => { if (document.hidden) syncStore(); });

  // ---- the film: the page's own player over the canvas, skipped by a tap ----
  const film = $('film');
  let filmOn = false;
  function endFilm() {
    if (!filmOn) return;
    filmOn = false;
    film.pause();
    film.hidden = true;
    film.removeAttribute('src');
    film.load();
    canvas.focus();
  }
  film.addEventListener('ended', endFilm);
  film.addEventListener('error', () => { console.warn('film: cannot play'); endFilm(); });
  film.addEventListener('pointerup', endFilm);
  function playFilm(file) {
    filmOn = true;
    film.src = 'assets/' + file;
    film.hidden = false;
    film.muted = false;
    film.play().catch(() => {
      // Without a gesture yet, a browser may allow the film only without sound.
      film.muted = true;
      film.play().catch(endFilm);
    });
    return true;
  }

  // ---- start: loading, then one tap that brings full screen, sound and the game ----
  // The game's main() runs as soon as the code and the first package are in: it opens the
  // store, reads the assets and loads the first scene behind "Tap to play", while the player
  // reaches for the button. Its frames wait for the tap (Module.bbWeb.waitingForTap), which
  // the film and the sound need.
  let started = false;
  function progress(done, total) {
    $('progress-bar').style.width = (total ? Math.round((100 * done) / total) : 0) + '%';
  }
  function ready() {
    progress(1, 1);
    try {
      Module.callMain(gameArguments());
    } catch (e) {
      if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
    }
    $('status').textContent = '';
    $('play').hidden = false;
    window.bbReady = true;
  }
  function enterFullScreen() {
    const el = document.documentElement;
    const req = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!req || document.fullscreenElement) return;
    Promise.resolve(req.call(el, { navigationUI: 'hide' }))
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
  }
  function gameArguments() {
    const args = ['--assets', '/assets', '--data-dir', dataDir];
    if (params.get('autoplay') === '1') args.push('--autoplay');
    if (params.get('scene')) args.push('--scene', params.get('scene'));
    if (params.get('seed')) args.push('--seed', params.get('seed'));
    return args;
  }
  $('play').addEventListener('click', () => {
    if (started) return;
    started = true;
    enterFullScreen();
    $('start').hidden = true;
    canvas.focus();
    if (store.memory) notice(memoryText, null, 10);
    resumeSound();
  });
  // Later taps keep the game full screen after the player left it.
  canvas.addEventListener('pointerup', enterFullScreen);

  window.Module = {
    canvas,
    bbWeb: {
      vibrate: (ms) => { if (navigator.vibrate) navigator.vibrate(ms); },
      openUrl: (url) => { window.open(url, '_blank', 'noopener'); },
      playFilm,
      filmPlaying: () => filmOn,
      waitingForTap: () => !started,
      syncStore: queueSync,
      missingAssets: bbFetcher.missingAssets,
      fetchAssets: bbFetcher.fetchAssets,
      assetProgress: bbFetcher.assetProgress,
      sceneWait: bbFetcher.sceneWait,
      sceneStarted: (scene) => bbFetcher.sceneStarted(scene, registerWorker),
    },
    preRun: [mountStore],
    onRuntimeInitialized: ready,
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress(+m[1], +m[2]);
      if (text) $('status').textContent = text.replace(/\s*\(.*\)$/, '') ;
    },
    monitorRunDependencies: () => {},
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => fail('The game stopped: ' + what + '. Try again.'),
  };

  // A JSON picture of the running game (scene, objects, stored keys) for bug reports and tests.
  window.bbDump = () => {
    const text = Module.ccall('bb_dump', 'string', [], []);
    return text ? JSON.parse(text) : null;
  };

  // Where a shown UI object is on the game's 1280x720 screen, or null.
  window.bbLocate = (target) => {
    const text = Module.ccall('bb_locate', 'string', ['string'], [target]);
    if (!text) return null;
    const [x, y, hx, hy] = text.split(' ').map(Number);
    return { x, y, hx, hy };
  };

  // The service worker keeps the game for offline play. It is registered once the menu is up
  // (the page's fetcher says when), so that filling its cache never slows the first download;
  // each worker that takes over the page is handed the files the page fetched itself.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || params.has('nosw')) return;
    const fill = () => { if (navigator.serviceWorker.controller) bbFetcher.fillWorker(navigator.serviceWorker.controller); };
    navigator.serviceWorker.addEventListener('controllerchange', fill);
    // The worker's answer once its cache holds the game (the offline test waits for it).
    navigator.serviceWorker.addEventListener('message', (e) => { if (e.data && e.data.type === 'filled') window.bbWorkerFilled = e.data; });
    fill();
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('service worker: ' + e));
  }
})();
