// What the page does when something outside the game goes wrong: a saved file damaged in
// IndexedDB, no IndexedDB at all (or one that refuses, fails or never answers), a copy to
// IndexedDB that fails (a full quota), a download that fails. Each test has a browser profile
// of its own, so no saved state leaks between them.
//
//   node faults.test.mjs SITE_DIR     (prints "N passed, N failed"; exit code 1 on a failure)
import {
  addSaved, dump, go, openGame, reopenGame, runTests, savedSize, settled, skipFilm, storeSettled, stored, suite, tap, tapToPlay, until,
} from './harness.mjs';

const { tests, test } = suite();
const memoryNotice = (texts) => texts.filter((t) => t.startsWith('Progress cannot be saved')).length;

/// Flips the sound switch on the settings screen and waits until the game has stored it.
async function flipSound(page) {
  await go(page, 'SettingsButton', 'Settings');
  await settled(page);
  const before = stored(await dump(page), 'SoundOFFON') || 'ON';
  const want = before === 'ON' ? 'OFF' : 'ON';
  await tap(page, 'SoundSwitch');
  await until(page, 'the sound switch stored', (d) => stored(d, 'SoundOFFON') === want);
  return want;
}

test('a damaged saved file in IndexedDB is moved aside, the game starts on a new one and saves again', async ({ page, url, root }) => {
  await openGame(page, url);
  await storeSettled(page);
  // Damage the saved copy from a page of the site where the game does not run, so that no
  // copy of the game's own overwrites it meanwhile.
  await page.goto(root + 'manifest.webmanifest');
  const damage = 'this is not a database '.repeat(200);
  // A whole copy (its checksum adds up) of a file that is no database.
  const written = damage.length;
  await addSaved(page, `(sum) => {
    const bytes = new TextEncoder().encode(${JSON.stringify(damage)});
    const pages = {};
    for (let i = 0; i * 4096 < bytes.length; i++) pages[i] = bytes.slice(i * 4096, (i + 1) * 4096);
    return { base: true, files: { '/data/prefs.db': { size: bytes.length, sum: sum(bytes), pages } } };
  }`);

  await openGame(page, url);
  const folder = await page.evaluate(() => FS.readdir('/data'));
  const aside = folder.find((n) => n.startsWith('prefs.db.corrupt-'));
  if (!aside) throw new Error('nothing moved aside; /data holds ' + folder.join(', '));
  const kept = await page.evaluate((n) => FS.stat('/data/' + n).size, aside);
  if (kept !== written) throw new Error('the file moved aside holds ' + kept + ' bytes, not the ' + written + ' damaged ones');
  // The new file works and reaches IndexedDB, and so does the damaged one, kept for a look.
  const want = await flipSound(page);
  await storeSettled(page);
  if (!((await savedSize(page, '/data/' + aside)) === written)) throw new Error('the file moved aside is not in IndexedDB');
  const d = await reopenGame(page);
  if (stored(d, 'SoundOFFON') !== want) throw new Error('after the recovery a setting is not kept: ' + stored(d, 'SoundOFFON'));
}, { fresh: true });

// Ways a browser has of giving no IndexedDB. Each runs before the page's own script.
const noIndexedDB = [
  { name: 'switched off by the address', query: '&nostore=1' },
  { name: 'missing', script: () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); } },
  { name: 'refusing to open', script: () => { indexedDB.open = () => { throw new DOMException('blocked', 'SecurityError'); }; } },
  {
    name: 'failing to open',
    script: () => {
      indexedDB.open = () => {
        const request = { error: new DOMException('private mode', 'InvalidStateError') };
        setTimeout(() => request.onerror && request.onerror({ target: request, preventDefault() {} }), 10);
        return request;
      };
    },
  },
  { name: 'never answering', script: () => { indexedDB.open = () => ({}); } },
];
for (const variant of noIndexedDB) {
  test('with IndexedDB ' + variant.name + ' the game runs on memory and says so once', async ({ page, url }) => {
    if (variant.script) await page.addInitScript(variant.script);
    await page.goto(url + (variant.query || ''));
    await tapToPlay(page);
    await page.waitForSelector('#notice:not([hidden])', { timeout: 10000 });
    const text = await page.locator('#notice-text').textContent();
    if (!text.includes('cannot be saved')) throw new Error('the notice says: ' + text);
    if (await page.locator('#notice-retry').isVisible()) throw new Error('a "Try again" that cannot help is offered');
    await skipFilm(page);
    // Saving goes on in memory, and says nothing more.
    const want = await flipSound(page);
    await storeSettled(page);
    if (stored(await dump(page), 'SoundOFFON') !== want) throw new Error('the setting did not hold in memory');
    const shown = memoryNotice(await page.evaluate(() => window.bbNotices));
    if (shown !== 1) throw new Error('the on-memory notice was shown ' + shown + ' times');
  }, { fresh: true });
}

