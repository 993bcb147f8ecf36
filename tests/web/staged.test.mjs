// Staged loading: the first package holds what the menu needs, and every other picture and clip
// is fetched from the site when a scene asks for it. The menu opens without any fighter, arena
// or fight music; a fight's files arrive before the fight scene shows and nothing is downloaded
// twice; a download cut off says so and its "Try again" gets the fight going; a slow download
// shows a bar, the party choice's included; the start's bar counts the game's code too. Each test has a browser profile of its own, so nothing comes from a cache.
//
//   node staged.test.mjs SITE_DIR     (prints "N passed, N failed"; exit code 1 on a failure)
import fs from 'node:fs';
import path from 'node:path';
import { go, object, open, openGame, runTests, settled, suite, tap, tapToPlay, until } from './harness.mjs';

const { tests, test } = suite();

const fightFile = /\/assets\/(art\/(fighters|arenas)\/|sound\/music_fight)/;
// Files only a fight shows: its effects, its music and the fighters' body parts (the screens
// before it show the fighters' portraits and an arena).
const fightOnly = /\/assets\/(art\/effects\/|sound\/music_fight|art\/fighters\/[^/]+\/[^/]+_(torso|head|thigh|shin|fist|foot|forearm|upperarm)\.)/;
const staged = (url) => new URL(url).pathname.startsWith('/assets/') && !url.includes('/assets/video/');

