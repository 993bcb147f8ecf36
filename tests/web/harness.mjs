// What every browser test file shares: the local server, headless Chromium with a phone held
// sideways, the game read back through the page's bbDump() and bbLocate(), real touches, and a
// runner that prints one line per test and "N passed, N failed".
//
// Every wait is on the game's own state or the page's, never a fixed sleep that happens to be
// long enough: the tests run in CI on two cores with software GL, where a scene load or a
// download can take many times as long as on a desk. The timeouts are generous for that reason;
// they only decide how long a broken build takes to fail.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');
export const landscape = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const portrait = { width: 390, height: 844 };

/// The site folder named on the command line, or the default build's.
export function siteFromArguments() {
  return path.resolve(process.argv[2] || path.join(repo, 'build/web/site'));
}

// ---- the server ----
/// Serves `site` on a free port of 127.0.0.1; resolves to { server, url }.
export function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(repo, 'scripts/web-serve.py'), site, '--port', '0', '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
}

/// A folder that serves as `site` does, through links to its files, so a test can change one
/// file (a new build's service worker) without touching the build. Removed by the caller.
export function linkedCopy(site) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'bb-site-'));
  const link = (from, to) => {
    for (const name of fs.readdirSync(from)) {
      const source = path.join(from, name);
      if (fs.statSync(source).isDirectory()) {
        fs.mkdirSync(path.join(to, name));
        link(source, path.join(to, name));
      } else {
        fs.symlinkSync(source, path.join(to, name));
      }
    }
  };
  link(site, copy);
  return copy;
}

// ---- what the page tells about the game ----
export const dump = (page) => page.evaluate(() => (window.bbDump ? window.bbDump() : null));
export const stored = (d, key) => { const e = d && d.store.find((s) => s.key === key); return e ? e.value : undefined; };
export const object = (d, p) => d.objects.find((o) => o.path === p);
export const field = (d, p, type, name) => {
  const o = object(d, p);
  const c = o && o.components.find((k) => k.type === type);
  return c ? c.fields[name] : undefined;
};

/// Polls the game's dump until `test` holds; gives that dump.
export async function until(page, what, test, timeout = 60000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await dump(page);
    if (last && test(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error('timed out waiting for ' + what + (last ? ' (scene ' + last.scene + ')' : ''));
}
export const scene = (page, name, timeout) => until(page, 'scene ' + name, (d) => d.scene === name, timeout);

/// Waits until the running scene has drawn a few frames, so its buttons take a touch.
export async function settled(page) {
  const first = await until(page, 'a running scene', () => true);
  return until(page, 'frames of ' + first.scene, (d) => d.scene !== first.scene || d.frame >= first.frame + 5);
}

// ---- touches where a finger would land ----
/// Where a shown UI object is on the page: the game's screen (the canvas's pixels) is scaled
/// into the canvas's box.
export async function spot(page, target) {
  const at = await page.evaluate((t) => {
    const p = window.bbLocate(t);
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return p && { x: r.left + (p.x * r.width) / c.width, y: r.top + (p.y * r.height) / c.height, hx: (p.hx * r.width) / c.width };
  }, target);
  if (!at) throw new Error(target + ' is not shown');
  return at;
}
/// The page rectangle a shown UI object covers: { left, right, top, bottom } in CSS pixels.
export async function spotBox(page, target) {
  const box = await page.evaluate((t) => {
    const p = window.bbLocate(t);
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    if (!p) return null;
    const { x, y, hx, hy } = p;
    const sx = r.width / c.width, sy = r.height / c.height;
    return { left: r.left + (x - hx) * sx, right: r.left + (x + hx) * sx, top: r.top + (y - hy) * sy, bottom: r.top + (y + hy) * sy };
  }, target);
  if (!box) throw new Error(target + ' is not shown');
  return box;
}
export const isShown = (page, target) => page.evaluate((t) => !!window.bbLocate(t), target);
export async function tap(page, target) {
  const at = await spot(page, target);
  await page.touchscreen.tap(at.x, at.y);
}

/// Taps a button that leads to another scene and waits for it. The tap is repeated only while
/// the scene it was made in is still running after a long wait (a tap can be lost while a
/// scene starts, as on a phone); a second tap never lands in the next scene by accident.
export async function go(page, target, name) {
  const from = (await settled(page)).scene;
  for (let attempt = 0; ; attempt++) {
    await tap(page, target);
    const end = Date.now() + 15000;
    let d;
    do {
      await page.waitForTimeout(100);
      d = await dump(page);
    } while (d && d.scene === from && Date.now() < end);
    if (d && d.scene === name) return d;
    if (!d || d.scene !== from || attempt === 2) {
      throw new Error('after tapping ' + target + ' the scene is ' + (d && d.scene) + ', not ' + name);
    }
  }
}

/// Taps `target` until `what` is shown (a panel the tap opens), at most three times.
export async function open(page, target, what) {
  await settled(page);
  for (let attempt = 0; attempt < 3; attempt++) {
    await tap(page, target);
    const end = Date.now() + 10000;
    while (Date.now() < end) {
      if (await isShown(page, what)) return;
      await page.waitForTimeout(100);
    }
  }
  throw new Error('tapping ' + target + ' does not show ' + what);
}

// A finger held down (and moved), through CDP touch events as a phone sends them.
// One CDP session per page: the browser keeps the fingers down per session.
const sessions = new WeakMap();
export async function touch(page, type, x, y, id = 1) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  await sessions.get(page).send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id }] });
}

