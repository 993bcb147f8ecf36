// How long the browser build takes from navigation to the interactive main menu on 127.0.0.1
// (not a test: it prints figures and checks nothing), in headless Chromium with a phone's
// screen, unthrottled and with CDP's 4x CPU throttling, as medians over repeats:
//
// - navigation to ready: the page loaded, the game's wasm compiled and its package read, the
//   "tap to play" button shown;
// - tap to menu: the tap runs the game's main(), which opens the store, reads the asset index,
//   makes the renderer and shows the main menu's first frame (the film is left out with
//   `scene=FirstScene`; on a phone it plays here and is skipped by a tap);
// - the wasm and package downloads as the page's resource timing saw them, and the pictures
//   and clips fetched from the site before the menu showed (with staged loading the first
//   package holds the start scenes' files, so the menu should wait for none: a count above
//   zero is a start scene whose plan misses a file).
//
//   node bench/web/menu-start.mjs [SITE_DIR] [--repeat N]
import { spawn } from 'node:child_process';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '../..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const at = args.indexOf('--repeat');
const repeats = at >= 0 ? Number(args.splice(at, 2)[1]) : 5;
const site = path.resolve(args[0] || path.join(root, 'build/web/site'));

const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), site, '--port', '0', '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => server.stdout.on('data', (c) => { const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(c)); if (m) resolve(m[0]); }));
const browser = await chromium.launch({ executablePath: process.env.BB_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });

async function start(throttle) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const t0 = Date.now();
  await page.goto(url + '?nosw=1&scene=FirstScene');
  await page.waitForFunction(() => window.bbReady === true, null, { timeout: 120000, polling: 20 });
  const ready = Date.now() - t0;
  const box = await page.locator('#play').boundingBox();
  const t1 = Date.now();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => { const d = window.bbDump(); return d && d.scene === 'FirstScene'; }, null, { timeout: 120000, polling: 20 });
  const menu = Date.now() - t1;
  const files = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('resource')
    .filter((e) => /ballotbrawl\.(wasm|data|js)$/.test(e.name))
    .map((e) => [e.name.split('/').pop(), Math.round(e.responseEnd - e.startTime)])));
  const waited = await page.evaluate(() => (window.bbFetcher ? window.bbFetcher.started().filter((e) => e.urgent).length : 0));
  await context.close();
  return { ready, menu, files, waited };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
for (const throttle of [1, 4]) {
  const runs = [];
  for (let i = 0; i < repeats; i++) runs.push(await start(throttle));
  const names = Object.keys(runs[0].files);
  console.log(`${throttle}x CPU: navigation to ready ${median(runs.map((r) => r.ready))} ms, tap to menu ${median(runs.map((r) => r.menu))} ms, ` +
    `navigation to menu ${median(runs.map((r) => r.ready + r.menu))} ms (runs ${runs.map((r) => `${r.ready}+${r.menu}`).join(' ')}); ` +
    `downloads ${names.map((n) => `${n} ${median(runs.map((r) => r.files[n] || 0))} ms`).join(', ')}; ` +
    `files the menu waited for ${Math.max(...runs.map((r) => r.waited))}`);
}
await browser.close();
server.kill();