/// Every request the page makes, every body that came over the network (a revalidation
/// answered "not modified" brings none), and console lines that say a file could not be read.
function record(page) {
  const seen = { requests: [], downloads: [], unreadable: [] };
  page.on('request', (r) => seen.requests.push(r.url()));
  page.on('requestfinished', async (r) => {
    const sizes = await r.sizes().catch(() => ({ responseBodySize: 0 }));
    if (sizes.responseBodySize > 0) seen.downloads.push(r.url());
  });
  page.on('console', (m) => {
    const text = m.text();
    if (/refused|cannot load|cannot open|no such file/i.test(text) && /(art|sound|voice)\//.test(text)) seen.unreadable.push(text);
  });
  return seen;
}

/// From the main menu through a campaign's first choices to the screen whose "Play" starts the
/// fight; the fight's own files are not needed before that tap.
async function toArcade(page) {
  await open(page, 'CampaignButton', 'DemocraticButton');
  await go(page, 'DemocraticButton', 'ChooseCampaignFighter');
  await settled(page);
  await tap(page, 'CandidateButton9');
  await go(page, 'PlayButton', 'ArcadeScene');
  await settled(page);
  await tap(page, 'FirstScreen');
  await settled(page);
}

/// Taps "Play" once the button is shown and waits for the fight scene, polling what the page
/// shows meanwhile (the game's loading bar, the page's strip, the failure notice).
async function playFight(page, { onTap = () => {}, timeout = 300000 } = {}) {
  const shown = { bar: false, strip: false };
  await tap(page, 'PlayButton');
  onTap();
  const end = Date.now() + timeout;
  for (;;) {
    const d = await page.evaluate(() => window.bbDump());
    if (d.objects.some((o) => o.shown && o.components.some((c) => c.type === 'LoadProgress'))) shown.bar = true;
    if (await page.locator('#fetch-strip').isVisible()) shown.strip = true;
    if (d.scene === 'GameScene') return { d, shown };
    if (Date.now() > end) throw new Error('the fight did not come (scene ' + d.scene + ')');
    await page.waitForTimeout(100);
  }
}

test('the menu opens from the first package; a campaign fight fetches its files first, each once, and runs', async ({ page, url }) => {
  const seen = record(page);
  await openGame(page, url + '&autoplay=1');
  const atMenu = seen.requests.length;
  // The menu waited for nothing: whatever was fetched by now was asked for ahead (the screens
  // the menu leads to), and nothing of a fight.
  const urgent = (await page.evaluate(() => window.bbFetcher.started())).filter((e) => e.urgent).map((e) => e.path);
  if (urgent.length) throw new Error('the menu waited for ' + urgent.join(', '));
  const early = seen.requests.filter((u) => /\/assets\/(art\/arenas\/|sound\/music_fight)/.test(u));
  if (early.length) throw new Error('fight files fetched before the menu: ' + early.join(', '));
  // What the file system holds of the fighters, the arenas and the fight music that the page
  // did not fetch came with the first package.
  const packed = await page.evaluate(() => {
    const fetched = new Set(window.bbFetcher.started().map((e) => e.path));
    const found = [];
    const walk = (dir) => {
      if (!FS.analyzePath('/assets/' + dir).exists) return;
      if (!FS.isDir(FS.stat('/assets/' + dir).mode)) { found.push(dir); return; }
      for (const name of FS.readdir('/assets/' + dir)) if (name !== '.' && name !== '..') walk(dir + '/' + name);
    };
    ['art/fighters', 'art/arenas', 'sound/music_fight.ogg'].forEach(walk);
    return found.filter((f) => !fetched.has(f));
  });
  if (packed.length) throw new Error('the first package holds ' + packed.join(', '));

  await toArcade(page);
  const { d } = await playFight(page);
  // When the fight scene shows, every file it waited for is in the file system.
  const waited = await page.evaluate(() => window.bbFetcher.waiting());
  if (waited.length) throw new Error('the fight scene showed before ' + waited.join(', '));
  const fight = seen.requests.slice(atMenu).filter((u) => fightFile.test(u));
  if (!fight.some((u) => u.includes('/art/arenas/')) || !fight.some((u) => u.includes('/art/fighters/'))) {
    throw new Error('the fight came without fetching an arena and a fighter: ' + fight.join(', '));
  }
  // The fight runs: its clock and both fighters going, every picture and clip readable.
  await until(page, 'the fight to start', (x) => x.classFields['CharacterSounds.gamestarts'] === true, 300000);
  const started = await until(page, 'frames of the fight', (x) => x.frame > d.frame + 120, 120000);
  if (started.scene !== 'GameScene') throw new Error('the fight scene left: ' + started.scene);
  if (seen.unreadable.length) throw new Error('files the game could not read:\n' + seen.unreadable.join('\n'));
  // Each file of the game is asked for once (the film excepted: the video element asks for
  // it in ranges); the page's icon, which the browser itself asks for more than once, came
  // once.
  const counts = (list) => {
    const n = new Map();
    for (const u of list) n.set(u, (n.get(u) || 0) + 1);
    return [...n].filter(([u, k]) => k > 1 && !u.includes('/assets/video/'));
  };
  const twice = counts(seen.requests.filter((u) => !u.includes('/icons/')));
  if (twice.length) throw new Error('requested more than once: ' + twice.map(([u, n]) => u + ' x' + n).join(', '));
  const downloadedTwice = counts(seen.downloads);
  if (downloadedTwice.length) throw new Error('downloaded more than once: ' + downloadedTwice.map(([u, n]) => u + ' x' + n).join(', '));
  const files = seen.requests.filter(staged);
  console.log('  ' + files.length + ' files fetched after the menu, ' + fight.length + ' of them the fight\'s fighters, arena and music');
}, { fresh: true });

test('a download cut off says so, and "Try again" gets the fight going', async ({ page, url }) => {
  // Every download of a fight's own files fails until the connection "comes back", those
  // asked for ahead too.
  let cut = 0;
  await page.route(fightOnly, (route) => { cut++; return route.abort('connectionreset'); });
  await openGame(page, url);
  await toArcade(page);
  await tap(page, 'PlayButton');
  await page.waitForSelector('#fetch-failed:not([hidden])', { timeout: 300000 });
  const text = await page.locator('#fetch-failed-text').textContent();
  if (text !== 'Some of the game\'s files could not be downloaded. Check the connection and try again.') throw new Error('the notice says: ' + text);
  const d = await page.evaluate(() => window.bbDump());
  if (d.scene === 'GameScene') throw new Error('the fight scene loaded without its files');
  if (!cut) throw new Error('none of the fight\'s files was asked for');
  await page.unroute(fightOnly);
  const retry = await page.locator('#fetch-retry').boundingBox();
  await page.touchscreen.tap(retry.x + retry.width / 2, retry.y + retry.height / 2);
  await until(page, 'the fight after the retry', (x) => x.scene === 'GameScene', 300000);
  if (await page.locator('#fetch-failed').isVisible()) throw new Error('the notice stays after the retry got through');
}, { fresh: true, allowed: ['/assets/art/', '/assets/sound/', 'could not be downloaded'] });

test('a slow download shows how far it has come, on the game\'s loading bar or the page\'s strip', async ({ page, url }) => {
  // The fight's own files are held until "Play" is tapped (so none has come ahead) and then
  // come slowly, as over a poor connection.
  let release;
  const played = new Promise((resolve) => { release = resolve; });
  await page.route(fightOnly, async (route) => {
    await played;
    await new Promise((resolve) => setTimeout(resolve, 300));
    await route.continue().catch(() => {});
  });
  await openGame(page, url);
  await toArcade(page);
  const fight = playFight(page, { onTap: release });
  const { shown } = await fight;
  if (!shown.bar && !shown.strip) throw new Error('neither the loading bar nor the strip showed the download');
}, { fresh: true });

test('on a slow link the party choice shows the game\'s loading bar until the fighter choice is in', async ({ page, url }) => {
  // Every picture fetched after the first package comes slowly, as over a poor connection, so
  // those asked for ahead on the menu are not in yet when the party is chosen.
  await page.route(/\/assets\/art\//, async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await route.continue().catch(() => {});
  });
  await openGame(page, url);
  await open(page, 'CampaignButton', 'DemocraticButton');
  await tap(page, 'DemocraticButton');
  const d = await until(page, 'the loading bar over the party choice',
    (x) => x.scene !== 'FirstScene' || (object(x, '/Canvas/LoadingText').shown && object(x, '/Canvas/LoadingText/LoadBar/Frame').shown), 60000);
  if (d.scene !== 'FirstScene') throw new Error('the fighter choice came before any bar showed its download');
  await until(page, 'the fighter choice', (x) => x.scene === 'ChooseCampaignFighter', 300000);
}, { fresh: true });

