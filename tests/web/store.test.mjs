// The saved store across tabs and kills: one tab writes it, a second one says the game is open
// elsewhere and takes it over with "Play here" only once the first has saved; a tab whose copy
// is older than what IndexedDB holds writes nothing; a record that does not add up is never
// read as the store; a browser killed right after a win keeps it.
//
//   node store.test.mjs SITE_DIR      (prints "N passed, N failed"; exit code 1 on a failure)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  addSaved, dump, go, isShown, killBrowser, launchProfile, openGame, reopenGame, runTests, savedLog, settled, skipFilm, storeSettled,
  startFirstFight, stored, suite, tap, tapToPlay, until, watch,
} from './harness.mjs';

const { tests, test } = suite();

/// Flips a switch of the settings screen and waits until the game has stored it; gives the
/// stored value. The copy to IndexedDB is not waited for.
async function flip(page, target, key) {
  // A tab behind another one is hidden and draws no frames: a player looks at the one used.
  await page.bringToFront();
  await go(page, 'SettingsButton', 'Settings');
  await settled(page);
  const before = stored(await dump(page), key);
  await tap(page, target);
  const d = await until(page, key + ' stored', (x) => stored(x, key) !== before);
  return stored(d, key);
}
const panelText = (page) => page.locator('#elsewhere:not([hidden]) #elsewhere-text').textContent({ timeout: 60000 });
async function tapPlayHere(page) {
  await page.bringToFront();
  const box = await page.locator('#elsewhere:not([hidden]) #play-here:not([hidden])').boundingBox({ timeout: 60000 });
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

test('a second tab waits with "Play here", which takes the store over once the first has saved, and back again', async ({ context, page, url }) => {
  await openGame(page, url);
  const second = await context.newPage();
  const problems = [];
  watch(second, problems);
  try {
    await second.goto(url);
    if (!(await panelText(second)).includes('open in another tab')) throw new Error('the second tab does not say the game is open elsewhere');
    if (await second.evaluate(() => window.bbReady === true)) throw new Error('the second tab started a game beside the first');
    // A set in the first tab, not yet waited for: the hand-over must copy it before it lets go.
    const want = await flip(page, 'SoundSwitch', 'SoundOFFON');
    await tapPlayHere(second);
    await tapToPlay(second);
    const d = await skipFilm(second);
    if (stored(d, 'SoundOFFON') !== want) throw new Error('the tab that took over reads SoundOFFON ' + stored(d, 'SoundOFFON') + ', not ' + want);
    if (!(await panelText(page)).includes('opened in another tab')) throw new Error('the first tab does not say it was taken over');
    const copies = (p) => p.evaluate(() => window.bbStoreCopies().copies);
    const firstCopies = await copies(page);

    // The second tab saves; the first one, taken over, writes nothing more.
    const back = await flip(second, 'SoundSwitch', 'SoundOFFON');
    await storeSettled(second);
    if ((await copies(page)) !== firstCopies) throw new Error('the tab taken over still copies');

    // "Play here" in the first tab starts it again on what the second one saved.
    await tapPlayHere(page);
    await tapToPlay(page);
    const again = await skipFilm(page);
    if (stored(again, 'SoundOFFON') !== back) throw new Error('back in the first tab SoundOFFON is ' + stored(again, 'SoundOFFON') + ', not ' + back);
    await panelText(second);
    if (back === 'OFF') {
      await flip(page, 'SoundSwitch', 'SoundOFFON');
      await storeSettled(page);
    }
    if (problems.length) throw new Error(problems.join('\n'));
  } finally {
    await second.close();
  }
}, { fresh: true });

test('a tab that never answers "Play here" (frozen in the background) has the store taken, and says so once it runs', async ({ context, page, url }) => {
  // This tab hears no other tab: as one frozen in the background would not.
  await page.addInitScript(() => { window.BroadcastChannel = undefined; });
  await openGame(page, url);
  const want = await flip(page, 'SoundSwitch', 'SoundOFFON');
  await storeSettled(page);
  const second = await context.newPage();
  try {
    await second.goto(url);
    await tapPlayHere(second);
    await tapToPlay(second);
    const d = await skipFilm(second);
    if (stored(d, 'SoundOFFON') !== want) throw new Error('the tab that took the store reads SoundOFFON ' + stored(d, 'SoundOFFON'));
    if (!(await panelText(page)).includes('opened in another tab')) throw new Error('the tab whose store was taken does not say so');
  } finally {
    await second.close();
  }
}, { fresh: true });

test('without Web Locks, an older tab that saves writes nothing over the newer copy and says it was taken over', async ({ context, page, url }) => {
  await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
  // The older tab waits at the menu while the newer one saves.
  await openGame(page, url);
  const newer = await context.newPage();
  await openGame(newer, url);
  const sound = await flip(newer, 'SoundSwitch', 'SoundOFFON');
  await storeSettled(newer);
  // The older tab's memory still has the sound as it was: a copy of its whole store would
  // erase the newer set. Its first commit from here on stops it, and entering the settings
  // may already be one; if not, the switch is.
  await page.bringToFront();
  const stopped = page.locator('#elsewhere:not([hidden])');
  await tap(page, 'SettingsButton');
  const end = Date.now() + 60000;
  let tapped = false;
  while (!(await stopped.count())) {
    const d = await dump(page);
    if (!tapped && d.scene === 'Settings' && (await isShown(page, 'LeftHandedSwitch'))) {
      await settled(page);
      if (await stopped.count()) break;
      await tap(page, 'LeftHandedSwitch');
      tapped = true;
    }
    if (Date.now() > end) throw new Error('the older tab saved on without being stopped (scene ' + d.scene + ')');
    await page.waitForTimeout(100);
  }
  if (!(await panelText(page)).includes('opened in another tab')) throw new Error('the older tab does not say it was taken over');
  await newer.close();
  const d = await reopenGame(page);
  if (stored(d, 'SoundOFFON') !== sound) throw new Error('the older tab erased the newer set: SoundOFFON is ' + stored(d, 'SoundOFFON'));
  if (stored(d, 'ControlsLeftHanded') !== undefined) throw new Error('the older tab\'s own set went in: ControlsLeftHanded is ' + stored(d, 'ControlsLeftHanded'));
}, { fresh: true });

test('a saved record that does not add up is never read: the game starts from the last whole one and saves on', async ({ page, url, root }) => {
  await openGame(page, url);
  const want = await flip(page, 'SoundSwitch', 'SoundOFFON');
  await storeSettled(page);
  await page.goto(root + 'manifest.webmanifest');
  // A record cut short: its first page zeroed (the file's header), its checksum not the file's.
  await addSaved(page, `() => ({ base: false, files: { '/data/prefs.db': { size: 24576, sum: 1, pages: { 0: new Uint8Array(4096) } } } })`);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const d = await openGame(page, url);
  if (stored(d, 'SoundOFFON') !== want) throw new Error('after the torn record SoundOFFON is ' + stored(d, 'SoundOFFON'));
  const folder = await page.evaluate(() => FS.readdir('/data'));
  if (folder.some((n) => n.includes('corrupt'))) throw new Error('the torn record was read as the store: ' + folder.join(', '));
  const told = lines.filter((l) => l.includes('incomplete')).length;
  if (told !== 1) throw new Error('the torn record was logged ' + told + ' times');
  // The next copy holds the store whole, so what follows never builds on the torn record.
  const next = await flip(page, 'SoundSwitch', 'SoundOFFON');
  await storeSettled(page);
  const { records } = await savedLog(page);
  if (!records[records.length - 1].base) throw new Error('the copy after a torn record holds only the changes');
  const after = await reopenGame(page);
  if (stored(after, 'SoundOFFON') !== next) throw new Error('after the next copy SoundOFFON is ' + stored(after, 'SoundOFFON'));
}, { fresh: true });


test('the store as an older build kept it (one record per file) is read once and saved on in the new form', async ({ page, url, root }) => {
  await openGame(page, url);
  const want = await flip(page, 'SoundSwitch', 'SoundOFFON');
  await storeSettled(page);
  const file = await page.evaluate(() => Array.from(FS.readFile('/data/prefs.db')));
  await page.goto(root + 'manifest.webmanifest');
  // Only the old records are left: the file system library's database, version 21.
  await page.evaluate((bytes) => new Promise((resolve, reject) => {
    const gone = indexedDB.deleteDatabase('ballotbrawl-store');
    gone.onerror = () => reject(gone.error);
    gone.onsuccess = () => {
      const open = indexedDB.open('/data', 21);
      open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction('FILE_DATA', 'readwrite');
        const files = tx.objectStore('FILE_DATA');
        files.put({ timestamp: new Date(), mode: 16877 }, '/data');
        files.put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array(bytes) }, '/data/prefs.db');
        tx.oncomplete = () => { open.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    };
  }), file);
  const d = await openGame(page, url);
  if (stored(d, 'SoundOFFON') !== want) throw new Error('the old store was not read: SoundOFFON is ' + stored(d, 'SoundOFFON'));
  const next = await flip(page, 'SoundSwitch', 'SoundOFFON');
  await storeSettled(page);
  const { records } = await savedLog(page);
  if (!(records.length && records[0].base)) throw new Error('the first copy after the old store holds no whole store');
  const after = await reopenGame(page);
  if (stored(after, 'SoundOFFON') !== next) throw new Error('after the first copy in the new form SoundOFFON is ' + stored(after, 'SoundOFFON'));
}, { fresh: true });

