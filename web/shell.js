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

  // ---- the canvas fills the safe area from 16:9 to 21:9, black bars beyond ----
  // shell.css lays the canvas out; a browser without container units gets the same box here.
  // The game reads the box every frame and draws its screen in that shape.
  const narrowest = 16 / 9, widest = 21 / 9;
  function fitCanvas() {
    const stage = $('stage');
    const style = getComputedStyle(stage);
    const w = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const h = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const shape = Math.min(widest, Math.max(narrowest, w / h));
    canvas.style.width = Math.floor(Math.min(w, h * shape)) + 'px';
    canvas.style.height = Math.floor(Math.min(h, w / shape)) + 'px';
  }
  if (!(window.CSS && CSS.supports('container-type', 'size'))) {
    addEventListener('resize', fitCanvas);
    addEventListener('orientationchange', fitCanvas);
    fitCanvas();
  }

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
  window.bbSceneTimes = [];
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

  // ---- the store: the saved folder in IndexedDB, one tab writing it ----
  // The game's store lives in /data, a folder in memory, read from IndexedDB before the game
  // starts. Every commit of the store's database asks for a copy: the page compares each file
  // with what IndexedDB holds, in pages of storePageSize bytes, and adds one record with the
  // pages that changed (a few kilobytes) in one transaction, which a worker of its own adds
  // (web/store-writer.js: the page's thread would hear IndexedDB's answers only between the
  // game's frames). The records are a log under
  // rising numbers: every storeBaseEvery records one holds every file whole (a base), and the
  // records before the base before it are deleted. Each file in a record carries the size and
  // a checksum of the whole file after it, so a record that does not add up is never read as
  // the store: the start stops at the last record that does, says so in one log line, and the
  // next copy writes a base.
  //
  // One tab writes at a time: the one holding the Web Lock storeLockName. A tab that finds it
  // taken says the game is open elsewhere and offers "Play here", which asks the holder (over
  // a BroadcastChannel) to copy what it has and stop; the lock passes only once it has, and the
  // new tab reads the store after that. A record is added under the number after the last one
  // this tab knows of, with add(), which fails when that number is taken: a tab whose copy
  // would be older than what IndexedDB holds (another tab saved meanwhile, a browser without
  // Web Locks) writes nothing and says it was taken over.
  //
  // Without IndexedDB (private mode, storage blocked or switched off) the game runs on memory
  // and says so once, as it starts. A copy that fails (storage full) keeps a notice with
  // "Try again" up until a copy gets through; the game keeps running on what it has.
  const store = { mounted: false, memory: false, working: false, again: false, failed: false, stopped: false, commits: 0, copies: 0, copyMs: 0, lastCopyMs: 0, lastWorkMs: 0, lastSavedMs: 0, lastBytes: 0, uncopiedSince: 0 };
  const memoryText = 'Progress cannot be saved on this device (private mode or storage switched off); it lasts until this page closes.';
  const failedText = 'Progress could not be saved (is the storage full?); it is kept until this page closes.';
  const elsewhereText = 'The game is open in another tab or window.';
  const takenText = 'The game was opened in another tab or window, which keeps the progress now.';
  // An IndexedDB that stops answering: a copy not done after copyTimeoutMs counts as failed,
  // and one that does not answer the first open leaves the game on memory after openTimeoutMs.
  // A tab that does not hand the store over within handOverTimeoutMs of "Play here" (frozen
  // in the background) has it taken: it writes nothing older than IndexedDB holds all the same.
  const copyTimeoutMs = 20000;
  const openTimeoutMs = 5000;
  const handOverTimeoutMs = 5000;
  // A reload can find the lock still held by the page it replaces for a moment.
  const reloadLockWaitMs = 300;
  const storeDbName = 'ballotbrawl-store';
  const storeLockName = 'ballotbrawl-store';
  const storePageSize = 4096;
  const storeBaseEvery = 64;
  // Where earlier builds kept the store: the file system library's records, one per file.
  const oldStoreDbName = dataDir;
  const playHereFlag = 'bb-play-here';
  const copier = { db: null, saved: new Map(), key: 0, sinceBase: 0, needBase: true, lastBase: 0, lock: null, channel: null };

  // FNV-1a over the bytes: cheap, and enough to tell a whole file from a torn one.
  function checksum(bytes) {
    let h = 0x811c9dc5;
    for (let i = 0; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 0x01000193);
    return h >>> 0;
  }
  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }
  // The files of /data and below, path to contents.
  function folderFiles() {
    const found = new Map();
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) walk(path);
        else if (FS.isFile(stat.mode)) found.set(path, FS.readFile(path));
      }
    };
    walk(dataDir);
    return found;
  }
  // One record: what changed since `saved` (every page of every file for a base), or null.
  function recordOf(local, saved, base) {
    const files = {};
    let bytes = 0;
    for (const [path, now] of local) {
      const was = base ? null : saved.get(path);
      if (was && sameBytes(was, now)) continue;
      const pages = {};
      for (let i = 0, at = 0; at < now.length; i++, at += storePageSize) {
        const page = now.subarray(at, at + storePageSize);
        if (was && sameBytes(page, was.subarray(at, at + storePageSize))) continue;
        pages[i] = page.slice();
        bytes += page.length;
      }
      files[path] = { size: now.length, sum: checksum(now), pages };
    }
    if (!base) for (const path of saved.keys()) if (!local.has(path)) files[path] = { gone: true };
    return Object.keys(files).length ? { base, files, bytes } : null;
  }
  // The files after `record`, or null when it does not add up (torn, partial or not ours).
  function applyRecord(files, record) {
    try {
      const out = record.base ? new Map() : new Map(files);
      for (const [path, f] of Object.entries(record.files)) {
        if (f.gone) { out.delete(path); continue; }
        if (!Number.isInteger(f.size) || f.size < 0) return null;
        const bytes = new Uint8Array(f.size);
        const was = out.get(path);
        if (was) bytes.set(was.subarray(0, f.size));
        for (const [i, page] of Object.entries(f.pages)) {
          const at = Number(i) * storePageSize;
          if (!(page instanceof Uint8Array) || at + page.length > f.size) return null;
          bytes.set(page, at);
        }
        if (checksum(bytes) !== f.sum) return null;
        out.set(path, bytes);
      }
      return out;
    } catch (err) {
      return null;
    }
  }
  // The store from the log's records (in key order): from the newest base that reads, every
  // record that adds up. Gives { files, key (of the last record read), base (its key), sinceBase
  // (records read after it), torn }.
  function replay(keys, records) {
    for (let b = records.length - 1; b >= 0; b--) {
      if (!records[b] || !records[b].base) continue;
      let files = new Map();
      let good = -1;
      for (let i = b; i < records.length; i++) {
        const next = applyRecord(files, records[i]);
        if (!next) break;
        files = next;
        good = i;
      }
      if (good >= 0) return { files, key: keys[good], base: keys[b], sinceBase: good - b, torn: good !== records.length - 1 };
    }
    return { files: new Map(), key: 0, base: 0, sinceBase: 0, torn: records.length > 0 };
  }

  function copyFailed(err) {
    console.warn('store: ' + err);
    if (!store.failed) {
      store.failed = true;
      notice(failedText, syncStore);
    }
  }
  // ---- the writer: adds a record to IndexedDB, from a worker of its own where it can ----
  // The page's main thread hears IndexedDB's answers only between the game's frames, a frame or
  // two late on a slow phone; the worker (web/store-writer.js) commits and hears at once. Should
  // the worker not run (no workers, its script not there) the page writes itself, as before.
  const writer = { worker: null, pending: new Map(), next: 1, fault: null };
  const clock = () => performance.timeOrigin + performance.now();
  function startWriter() {
    if (typeof Worker === 'undefined') return;
    try {
      writer.worker = new Worker('store-writer.js');
    } catch (err) {
      console.warn('store: no writer worker (' + err + '); the page writes itself');
      return;
    }
    writer.worker.onmessage = (e) => {
      const job = writer.pending.get(e.data.id);
      if (!job) return;
      writer.pending.delete(e.data.id);
      // The worker could not open the store: the page writes this record and the rest itself.
      if (e.data.closed) { stopWriter(e.data.error); writeOnPage(job); return; }
      job.done(e.data.error ? { error: e.data.error, taken: e.data.taken } : { at: e.data.at });
    };
    writer.worker.onerror = (e) => {
      if (e.preventDefault) e.preventDefault();
      stopWriter(e.message || 'its script failed');
    };
  }
  function stopWriter(why) {
    if (!writer.worker) return;
    console.warn('store: the writer worker stopped (' + why + '); the page writes itself');
    writer.worker.terminate();
    writer.worker = null;
    const jobs = [...writer.pending.values()];
    writer.pending.clear();
    for (const job of jobs) writeOnPage(job);
  }
  // The same transaction as the worker's, on the page's own connection.
  function writeOnPage(job) {
    let tx = null;
    try {
      tx = copier.db.transaction('commits', 'readwrite', { durability: 'strict' });
      const log = tx.objectStore('commits');
      if (writer.fault === 'throw') throw new DOMException('the quota is full', 'QuotaExceededError');
      log.add(job.record, job.key);
      if (job.below) log.delete(IDBKeyRange.upperBound(job.below, true));
      if (writer.fault === 'abort') tx.abort();
      // Sent for committing now, not once the page's task is over.
      else if (tx.commit) tx.commit();
    } catch (err) {
      try { if (tx) tx.abort(); } catch (e) { /* already over */ }
      job.done({ error: err });
      return;
    }
    tx.oncomplete = () => job.done({ at: clock() });
    tx.onabort = () => job.done({ error: tx.error || 'the copy to IndexedDB was aborted', taken: !!(tx.error && tx.error.name === 'ConstraintError') });
  }
  /// Adds `record` under `key` (and, for a base, deletes the records under `below`) in one
  /// transaction; `done({ at })` once committed, or `done({ error, taken })`.
  function writeRecord(record, key, below, done) {
    const job = { record, key, below, done };
    if (!writer.worker) { writeOnPage(job); return; }
    const id = writer.next++;
    writer.pending.set(id, job);
    // Copied over, not moved (a few kilobytes): should the worker stop, the page writes the
    // same record itself.
    writer.worker.postMessage({ type: 'write', name: storeDbName, id, record, key, below });
  }
  // For the browser tests: makes every write fail as a full quota does ('throw' | 'abort'), or
  // succeed again (null).
  window.bbStoreFault = (fault) => {
    writer.fault = fault;
    if (writer.worker) writer.worker.postMessage({ type: 'fault', fault });
  };

  function copyChanges(done) {
    // The first commit this copy takes in (on the clock the writer answers on).
    const committedAt = store.uncopiedSince || clock();
    store.uncopiedSince = 0;
    const local = folderFiles();
    const base = copier.needBase || copier.sinceBase >= storeBaseEvery;
    const record = recordOf(local, copier.saved, base);
    if (!record) {
      done(null);
      return;
    }
    const key = copier.key + 1;
    // The base before this one stays, should this one ever not read.
    const below = base && copier.lastBase ? copier.lastBase : 0;
    const bytes = record.bytes;
    writeRecord(record, key, below, (answer) => {
      if (answer.taken) {
        takenOver('a newer copy is in IndexedDB');
        done(null);
        return;
      }
      if (answer.error) {
        done(answer.error);
        return;
      }
      copier.saved = local;
      copier.key = key;
      store.lastBytes = bytes;
      store.lastSavedMs = answer.at - committedAt;
      if (base) {
        copier.lastBase = key;
        copier.sinceBase = 0;
        copier.needBase = false;
      } else {
        copier.sinceBase++;
      }
      done(null);
    });
  }
  let idleWaiters = [];
  function syncStore() {
    if (!store.mounted || store.stopped) return;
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
      if (store.again && !store.stopped) { store.again = false; syncStore(); return; }
      store.again = false;
      const waiters = idleWaiters;
      idleWaiters = [];
      for (const w of waiters) w();
    };
    const watchdog = setTimeout(() => finish('the copy to IndexedDB did not finish'), copyTimeoutMs);
    try {
      copyChanges(finish);
    } catch (err) {
      finish(err);
    }
    store.lastWorkMs = performance.now() - began;
  }
  // Copies what is left and calls `then` once no copy is on its way.
  function flushStore(then) {
    syncQueued = false;
    syncStore();
    if (store.working) idleWaiters.push(then);
    else then();
  }
  let syncQueued = false;
  function queueSync() {
    // Called from inside SQLite's commit: the copy starts as soon as the game's frame has
    // returned, the commit with it, before the browser runs anything else.
    store.commits++;
    if (!store.uncopiedSince) store.uncopiedSince = clock();
    if (syncQueued) return;
    syncQueued = true;
    queueMicrotask(() => { if (syncQueued) { syncQueued = false; syncStore(); } });
  }
  // True when every commit so far has reached IndexedDB (tests wait for it before a reload).
  window.bbStoreIdle = () => !store.working && !syncQueued && !store.again;
  // How many commits asked for a copy, how many copies ran and how long they took (ms: until
  // IndexedDB's answer reached the page, and the page's own work of the last one, its diff and
  // its request), how long the last one took from the game's commit to IndexedDB's (savedMs),
  // whether a worker writes, and the last one's bytes (for the measurements and the tests).
  window.bbStoreCopies = () => ({
    commits: store.commits, copies: store.copies, totalMs: store.copyMs, lastMs: store.lastCopyMs, lastWorkMs: store.lastWorkMs,
    lastSavedMs: store.lastSavedMs, worker: !!writer.worker, lastBytes: store.lastBytes,
  });

  // ---- one tab writes: the lock, "Play here", the hand-over ----
  let storePanel = null;
  function showStorePanel(text, button, action) {
    if (!storePanel) {
      storePanel = document.createElement('div');
      storePanel.id = 'elsewhere';
      storePanel.className = 'panel';
      storePanel.innerHTML = '<h1>Ballot Brawl</h1><p id="elsewhere-text"></p><button id="play-here" type="button"></button>';
      document.body.appendChild(storePanel);
    }
    $('elsewhere-text').textContent = text;
    $('play-here').textContent = button;
    $('play-here').hidden = !action;
    $('play-here').onclick = action;
    storePanel.hidden = false;
  }
  // This tab no longer writes the store: another tab has it, or saved past this one.
  function takenOver(why) {
    if (store.stopped) return;
    store.stopped = true;
    console.warn('store: ' + why + '; this tab saves nothing from now on');
    if (copier.lock) { copier.lock(); copier.lock = null; }
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext) sdl.audioContext.suspend();
    showStorePanel(takenText, 'Play here', () => {
      // The game here runs on an old copy: the page starts again and asks for the store.
      sessionStorage.setItem(playHereFlag, '1');
      location.reload();
    });
  }
  function openChannel() {
    if (typeof BroadcastChannel === 'undefined') return null;
    const channel = new BroadcastChannel(storeLockName);
    channel.onmessage = (e) => {
      if (!e.data || e.data.type !== 'take' || !copier.lock || store.stopped) return;
      // Everything committed here goes to IndexedDB first; the lock goes with the last copy.
      flushStore(() => takenOver('the game was opened in another tab'));
    };
    return channel;
  }
  // Calls `then` once this tab may write the store (at once where Web Locks are missing).
  function becomeWriter(then) {
    const locks = navigator.locks;
    copier.channel = openChannel();
    if (!locks || !locks.request) {
      console.warn('store: no Web Locks; a second tab is stopped only when it saves');
      then();
      return;
    }
    let writer = false;
    const held = (lock) => {
      // Only one grant starts the game: a lock taken after a wait (see below) leaves the
      // request that waited for it queued.
      if (!lock || writer) return null;
      writer = true;
      if (storePanel) storePanel.hidden = true;
      return new Promise((release) => {
        copier.lock = release;
        then();
      });
    };
    const lost = (err) => { if (err && err.name === 'AbortError') takenOver('the store was taken by another tab'); };
    const playHere = () => {
      showStorePanel(elsewhereText, 'Play here', null);
      $('elsewhere-text').textContent = 'Taking the game over from the other tab…';
      if (copier.channel) copier.channel.postMessage({ type: 'take' });
      let granted = false;
      const wait = (lock) => { granted = true; return held(lock); };
      locks.request(storeLockName, wait).catch(lost);
      // A tab frozen in the background never answers: its lock is taken after a while.
      setTimeout(() => {
        if (!granted) locks.request(storeLockName, { steal: true }, wait).catch(lost);
      }, handOverTimeoutMs);
    };
    const asked = sessionStorage.getItem(playHereFlag);
    sessionStorage.removeItem(playHereFlag);
    const tryLock = (again) => locks.request(storeLockName, { ifAvailable: true }, (lock) => {
      if (lock) return held(lock);
      if (asked) playHere();
      // A reload may come before the page it replaces has let the lock go: one more try.
      else if (again) setTimeout(() => tryLock(false), reloadLockWaitMs);
      else showStorePanel(elsewhereText, 'Play here', playHere);
      return null;
    }).catch(lost);
    tryLock(true);
  }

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
  // Opens the store's database. A browser may refuse it by throwing, by an error event or by
  // never answering: `done(db)` or `done(null, why)` comes once either way.
  function openStoreDb(idb, done) {
    let answered = false;
    const answer = (db, why) => {
      if (answered) { if (db) db.close(); return; }
      answered = true;
      clearTimeout(timer);
      done(db, why);
    };
    const timer = setTimeout(() => answer(null, 'IndexedDB does not answer'), openTimeoutMs);
    try {
      const request = idb.open(storeDbName, 1);
      request.onupgradeneeded = () => request.result.createObjectStore('commits');
      request.onsuccess = () => answer(request.result);
      request.onerror = (e) => { if (e.preventDefault) e.preventDefault(); answer(null, request.error || 'IndexedDB refused'); };
    } catch (err) {
      answer(null, err);
    }
  }
  // The files of the store as the page kept them before (one record per file), or none.
  function readOldStore(idb, done) {
    let request;
    try {
      request = idb.open(oldStoreDbName);
    } catch (err) {
      done(new Map());
      return;
    }
    request.onerror = (e) => { if (e.preventDefault) e.preventDefault(); done(new Map()); };
    request.onsuccess = () => {
      const db = request.result;
      const files = new Map();
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        // Opening it made an empty one: nothing was ever saved the old way.
        db.close();
        try { idb.deleteDatabase(oldStoreDbName); } catch (err) { /* it stays empty */ }
        done(files);
        return;
      }
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { db.close(); done(files); return; }
        if (typeof c.key === 'string' && c.key.startsWith(dataDir + '/') && c.value && c.value.contents) {
          files.set(c.key, new Uint8Array(c.value.contents));
        }
        c.continue();
      };
      cursor.onerror = () => { db.close(); done(files); };
    };
  }
  function writeFolder(files) {
    for (const [path, bytes] of files) {
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
    }
  }
  // Reads the log into /data (or the old store's files the first time); then the game starts.
  function readStore(idb, db, started) {
    const tx = db.transaction('commits');
    const log = tx.objectStore('commits');
    const keys = log.getAllKeys();
    const records = log.getAll();
    tx.oncomplete = () => {
      const read = replay(keys.result, records.result);
      copier.key = keys.result.length ? keys.result[keys.result.length - 1] : 0;
      copier.lastBase = read.base;
      copier.sinceBase = read.sinceBase;
      if (read.torn) {
        console.warn('store: the saved copy after record ' + read.key + ' is incomplete; the game starts from the last whole one');
      }
      const go = (files) => {
        writeFolder(files);
        copier.saved = files;
        // A log that did not read to its end, or an old store, is written again whole.
        copier.needBase = read.torn || !keys.result.length;
        started();
      };
      if (keys.result.length) go(read.files);
      else readOldStore(idb, go);
    };
    tx.onabort = () => started(tx.error || 'the store could not be read');
  }
  function mountStore() {
    FS.mkdir(dataDir);
    const idb = params.has('nostore') ? null : indexedDBOrNull();
    if (!idb) {
      runOnMemory('no IndexedDB');
      return;
    }
    addRunDependency('store');
    const onMemory = (why) => {
      runOnMemory(why);
      removeRunDependency('store');
    };
    openStoreDb(idb, (db, why) => {
      if (!db) {
        onMemory(why);
        return;
      }
      copier.db = db;
      startWriter();
      // Another tab's newer build may need the database for an upgrade: let it go, and
      // copies fail (and say so) from then on.
      db.onversionchange = () => db.close();
      // The store is read only once this tab may write it, so it is never older than what
      // the tab before left in IndexedDB.
      becomeWriter(() => {
        try {
          readStore(idb, db, (err) => {
            if (err) {
              onMemory(err);
              return;
            }
            store.mounted = true;
            removeRunDependency('store');
          });
        } catch (err) {
          onMemory(err);
        }
      });
    });
  }
  addEventListener('pagehide', () => flushStore(() => {}));
  document.addEventListener('visibilitychange', () => { if (document.hidden) flushStore(() => {}); });

  // ---- the film: the page's own player over the canvas, skipped by a tap ----
  // The element fetches only the film's first bytes until it plays and then streams it in
  // ranges; a skip drops its source, which also stops the download.
  const film = $('film');
  const filmHint = $('film-hint');
  if (!matchMedia('(pointer: coarse)').matches) filmHint.textContent = 'Click to skip';
  let filmOn = false;
  function endFilm() {
    if (!filmOn) return;
    filmOn = false;
    film.pause();
    film.hidden = true;
    filmHint.hidden = true;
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
    filmHint.hidden = false;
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
  // the film and the sound need. The set-up runs in steps, each a task of its own (the page's
  // list of the files still to fetch, then the game's own steps), so no one task holds the
  // page for long; "Tap to play" shows once the game's frames are handed to the page.
  let started = false;
  // The bar counts every byte the start waits for: the game's script, its code and its first
  // package, whose sizes the build writes in here (scripts/web-finish-site.sh). The downloads
  // fill it to downloadShare; it is full only once the game is set up and "Tap to play" shows,
  // as compiling the code and the game's set-up still take a moment after the last byte.
  const startBytes = { js: Number('@BB_JS_BYTES@') || 0, wasm: Number('@BB_WASM_BYTES@') || 0, data: Number('@BB_DATA_BYTES@') || 0 };
  const startLoaded = { js: 0, wasm: 0, data: 0 };
  const downloadShare = 0.9;
  function bar(fraction) {
    $('progress-bar').style.width = Math.round(100 * Math.min(1, Math.max(0, fraction))) + '%';
  }
  function startProgress() {
    let done = 0;
    let total = 0;
    for (const part of Object.keys(startBytes)) {
      done += Math.min(startLoaded[part], startBytes[part]);
      total += startBytes[part];
    }
    if (total) bar(downloadShare * (done / total));
  }
  // The package's download reports "(loaded/total)": its share, whatever bytes the browser counts.
  function packageProgress(loaded, total) {
    if (!startBytes.data) startBytes.data = total;
    startLoaded.data = total ? (startBytes.data * loaded) / total : 0;
    startProgress();
  }
  // The game's code, fetched here rather than by the game's script so that the bar counts its
  // bytes as they arrive; it is still compiled while it streams in.
  function instantiateWasm(imports, receive) {
    startLoaded.js = startBytes.js; // the script that asks for the code has arrived
    startProgress();
    fetch('ballotbrawl.wasm', { credentials: 'same-origin' })
      .then((response) => {
        if (!response.ok) throw new Error('the game code: HTTP ' + response.status);
        const reader = response.body.getReader();
        const counted = new ReadableStream({
          async pull(controller) {
            const { done, value } = await reader.read();
            if (done) {
              controller.close();
              return;
            }
            startLoaded.wasm += value.length;
            startProgress();
            controller.enqueue(value);
          },
          cancel: (why) => reader.cancel(why),
        });
        const code = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
        return WebAssembly.instantiateStreaming
          ? WebAssembly.instantiateStreaming(code, imports)
          : code.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      })
      .then((result) => receive(result.instance, result.module))
      .catch(loadFailed);
    return {}; // the exports come later, through `receive`
  }
  function ready() {
    $('status').textContent = 'Starting…';
    setTimeout(() => {
      bbFetcher.missingAssets();
      setTimeout(() => {
        try {
          Module.callMain(gameArguments());
        } catch (e) {
          if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
        }
      });
    });
  }
  function gameSetUp() {
    bar(1);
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
  // ---- a replay shared as a link: its bytes in the address's fragment, which no server sees ----
  const linkFile = '/link.bbreplay';
  // No replay file is over 4 MiB: a longer fragment is read no further, and the game refuses
  // the little it is given as damaged, with the reason on the screen.
  const maxLinkText = Math.ceil((4 * 1048576 * 4) / 3) + 4;
  function linkedReplay() {
    const m = /^#replay=(.*)$/.exec(location.hash);
    if (!m) return null;
    const text = m[1];
    if (text.length > maxLinkText || !/^[A-Za-z0-9_-]*$/.test(text)) return new Uint8Array(0);
    try {
      const b64 = text.replace(/-/g, '+').replace(/_/g, '/');
      const bin = atob(b64 + '='.repeat((4 - (b64.length % 4)) % 4));
      const bytes = new Uint8Array(bin.length);
      for (let i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
      return bytes;
    } catch (err) {
      return new Uint8Array(0);
    }
  }
  function base64url(bytes) {
    let bin = '';
    for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(bin).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  // The link goes to the clipboard and into the address bar, where the browser's own share
  // takes it; the browser tests read it back from window.bbSharedLink.
  function shareReplay(bytes) {
    const link = location.origin + location.pathname + location.search + '#replay=' + base64url(bytes);
    window.bbSharedLink = link;
    try { history.replaceState(null, '', link); } catch (err) { /* the address stays */ }
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(link).catch(() => {});
    return 1;
  }
  // A link opened in a page that already runs plays once the page starts again.
  addEventListener('hashchange', () => { if (/^#replay=/.test(location.hash)) location.reload(); });

  function gameArguments() {
    const args = ['--assets', '/assets', '--data-dir', dataDir];
    const linked = linkedReplay();
    if (linked) {
      FS.writeFile(linkFile, linked);
      args.push('--replay', linkFile);
      window.bbLinkOpenedAt = performance.now();
    }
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

  // ---- "Tap to play" and the film by keys or a game pad ----
  // Until the game runs, and while the film holds it, the page answers keys and pads itself,
  // so a player with a keyboard or a pad in hand never needs the screen; the two prompts then
  // name the key or the button. What the page takes never reaches the game: a key is stopped
  // before SDL's listener sees it, and a pad acts when its button is let go, so the game's
  // first look at the pad finds it at rest. A pad's press is no gesture to the browser: full
  // screen and sound then wait for the first key or touch.
  const devicePrompts = {
    keys: ['Press Enter to play', 'Press Enter to skip'],
    pad: ['Press A to play', 'Press A to skip'],
  };
  function speakOf(device) {
    [$('play').textContent, filmHint.textContent] = devicePrompts[device];
  }
  const pageHoldsInput = () => (!started && window.bbReady === true) || filmOn;
  function goOn() {
    if (!started) $('play').click();
    else endFilm();
  }
  const swallowedKeys = new Set();
  addEventListener('keydown', (e) => {
    if (!pageHoldsInput()) return;
    e.stopImmediatePropagation();
    e.preventDefault();
    swallowedKeys.add(e.code);
    speakOf('keys');
    if (!e.repeat && (e.key === 'Enter' || e.key === ' ' || e.key === 'Escape')) goOn();
  }, true);
  addEventListener('keyup', (e) => {
    if (!swallowedKeys.delete(e.code)) return;
    e.stopImmediatePropagation();
    e.preventDefault();
  }, true);
  // A, B and Start of the browser's standard pad layout.
  const padGoOn = [0, 1, 9];
  let padWasHeld = false;
  let watchingPads = false;
  function watchPads() {
    watchingPads = pageHoldsInput() || !started;
    if (!watchingPads) return;
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()).filter(Boolean) : [];
    const held = pads.some((p) => padGoOn.some((b) => p.buttons[b] && p.buttons[b].pressed));
    if (held) speakOf('pad');
    if (padWasHeld && !held && pageHoldsInput()) {
      resumeSound();
      goOn();
    }
    padWasHeld = held;
    requestAnimationFrame(watchPads);
  }
  const watchPadsAgain = () => { if (!watchingPads) watchPads(); };
  addEventListener('gamepadconnected', () => { if (pageHoldsInput()) speakOf('pad'); watchPadsAgain(); });
  film.addEventListener('play', watchPadsAgain);
  watchPads();

  window.Module = {
    canvas,
    bbWeb: {
      vibrate: (ms) => { if (navigator.vibrate) navigator.vibrate(ms); },
      openUrl: (url) => { window.open(url, '_blank', 'noopener'); },
      playFilm,
      gameSetUp,
      startFailed: () => fail('The game could not be started. Try again.'),
      filmPlaying: () => filmOn,
      waitingForTap: () => !started,
      syncStore: queueSync,
      missingAssets: bbFetcher.missingAssets,
      fetchAssets: bbFetcher.fetchAssets,
      assetProgress: bbFetcher.assetProgress,
      sceneWait: bbFetcher.sceneWait,
      sceneStarted: (scene) => {
        // When each scene first ran, for the figures (a link's replay: its fight's first frame).
        window.bbSceneTimes.push({ scene, at: performance.now() });
        bbFetcher.sceneStarted(scene, registerWorker);
      },
      shareReplay,
      notice: (text) => notice(text, null, 12),
    },
    preRun: [mountStore],
    onRuntimeInitialized: ready,
    instantiateWasm,
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) packageProgress(+m[1], +m[2]);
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

  // Where a shown UI object is on the game's screen (the canvas's pixels), or null.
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
