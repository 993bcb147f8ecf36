// What saving costs in the browser (not a test: it prints numbers and checks nothing): every
// committed set is copied from the game's memory to IndexedDB as one record of the pages that
// changed. Flips the sound switch on the settings screen N times, one set each, waits for each
// copy, and prints the time from the tap to the set being in IndexedDB, how long each copy
// took from the game's commit to IndexedDB's (the writer's clock), how long until the page heard
// (the page's own count), how many bytes it wrote,
// and what the saved log holds. `--cpu 4` runs the page at a quarter of the CPU (Chromium's
// throttling); `--kills K` then kills the browser K times 50 ms (`--kill-after MS`) after a set
// and counts the sets found after a restart.
//
//   node bench/web/store-copy.mjs [SITE_DIR] [N] [--cpu RATE] [--kills K] [--kill-after MS]
//                                 [--page-writes 1]
//                                              (after the browser tests' npm install)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  dump, go, killBrowser, landscape, launchBrowser, launchProfile, openGame, savedLog, serve, settled, storeSettled, stored, tap, until,
} from '../../tests/web/harness.mjs';

const options = process.argv.slice(2);
const flag = (name, fallback) => {
  const at = options.indexOf(name);
  if (at < 0) return fallback;
  const value = Number(options[at + 1]);
  options.splice(at, 2);
  return value;
};
const cpu = flag('--cpu', 1);
const kills = flag('--kills', 0);
const killAfter = flag('--kill-after', 50);
// --page-writes 1: no writer worker, the page writes IndexedDB itself (as builds before it did).
const pageWrites = flag('--page-writes', 0);
const site = path.resolve(options[0] || 'build/web/site');
const flips = Number(options[1] || 20);
const { server, url } = await serve(site);
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

async function throttle(page) {
  if (cpu > 1) await (await page.context().newCDPSession(page)).send('Emulation.setCPUThrottlingRate', { rate: cpu });
}
const copies = (page) => page.evaluate(() => window.bbStoreCopies());

/// The sound switch flipped on the settings screen (already shown); resolves once the set is
/// stored, with the stored value.
async function flipSound(page) {
  const was = stored(await dump(page), 'SoundOFFON') || 'ON';
  await tap(page, 'SoundSwitch');
  const d = await until(page, 'the set', (x) => (stored(x, 'SoundOFFON') || 'ON') !== was, 30000);
  return stored(d, 'SoundOFFON');
}

{
  const browser = await launchBrowser();
  const page = await (await browser.newContext(landscape)).newPage();
  if (pageWrites) await page.addInitScript(() => { window.Worker = undefined; });
  await openGame(page, url + '?nosw=1');
  await throttle(page);
  await go(page, 'SettingsButton', 'Settings');
  await settled(page);
  await storeSettled(page);
  const waits = [];
  const copyMs = [];
  const workMs = [];
  const savedMs = [];
  const bytes = [];
  for (let i = 0; i < flips; i++) {
    const started = Date.now();
    const before = await copies(page);
    await flipSound(page);
    await page.waitForFunction(() => window.bbStoreIdle(), null, { timeout: 30000, polling: 5 });
    waits.push(Date.now() - started);
    const after = await copies(page);
    if (after.copies === before.copies + 1) {
      copyMs.push(after.lastMs);
      workMs.push(after.lastWorkMs);
      savedMs.push(after.lastSavedMs);
      bytes.push(after.lastBytes);
    }
  }
  const log = await savedLog(page);
  console.log(`${flips} sets at ${cpu}x CPU: from the tap to the set copied ${median(waits)} ms (median), ${Math.min(...waits)}-${Math.max(...waits)} ms`);
  const range = (xs) => `${median(xs).toFixed(1)} ms (median), ${Math.min(...xs).toFixed(1)}-${Math.max(...xs).toFixed(1)} ms`;
  const writer = (await copies(page)).worker ? 'the writer worker' : 'the page itself';
  console.log(`  ${copyMs.length} single copies, written by ${writer}: from the game's commit to IndexedDB's ${range(savedMs)}; ` +
    `the page's work from the copy's start to the request ${range(workMs)}; ` +
    `IndexedDB's answer back in the page ${range(copyMs)}; ${median(bytes)} bytes of pages each (median)`);
  const bases = log.records.filter((r) => r.base).length;
  console.log(`  the log in IndexedDB: ${log.records.length} records (${bases} whole), keys ${log.keys[0]}-${log.keys[log.keys.length - 1]}`);
  await browser.close();
}


if (kills > 0) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bb-bench-killed-'));
  const launch = () => launchProfile(profile);
  let kept = 0;
  for (let i = 0; i < kills; i++) {
    let context = await launch();
    let page = context.pages()[0] || await context.newPage();
    await openGame(page, url + '?nosw=1');
    await throttle(page);
    await go(page, 'SettingsButton', 'Settings');
    await settled(page);
    await storeSettled(page);
    const commits = (await copies(page)).commits;
    const want = stored(await dump(page), 'SoundOFFON') === 'OFF' ? 'ON' : 'OFF';
    await tap(page, 'SoundSwitch');
    await page.waitForFunction((n) => window.bbStoreCopies().commits > n, commits, { polling: 'raf', timeout: 30000 });
    await page.waitForTimeout(killAfter);
    killBrowser(profile);
    await context.close().catch(() => {});
    context = await launch();
    page = context.pages()[0] || await context.newPage();
    const d = await openGame(page, url + '?nosw=1');
    if (stored(d, 'SoundOFFON') === want) kept++;
    await context.close();
  }
  console.log(`killed ${kills} times ${killAfter} ms after a set at ${cpu}x CPU: the set kept ${kept} times of ${kills}`);
  fs.rmSync(profile, { recursive: true, force: true });
}
server.kill();
