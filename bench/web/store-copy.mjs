// What saving costs in the browser (not a test: it prints numbers and checks nothing): every
// committed set is copied from the game's memory to IndexedDB. Flips the sound switch on the
// settings screen N times, one set each, waits for each copy, and prints how long the copies
// took (from the page's own count) and what the saved folder holds in IndexedDB.
//
//   node bench/web/store-copy.mjs [SITE_DIR] [N]      (after the browser tests' npm install)
import { go, landscape, launchBrowser, openGame, serve, settled, siteFromArguments, storeSettled, tap } from '../../tests/web/harness.mjs';

const site = siteFromArguments();
const flips = Number(process.argv[3] || 20);
const { server, url } = await serve(site);
const browser = await launchBrowser();
const page = await (await browser.newContext(landscape)).newPage();

await openGame(page, url + '?nosw=1');
await go(page, 'SettingsButton', 'Settings');
await settled(page);
await storeSettled(page);
const before = await page.evaluate(() => window.bbStoreCopies());
const started = Date.now();
for (let i = 0; i < flips; i++) {
  await tap(page, 'SoundSwitch');
  await page.waitForFunction((n) => window.bbStoreCopies().copies > n, before.copies + i, { timeout: 30000 });
  await storeSettled(page);
}
const after = await page.evaluate(() => window.bbStoreCopies());
const copies = after.copies - before.copies;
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
console.log(`${flips} sets, ${copies} copies to IndexedDB: ${((after.totalMs - before.totalMs) / copies).toFixed(1)} ms a copy on average, last ${after.lastMs.toFixed(1)} ms; ${((Date.now() - started) / flips).toFixed(0)} ms from tap to copied`);
for (const [file, size] of Object.entries(saved)) console.log(`  ${file}: ${size}`);
await browser.close();
server.kill();
