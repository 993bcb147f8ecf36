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
  function notice(text, retry) {
    $('notice-text').textContent = text;
    $('notice-retry').hidden = !retry;
    $('notice-retry').onclick = retry || null;
    $('notice').hidden = false;
    clearTimeout(noticeTimer);
    if (!retry) noticeTimer = setTimeout(() => { $('notice').hidden = true; }, 6000);
  }
  addEventListener('error', (e) => {
    if (!started) fail('The game could not be loaded. Check the connection and try again.');
    console.error(e.message || e);
  });

  // ---- sound: browsers start it only after a gesture, and a touchstart does not count ----
  function resumeSound() {
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
    addEventListener(type, resumeSound, true);
  }

  // ---- the store: a folder in IndexedDB, copied back after every commit ----
  const store = { mounted: false, working: false, again: false, failed: false, told: false };
  function storeFailed(err) {
    console.warn('store: ' + err);
    store.failed = true;
    if (!store.told) {
      store.told = true;
      notice('Progress cannot be saved on this device (private mode or storage full); it lasts until this page closes.', syncStore);
    }
  }
  function syncStore() {
    if (!store.mounted) return;
    if (store.working) { store.again = true; return; }
    store.working = true;
    FS.syncfs(false, (err) => {
      store.working = false;
      if (err) storeFailed(err);
      else if (store.failed) { store.failed = false; store.told = false; $('notice').hidden = true; }
      if (store.again) { store.again = false; syncStore(); }
    });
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
  function mountStore() {
    FS.mkdir(dataDir);
    if (typeof indexedDB === 'undefined' || params.has('nostore')) {
      storeFailed('no IndexedDB');
      return;
    }
    try {
      FS.mount(IDBFS, {}, dataDir);
    } catch (err) {
      storeFailed(err);
      return;
    }
    addRunDependency('store');
    FS.syncfs(true, (err) => {
      if (err) storeFailed(err);
      else store.mounted = true;
      removeRunDependency('store');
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
