// Figures of the browser build in headless Chromium with a phone's screen (not a test: it
// prints numbers and checks nothing). Run after scripts/web --build-only and the browser
// test's npm install:
//
//   node bench/web/measure.mjs [SITE_DIR]
//
// - bytes to the menu: what the page downloads before the "tap to play" screen, and up to the
//   menu's first frame after the tap (the first package and anything the menu waited for), as
//   sent by the build's own server (brotli, which Chromium asks for) and as the same files
//   would be sent gzipped;
// - navigation to ready (the package loaded, the game able to start) unthrottled and with
//   Chromium's 4x CPU throttling;
// - the tap on "tap to play" to the menu's first frame, the same two ways;
// - a fight with the bot on both sides: the bytes of the files fetched for it (the fighters,
//   the arena, the music, the voices), frames per second over 10 s and the wasm and JS heaps.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '../..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const { chromium } = require('playwright-core');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));

const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), site, '--port', '0', '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => server.stdout.on('data', (c) => { const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(c)); if (m) resolve(m[0]); }));
const browser = await chromium.launch({ executablePath: process.env.BB_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function load(throttle, query) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const urls = new Map();
  const got = { bytes: 0, files: [] };
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
  cdp.on('Network.loadingFinished', (e) => {
    got.bytes += e.encodedDataLength;
    got.files.push({ url: urls.get(e.requestId), bytes: e.encodedDataLength });
  });
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const start = Date.now();
  await page.goto(url + '?nosw=1' + (query || ''));
  await page.waitForFunction(() => window.bbReady === true, null, { timeout: 120000, polling: 20 });
  return { context, page, cdp, ms: Date.now() - start, got, bytes: got.bytes };
}

/// What `files` (as the page fetched them) weigh on disk: as they are, gzipped and brotli'd
/// where the site has such copies (every text and binary file the server can send compressed).
function onDisk(files) {
  const sum = { raw: 0, gzip: 0, br: 0 };
  for (const { url: u } of files) {
    if (!u || !u.startsWith(url)) continue;
    let name = decodeURIComponent(new URL(u).pathname.slice(1)) || 'index.html';
    const file = path.join(site, name);
    if (!fs.existsSync(file) || name.includes('video/')) continue;
    const size = (f) => (fs.existsSync(f) ? fs.statSync(f).size : fs.statSync(file).size);
    sum.raw += fs.statSync(file).size;
    sum.gzip += size(file + '.gz');
    sum.br += size(file + '.br');
  }
  return sum;
}
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

for (const throttle of [1, 4]) {
  const { context, ms, bytes } = await load(throttle);
  console.log(`${throttle}x CPU: navigation to ready ${ms} ms, ${(bytes / 1e6).toFixed(2)} MB downloaded`);
  await context.close();
}

// The game's own start: from the tap on "tap to play" to the first frame of the menu (the
// store opened, the asset library indexed, the renderer made, the menu built and drawn).
for (const throttle of [1, 4]) {
  const { context, page, cdp, got } = await load(1, '&scene=FirstScene');
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const box = await page.locator('#play').boundingBox();
  const start = Date.now();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => { const d = window.bbDump && window.bbDump(); return d && d.scene === 'FirstScene'; }, null, { timeout: 60000, polling: 10 });
  console.log(`${throttle}x CPU: tap to the menu ${Date.now() - start} ms`);
  if (throttle === 1) {
    const first = got.files.slice();
    const disk = onDisk(first);
    console.log(`first download to the menu: ${mb(got.bytes)} as sent (${first.length} files); ` +
      `${mb(disk.raw)} raw, ${mb(disk.gzip)} gzip, ${mb(disk.br)} brotli on disk`);
  }
  await context.close();
}

for (const throttle of [1, 4]) {
  const { context, page, cdp, got } = await load(1, '&autoplay=1&scene=GameScene');
  const box = await page.locator('#play').boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => { const d = window.bbDump(); return d && d.classFields['CharacterSounds.gamestarts'] === true; }, null, { timeout: 60000, polling: 200 });
  if (throttle === 1) {
    // The files the fight waited for (its scene is the first, so the game asked for them as
    // it started, before the tap); those asked for ahead of the next scenes are left out.
    const urgent = new Set((await page.evaluate(() => window.bbFetcher.started())).filter((e) => e.urgent).map((e) => e.path));
    const fetched = got.files.filter((f) => f.url && urgent.has(decodeURIComponent(f.url.split('/assets/')[1] || '')));
    console.log(`the fight's files: ${fetched.length}, ${mb(fetched.reduce((n, f) => n + f.bytes, 0))} as sent`);
  }
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const step = () => { frames++; if (performance.now() - start < 10000) requestAnimationFrame(step); else resolve(frames / ((performance.now() - start) / 1000)); };
    requestAnimationFrame(step);
  }));
  const heap = await page.evaluate(() => ({ wasm: HEAP8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
  console.log(`${throttle}x CPU: fight with the bot ${fps.toFixed(1)} fps; wasm heap ${(heap.wasm / 1e6).toFixed(1)} MB, JS heap ${(heap.js / 1e6).toFixed(1)} MB`);
  await context.close();
}
await browser.close();
server.kill();