// ---- from a fresh page to the main menu ----
/// Waits for the "tap to play" button (the download done) and taps it.
export async function tapToPlay(page) {
  await page.waitForFunction(() => window.bbReady === true, null, { timeout: 120000 });
  const box = await page.locator('#play').boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// Where the game opens after the film: the main menu, or the intro screen once a campaign is
// under way.
const openingScenes = ['FirstScene', 'IntroScene'];

/// After tap to play: skips the film with a tap once it shows and waits for the opening scene.
/// The film may also end by itself on a slow machine before the test sees it.
export async function skipFilm(page) {
  const end = Date.now() + 120000;
  for (;;) {
    if (await page.locator('#film:not([hidden])').count()) {
      // The top left corner, where the menu has no button: if the film ends by itself just
      // now, the tap reaches the menu and must press nothing.
      await page.touchscreen.tap(100, 30);
      break;
    }
    const d = await dump(page);
    if (d && openingScenes.includes(d.scene)) break;
    if (Date.now() > end) throw new Error('neither the film nor the menu came (scene ' + (d && d.scene) + ')');
    await page.waitForTimeout(100);
  }
  return until(page, 'the menu', (d) => openingScenes.includes(d.scene), 120000);
}

/// A fresh navigation to `url`, through tap to play and the film, to the opening scene.
export async function openGame(page, url) {
  await page.goto(url);
  await tapToPlay(page);
  return skipFilm(page);
}

/// The same after a reload of the page.
export async function reopenGame(page) {
  await page.reload();
  await tapToPlay(page);
  return skipFilm(page);
}

/// From the menu of a page opened with `autoplay=1`: a campaign started by taps to its first
/// fight (the lesson and the fight played by the bot).
export async function startFirstFight(page) {
  await open(page, 'CampaignButton', 'DemocraticButton');
  await go(page, 'DemocraticButton', 'ChooseCampaignFighter');
  await settled(page);
  await tap(page, 'CandidateButton9');
  await go(page, 'PlayButton', 'ArcadeScene');
  await settled(page);
  await tap(page, 'FirstScreen');
  await go(page, 'PlayButton', 'GameScene');
}

/// The same, and the fight to its end panel; gives that dump. A slow machine plays it at its
/// real length (minutes); only below 10 frames a second does game time fall behind.
export async function playFirstFight(page) {
  await startFirstFight(page);
  return until(page, 'the end panel', (d) => object(d, '/Overlay/GameOverArcade').shown, 600000);
}

/// Waits until every commit so far has been copied to IndexedDB.
export const storeSettled = (page) => page.waitForFunction(() => window.bbStoreIdle(), null, { timeout: 30000 });

/// The saved store as IndexedDB holds it, read from the page (a page of the site where the
/// game does not run, or one where it does): the log's keys and records in order.
export const savedLog = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('ballotbrawl-store');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('commits')) { db.close(); resolve({ keys: [], records: [] }); return; }
    const log = db.transaction('commits').objectStore('commits');
    const keys = log.getAllKeys();
    const records = log.getAll();
    records.onsuccess = () => { db.close(); resolve({ keys: keys.result, records: records.result }); };
  };
}));

/// One file's size in the saved store (from its newest base on), or -1 when it has none.
export async function savedSize(page, file) {
  const { records } = await savedLog(page);
  let from = records.length - 1;
  while (from > 0 && !records[from].base) from--;
  let size = -1;
  for (const r of records.slice(Math.max(from, 0))) {
    const f = r.files[file];
    if (f) size = f.gone ? -1 : f.size;
  }
  return size;
}