test('on a slow link a screen with no loading notice of its own shows the game\'s loading bar while the next one waits', async ({ page, url }) => {
  // The settings screen's pictures are not in the first package, nor asked for ahead on the
  // menu; they come slowly, as over a poor connection.
  await page.route(/\/assets\/art\//, async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await route.continue().catch(() => {});
  });
  await openGame(page, url);
  await settled(page);
  await tap(page, 'SettingsButton');
  const d = await until(page, 'the loading bar over the menu',
    (x) => x.scene !== 'FirstScene' || (object(x, '/WaitNotice/Panel').shown && object(x, '/WaitNotice/Panel/LoadBar/Frame').shown), 60000);
  if (d.scene !== 'FirstScene') throw new Error('the settings came before any bar showed their download');
  await until(page, 'the settings', (x) => x.scene === 'Settings', 300000);
}, { fresh: true });

test('the start\'s bar counts the game\'s code as well as its package, and is full only with "Tap to play"', async ({ page, url, site }) => {
  // The code is held back until the package is in: the bar then stands at the share of the
  // bytes that came, of the nine tenths the downloads fill.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route(/ballotbrawl\.wasm(\?.*)?$/, async (route) => {
    await held;
    await route.continue().catch(() => {});
  });
  // Every width the bar takes, with whether "Tap to play" showed by then.
  await page.addInitScript(() => {
    window.bbBarSteps = [];
    addEventListener('DOMContentLoaded', () => {
      const bar = document.getElementById('progress-bar');
      new MutationObserver(() => window.bbBarSteps.push({ width: parseFloat(bar.style.width) || 0, play: !document.getElementById('play').hidden }))
        .observe(bar, { attributes: true, attributeFilter: ['style'] });
    });
  });
  const size = (f) => fs.statSync(path.join(site, f)).size;
  const [js, wasm, data] = ['ballotbrawl.js', 'ballotbrawl.wasm', 'ballotbrawl.data'].map(size);
  const withoutCode = 90 * (js + data) / (js + wasm + data);
  await page.goto(url);
  const width = () => page.evaluate(() => parseFloat(document.getElementById('progress-bar').style.width) || 0);
  const end = Date.now() + 120000;
  while ((await width()) < withoutCode - 1) {
    if (Date.now() > end) throw new Error('the bar stands at ' + (await width()) + '% with the package in, not ' + withoutCode.toFixed(0) + '%');
    await page.waitForTimeout(100);
  }
  await page.waitForTimeout(500);
  const waiting = await width();
  if (waiting > withoutCode + 1 || (await page.locator('#play').isVisible())) {
    throw new Error('with the code still on its way the bar stands at ' + waiting + '% (the package is ' + withoutCode.toFixed(0) + '%)');
  }
  release();
  await tapToPlay(page);
  const steps = await page.evaluate(() => window.bbBarSteps);
  const early = steps.find((x) => x.width >= 100 && !x.play);
  if (early) throw new Error('the bar was full before "Tap to play" showed: ' + JSON.stringify(steps));
  if (!steps.length || steps[steps.length - 1].width !== 100) throw new Error('the bar ended at ' + JSON.stringify(steps.slice(-3)));
}, { fresh: true });

await runTests(tests);
