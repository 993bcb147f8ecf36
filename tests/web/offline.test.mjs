// The installed game without a network: after a first visit the service worker holds every
// file of the build (the page, the game and its first package at once, the files fetched while
// the game runs once the menu is up), so a reload with the network cut still reaches the menu
// and the rest; a new build's worker fills a cache of its own, taking the files that did not
// change over from the old one, and removes the old one.
//
//   node offline.test.mjs SITE_DIR    (prints "N passed, N failed"; exit code 1 on a failure)
import fs from 'node:fs';
import path from 'node:path';
import { linkedCopy, openGame, reopenGame, runTests, serve, suite } from './harness.mjs';

const { tests, test } = suite();

/// Waits until the page is run by an active service worker whose cache holds the build.
async function installed(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 120000 });
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const entries = names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0;
    return { script: registration.active.scriptURL, names, entries };
  });
}

test('after a first visit the game reaches the menu and its later files with the network cut, none downloaded twice', async ({ context, page, root, site }) => {
  // Every body that came over the network, the page's and the worker's: a file the page
  // downloaded must reach the worker's cache without a second download.
  const downloads = new Map();
  context.on('requestfinished', async (request) => {
    // A request still answering when its page closes rejects here; it downloaded nothing the
    // test counts, and an unhandled rejection would end the whole test file.
    const response = await request.response().catch(() => null);
    const sizes = await request.sizes().catch(() => ({ responseBodySize: 0 }));
    if (!response || response.fromServiceWorker() || sizes.responseBodySize <= 0) return;
    const url = request.url().split('?')[0];
    downloads.set(url, (downloads.get(url) || 0) + 1);
  });
  await openGame(page, root);
  const cache = await installed(page);
  if (cache.names.length !== 1 || cache.entries < 5) throw new Error('the cache is ' + JSON.stringify(cache));
  // Once the menu is up the worker keeps the files fetched while the game runs, too.
  const filled = await page.waitForFunction(() => window.bbWorkerFilled, null, { timeout: 300000 }).then((h) => h.jsonValue());
  if (filled.left !== 0) throw new Error(filled.left + ' files were not kept');
  const twice = [...downloads].filter(([url, n]) => n > 1 && !url.includes('/assets/video/'));
  if (twice.length) throw new Error('downloaded twice: ' + twice.map(([u, n]) => u + ' x' + n).join(', '));
  const later = fs.readdirSync(path.join(site, 'assets/art/arenas')).filter((n) => n.endsWith('.png') || n.endsWith('.webp'))[0];
  await context.setOffline(true);
  try {
    await reopenGame(page);
    const status = await page.evaluate((f) => fetch('assets/art/arenas/' + f).then((r) => r.status, (e) => String(e)), later);
    if (status !== 200) throw new Error('offline, an arena the page never fetched answers ' + status);
  } finally {
    await context.setOffline(false);
  }
}, { fresh: true, allowed: ['introvideo', 'ERR_INTERNET_DISCONNECTED'] });

test('a new build\'s service worker replaces the old cache and downloads only the files that changed', async ({ context, page, site }) => {
  // A site of our own, so its worker can change as a new build's would, on one address.
  const copy = linkedCopy(site);
  const { server, url } = await serve(copy);
  // What the workers fetch themselves (the page's requests they answer are not counted).
  const fetchedByWorker = [];
  context.on('request', (request) => {
    if (request.serviceWorker()) fetchedByWorker.push(request.url().slice(url.length).split('?')[0]);
  });
  try {
    await openGame(page, url);
    const first = await installed(page);
    const filled = await page.waitForFunction(() => window.bbWorkerFilled, null, { timeout: 300000 }).then((h) => h.jsonValue());
    if (filled.left !== 0) throw new Error(filled.left + ' files were not kept');
    // The new build: a new version, and one picture the game fetches while it runs changed
    // (its version in the list; the worker cannot tell the bytes apart).
    const worker = path.join(copy, 'sw.js');
    const text = fs.readFileSync(worker, 'utf8');
    const version = /const VERSION = '([^']+)'/.exec(text);
    const changed = /\['\.\/(assets\/art\/arenas\/[^']+)','([0-9a-f]+)'\]/.exec(text);
    if (!version || !changed) throw new Error('the worker names no version, or no arena with one');
    for (const name of ['sw.js', 'sw.js.gz', 'sw.js.br']) fs.rmSync(path.join(copy, name), { force: true });
    fs.writeFileSync(worker, text.replace(version[0], `const VERSION = '${version[1]}-next'`)
      .replace(changed[0], `['./${changed[1]}','${changed[2]}0']`));
    fetchedByWorker.length = 0;
    // The menu, where the page asks the worker to fill its cache.
    await reopenGame(page);
    const next = version[1] + '-next';
    const refilled = await page.waitForFunction((v) => window.bbWorkerFilled && window.bbWorkerFilled.version === v && window.bbWorkerFilled,
      next, { timeout: 300000 }).then((h) => h.jsonValue());
    if (refilled.left !== 0) throw new Error(refilled.left + ' files were not kept by the new worker');
    // The old cache goes as the new worker takes over, which may end after its fill.
    const end = Date.now() + 120000;
    let names;
    while (JSON.stringify(names = await page.evaluate(() => caches.keys())) !== JSON.stringify(['ballotbrawl-' + next])) {
      if (Date.now() > end) throw new Error('the caches are ' + JSON.stringify(names) + ' after ' + JSON.stringify(first.names));
      await page.waitForTimeout(250);
    }
    // Only the changed file came again (the worker's own script is the browser's business).
    const again = fetchedByWorker.filter((f) => f !== 'sw.js');
    if (JSON.stringify(again) !== JSON.stringify([changed[1]])) {
      throw new Error('the new worker downloaded ' + again.length + ' files, not only ' + changed[1] + ': ' + again.slice(0, 8).join(', '));
    }
    // The new worker runs the page, from its own cache.
    await page.reload();
    await installed(page);
  } finally {
    server.kill();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}, { fresh: true });

await runTests(tests);