test('a browser killed 50 ms after a fight\'s result is stored keeps it', async ({ url }) => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bb-killed-'));
  const launch = () => launchProfile(profile);
  try {
    let context = await launch();
    let page = context.pages()[0] || await context.newPage();
    await openGame(page, url + '&autoplay=1');
    await startFirstFight(page);
    // The browser dies 50 ms after the commit that stores the fight's result, seen as it
    // asks for its copy.
    let result;
    for (;;) {
      const commits = await page.evaluate(() => window.bbStoreCopies().commits);
      await page.waitForFunction((n) => window.bbStoreCopies().commits > n, commits, { polling: 'raf', timeout: 600000 });
      const committed = Date.now();
      result = stored(await dump(page), 'FightOne');
      if (result !== undefined) {
        await page.waitForTimeout(Math.max(0, committed + 50 - Date.now()));
        break;
      }
    }
    if (!(result >= 0)) throw new Error('the stored result of the first fight is ' + result);
    killBrowser(profile);
    await context.close().catch(() => {});
    context = await launch();
    page = context.pages()[0] || await context.newPage();
    const d = await openGame(page, url);
    await context.close();
    if (stored(d, 'FightOne') !== result) throw new Error('after the kill FightOne is ' + stored(d, 'FightOne') + ', not ' + result);
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

await runTests(tests);
