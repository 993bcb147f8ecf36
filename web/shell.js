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
  // The copying library reports neither a copy whose transaction is aborted (a full quota
  // aborts it) nor an IndexedDB that never answers: past these times the step counts as failed.
  const copyTimeoutMs = 20000;
  const openTimeoutMs = 5000;

  function copyFailed(err) {
    console.warn('store: ' + err);
    if (!store.failed) {
      store.failed = true;
      notice(failedText, syncStore);
    }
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
      FS.syncfs(false, finish);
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
  // refuse it by throwing, by an error event or by never answering; the copying library copes
  // only with the first, and would hold the start for ever on the last.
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
          // A folder read only in part must not stand for the saved one: the game starts on
          // an empty folder in memory, and what IndexedDB holds is left as it was.
          try { FS.unmount(dataDir); } catch (e) { /* still the plain folder */ }
          runOnMemory(err);
        } else {
          store.mounted = true;
        }
        removeRunDependency('store');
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
  let started = false;
  function progress(done, total) {
    $('progress-bar').style.width = (total ? Math.round((100 * done) / total) : 0) + '%';
  }
  function ready() {
    progress(1, 1);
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
    try {
      Module.callMain(gameArguments());
    } catch (e) {
      if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
    }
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
      syncStore: queueSync,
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

  if ('serviceWorker' in navigator && !params.has('nosw')) {
    addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch((e) => console.warn('service worker: ' + e)));
  }
})();