/// The checksum each saved file carries (FNV-1a over its bytes), for tests that write records.
export const checksumSource = `(bytes) => {
  let h = 0x811c9dc5;
  for (let i = 0; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 0x01000193);
  return h >>> 0;
}`;

/// Adds `record` to the saved store's log after its last one, from a page where the game does
/// not run. `make(sum)` runs in the page and builds the record; `sum` is the checksum above.
export const addSaved = (page, make) => page.evaluate(([makeSource, sumSource]) => new Promise((resolve, reject) => {
  const sum = eval(sumSource);
  const record = eval(makeSource)(sum);
  const open = indexedDB.open('ballotbrawl-store');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const tx = open.result.transaction('commits', 'readwrite');
    const log = tx.objectStore('commits');
    const last = log.openCursor(null, 'prev');
    last.onsuccess = () => log.add(record, (last.result ? last.result.key : 0) + 1);
    tx.oncomplete = () => { open.result.close(); resolve(); };
    tx.onerror = () => reject(tx.error);
  };
}), [String(make), checksumSource]);

// ---- the runner ----
/// Debian's Chromium, headless (BB_CHROMIUM names another). Sound waits for a gesture as on a
/// phone.
export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.BB_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
  });
}

/// A browser of its own with a profile kept in the folder `profile`, so one started again on
/// it finds what the first one saved: a context as `landscape` makes.
export function launchProfile(profile) {
  return chromium.launchPersistentContext(profile, {
    ...landscape, executablePath: process.env.BB_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'],
  });
}

/// Kills the browser started on `profile` at once, as a phone kills a browser: no page event,
/// no shutdown (every process with the profile folder on its command line, and only those).
export function killBrowser(profile) {
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    let line = '';
    try { line = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch (e) { continue; }
    if (line.includes(profile)) {
      try { process.kill(Number(pid), 'SIGKILL'); } catch (e) { /* gone already */ }
    }
  }
}

/// Collects what goes wrong on a page that no step looks at: page errors, failed requests,
/// error responses. `allowed` lists parts of the URLs and error messages a test expects.
export function watch(page, problems, allowed = []) {
  const expected = (text) => allowed.some((a) => text.includes(a));
  page.on('pageerror', (e) => { if (!expected(e.message)) problems.push('page error: ' + e.message); });
  page.on('requestfailed', (r) => {
    // A reload drops the downloads still running for the page it leaves; that is no fault.
    const reason = (r.failure() || {}).errorText;
    if (reason !== 'net::ERR_ABORTED' && !expected(r.url())) problems.push('failed request: ' + r.url() + ' ' + reason);
  });
  page.on('response', (r) => { if (r.status() >= 400 && !expected(r.url())) problems.push('HTTP ' + r.status() + ': ' + r.url()); });
}

/// Runs `tests` ({ name, body }) one after another and prints "N passed, N failed"; exits
/// with 1 on a failure. Each body gets { browser, context, page, root, url, site, problems }:
/// `context` is shared by the file's tests unless a test asks for `fresh` (its own, clean
/// storage), `url` is the site's address without the service worker.
export async function runTests(tests, { site = siteFromArguments() } = {}) {
  const { server, url: root } = await serve(site);
  const browser = await launchBrowser();
  const shared = await browser.newContext(landscape);
  let passed = 0;
  let failed = 0;
  // BB_E2E_ONLY=word runs only the tests whose names hold the word (while working on one).
  const only = process.env.BB_E2E_ONLY;
  for (const t of tests.filter((x) => !only || x.name.includes(only))) {
    const context = t.fresh ? await browser.newContext(landscape) : shared;
    const page = await context.newPage();
    const problems = [];
    watch(page, problems, t.allowed);
    const started = Date.now();
    try {
      await t.body({ browser, context, page, root, url: root + '?nosw=1', site, problems });
      if (problems.length) throw new Error(problems.join('\n'));
      passed++;
      console.log(`ok   ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${t.name}\n     ${String(e.message || e).split('\n').join('\n     ')}`);
      const shot = path.join(site, '..', 'e2e-failure-' + path.basename(process.argv[1], '.test.mjs') + '-' + (passed + failed) + '.png');
      await page.screenshot({ path: shot }).catch(() => {});
    }
    await page.close().catch(() => {});
    if (t.fresh) await context.close().catch(() => {});
  }
  await browser.close();
  server.kill();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

/// Declares tests in the order they are written; `runTests(tests)` runs them.
export function suite() {
  const tests = [];
  const test = (name, body, options = {}) => tests.push({ name, body, ...options });
  return { tests, test };
}
