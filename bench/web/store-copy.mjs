// What saving costs in the browser (not a test: it prints numbers and checks nothing): every
// committed set is copied from the game's memory to IndexedDB. Flips the sound switch on the
// settings screen N times, one set each, waits for each copy, and prints the time from the tap
// to the set being in IndexedDB, how long the copies took (the page's own count) and what the
// saved folder holds in IndexedDB.
//
//   node bench/web/store-copy.mjs [SITE_DIR] [N]      (after the browser tests' npm install)
import {
  dump, go, landscape, launchBrowser, openGame, serve, settled, siteFromArguments, storeSettled, stored, tap, until,
} from '../../tests/web/harness.mjs';

const site = siteFromArguments();
const flips = Number(process.argv[3] || 20);
const { server, url } = await serve(site);
const browser = await launchBrowser();
const page = await (await browser.newContext(landscape)).newPage();

await openGame(page, url + '?nosw=1');
await go(page, 'SettingsButton', 'Settings');
await settled(page);
await storeSettled(page);
// Older pages count no copies; for them only the time from the tap to the copy is shown.
const copies = () => page.evaluate(() => (window.bbStoreCopies ? window.bbStoreCopies() : null));
const before = await copies();
const waits = [];
for (let i = 0; i < flips; i++) {
  const was = stored(await dump(page), 'SoundOFFON') || 'ON';
  const started = Date.now();
  await tap(page, 'SoundSwitch');
  await until(page, 'the set', (d) => (stored(d, 'SoundOFFON') || 'ON') !== was, 30000);
  await page.waitForFunction(() => window.bbStoreIdle(), null, { timeout: 30000, polling: 5 });
  waits.push(Date.now() - started);
}
waits.sort((x, y) => x - y);
const after = await copies();
const saved = await page.evaluate(() => new Promise((resolve) => {
  const open = indexedDB.open('/data');
  open.onsuccess = () => {
    const files = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
    const out = {};
    files.openCursor().onsuccess = (e) => {
      const c = e.target.result;
      if (!c) { resolve(out); return; }
      if (c.value.contents) out[c.key] = c.value.contents.byteLength + ' bytes (buffer ' + c.value.contents.buffer.byteLength + ')';
      c.continue();
    };
  };
}));
console.log(`${flips} sets: from the tap to the set copied ${waits[flips >> 1]} ms (median), ${waits[0]}-${waits[flips - 1]} ms`);
if (after) {
  const n = after.copies - before.copies;
  console.log(`  ${n} copies to IndexedDB, ${((after.totalMs - before.totalMs) / n).toFixed(1)} ms each on average`);
}
for (const [file, size] of Object.entries(saved)) console.log(`  ${file}: ${size}`);
await browser.close();
server.kill();