// A full quota, as a browser reports it: the write throws, or the transaction is aborted.
const failedCopies = [
  { name: 'a write refused', fault: 'throw' },
  { name: 'the transaction aborted', fault: 'abort' },
];
for (const variant of failedCopies) {
  test('a copy to IndexedDB that fails (' + variant.name + ') offers "Try again", and the retry saves', async ({ page, url }) => {
    await openGame(page, url);
    await storeSettled(page);
    // The writer fails as a full quota makes IndexedDB fail: the add throws, or the
    // transaction is aborted (in its worker, or on the page where no worker runs).
    await page.evaluate((fault) => window.bbStoreFault(fault), variant.fault);
    const want = await flipSound(page);
    await page.waitForSelector('#notice-retry:not([hidden])', { timeout: 60000 });
    const text = await page.locator('#notice-text').textContent();
    if (!text.includes('could not be saved')) throw new Error('the notice says: ' + text);
    await page.evaluate(() => window.bbStoreFault(null));
    const retry = await page.locator('#notice-retry').boundingBox();
    await page.touchscreen.tap(retry.x + retry.width / 2, retry.y + retry.height / 2);
    await page.waitForSelector('#notice', { state: 'hidden', timeout: 60000 });
    await storeSettled(page);
    const d = await reopenGame(page);
    if (stored(d, 'SoundOFFON') !== want) throw new Error('after the retry and a reload the setting is ' + stored(d, 'SoundOFFON'));
  }, { fresh: true });
}

test('without the store\'s writer worker (its script missing) the page writes the store itself', async ({ page, url }) => {
  await page.route(/store-writer\.js(\?.*)?$/, (route) => route.fulfill({ status: 404, body: 'not here' }));
  await openGame(page, url);
  await storeSettled(page);
  const want = await flipSound(page);
  await storeSettled(page);
  if (await page.evaluate(() => window.bbStoreCopies().worker)) throw new Error('a writer worker runs without its script');
  const d = await reopenGame(page);
  if (stored(d, 'SoundOFFON') !== want) throw new Error('after a reload the setting is ' + stored(d, 'SoundOFFON'));
}, { fresh: true, allowed: ['store-writer'] });

// Downloads that fail before the game can start, and the answer the server gave.
const failedDownloads = [
  { name: 'the asset package cut off', match: /\.data(\?.*)?$/, answer: (route) => route.abort('connectionreset') },
  { name: 'the asset package missing', match: /\.data(\?.*)?$/, answer: (route) => route.fulfill({ status: 404, body: 'not here' }) },
  { name: 'the game code cut off', match: /\.wasm(\?.*)?$/, answer: (route) => route.abort('connectionreset') },
];
for (const variant of failedDownloads) {
  test('a failed download (' + variant.name + ') shows what went wrong and "Try again", which loads the game', async ({ page, url }) => {
    await page.route(variant.match, variant.answer);
    await page.goto(url);
    await page.waitForSelector('#failure:not([hidden])', { timeout: 60000 });
    const text = (await page.locator('#failure-text').textContent()).trim();
    if (!text) throw new Error('the failure panel is empty');
    if (await page.locator('#play').isVisible()) throw new Error('"Tap to play" is offered over a failed download');
    await page.unroute(variant.match);
    const retry = await page.locator('#retry').boundingBox();
    if (!retry) throw new Error('no "Try again" button');
    await page.touchscreen.tap(retry.x + retry.width / 2, retry.y + retry.height / 2);
    await tapToPlay(page);
  }, { fresh: true, allowed: ['.data', '.wasm', 'Failed to fetch'] });
}

await runTests(tests);
