// The browser build end to end, in headless Chromium emulating a phone held sideways (844x390,
// touch, device scale 3). Every step a player takes is a real touch sent through the browser's
// input (Playwright's touchscreen and CDP touch events), never a call into the game; the game's
// state is read back through the page's bbDump() and bbLocate().
//
//   node e2e.test.mjs SITE_DIR        (prints "N passed, N failed"; exit code 1 on a failure)
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, '../../build/web/site'));
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// ---- the server and the browser ----
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '../../scripts/web-serve.py'), site, '--port', '0', '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
}

const problems = [];
function watch(page) {
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => {
    // A reload drops the downloads still running for the page it leaves; that is no fault.
    const reason = (r.failure() || {}).errorText;
    if (reason !== 'net::ERR_ABORTED') problems.push('failed request: ' + r.url() + ' ' + reason);
  });
  page.on('response', (r) => { if (r.status() >= 400) problems.push('HTTP ' + r.status() + ': ' + r.url()); });
}

// ---- what the page tells about the game ----
const dump = (page) => page.evaluate(() => window.bbDump());
const stored = (d, key) => { const e = d && d.store.find((s) => s.key === key); return e ? e.value : undefined; };
const object = (d, p) => d.objects.find((o) => o.path === p);
const field = (d, p, type, name) => {
  const o = object(d, p);
  const c = o && o.components.find((k) => k.type === type);
  return c ? c.fields[name] : undefined;
};

async function until(page, what, test, timeout = 20000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await dump(page);
    if (last && test(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error('timed out waiting for ' + what + (last ? ' (scene ' + last.scene + ')' : ''));
}
const scene = (page, name, timeout) => until(page, 'scene ' + name, (d) => d.scene === name, timeout);

// Where a shown UI object is on the page: the game's 1280x720 screen is scaled into the canvas.
async function spot(page, target) {
  const at = await page.evaluate((t) => {
    const p = window.bbLocate(t);
    const r = document.getElementById('canvas').getBoundingClientRect();
    return p && { x: r.left + (p.x * r.width) / 1280, y: r.top + (p.y * r.height) / 720, hx: (p.hx * r.width) / 1280 };
  }, target);
  if (!at) throw new Error(target + ' is not shown');
  return at;
}
async function tap(page, target) {
  const at = await spot(page, target);
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForTimeout(120);
}
// Taps a button that leads to another scene, and taps again if the scene has not come within
// two seconds (a tap that lands while a scene is still starting is lost, as on a phone).
async function go(page, target, name) {
  await page.waitForTimeout(300);
  for (let attempt = 0; attempt < 3; attempt++) {
    await tap(page, target);
    try {
      return await scene(page, name, 2000);
    } catch (e) {
      if (attempt === 2) throw e;
    }
  }
}
// A finger held down (and moved), through CDP touch events as a phone sends them.
// One CDP session per page: the browser keeps the fingers down per session.
const sessions = new WeakMap();
async function touch(page, type, x, y, id = 1) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  await sessions.get(page).send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id }] });
}

// From a fresh page to the main menu: the "tap to play" screen, the film (skipped by a tap).
async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.bbReady === true, null, { timeout: 60000 });
  await page.touchscreen.tap(422, (await page.locator('#play').boundingBox()).y + 10);
  await page.waitForSelector('#film:not([hidden])', { timeout: 10000 }).catch(() => {});
  // The skipping tap goes to the top left corner, where the menu has no button, in case the
  // film has just ended by itself and the tap reaches the menu instead.
  if (await page.locator('#film:not([hidden])').count()) {
    await page.touchscreen.tap(100, 30);
  }
}

// ---- the tests ----
const tests = [];
const test = (name, body) => tests.push({ name, body });

test('the menu opens by touch: tap to play, the film skipped, the canvas letterboxed, no exit button', async ({ page, url }) => {
  await page.goto(url);
  await page.waitForFunction(() => window.bbReady === true, null, { timeout: 60000 });
  const box = await page.locator('#play').boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForSelector('#film:not([hidden])', { timeout: 10000 });
  await page.touchscreen.tap(100, 30);
  const d = await scene(page, 'FirstScene');
  const canvas = await page.locator('#canvas').boundingBox();
  if (Math.abs(canvas.width / canvas.height - 16 / 9) > 0.01 || canvas.height > 390 || canvas.width > 844) {
    throw new Error('the canvas is ' + canvas.width + 'x' + canvas.height);
  }
  if (Math.round(canvas.height) !== 390) throw new Error('the canvas does not fill the height: ' + canvas.height);
  if (await page.evaluate(() => window.bbLocate('/Canvas/ExitButton'))) throw new Error('the exit button shows in a browser');
  if (!object(d, '/Canvas/CampaignButton').shown) throw new Error('the campaign button is hidden');
});

test('sound runs after the first tap and comes back on a touch after being suspended', async ({ page, url }) => {
  await openGame(page, url);
  await scene(page, 'FirstScene');
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended');
  await touch(page, 'touchStart', 700, 50);
  await touch(page, 'touchEnd', 700, 50);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
});

test('a setting survives a reload', async ({ page, url }) => {
  await openGame(page, url);
  await scene(page, 'FirstScene');
  await go(page, 'SettingsButton', 'Settings');
  const before = stored(await dump(page), 'SoundOFFON') || 'ON';
  await tap(page, 'SoundSwitch');
  const want = before === 'ON' ? 'OFF' : 'ON';
  await until(page, 'the sound switch stored', (d) => stored(d, 'SoundOFFON') === want);
  await page.waitForFunction(() => window.bbStoreIdle(), null, { timeout: 10000 });
  await page.reload();
  await openGame(page, url);
  const d = await scene(page, 'FirstScene');
  if (stored(d, 'SoundOFFON') !== want) throw new Error('after a reload the sound setting is ' + stored(d, 'SoundOFFON'));
  if (want === 'OFF') {
    // Put the sound back for the fights that follow.
    await go(page, 'SettingsButton', 'Settings');
    await tap(page, 'SoundSwitch');
    await until(page, 'the sound back on', (d) => stored(d, 'SoundOFFON') === 'ON');
  }
});

test('a campaign started by taps, one fight played to its end panel, the win found after a reload', async ({ page, url }) => {
  await openGame(page, url + '&autoplay=1');
  await scene(page, 'FirstScene');
  await until(page, 'the party choice', () => true); // the menu is up
  for (let i = 0; i < 3 && !(await page.evaluate(() => window.bbLocate('DemocraticButton'))); i++) {
    await tap(page, 'CampaignButton');
    await page.waitForTimeout(500);
  }
  await go(page, 'DemocraticButton', 'ChooseCampaignFighter');
  await tap(page, 'CandidateButton9');
  await go(page, 'PlayButton', 'ArcadeScene');
  await tap(page, 'FirstScreen');
  await go(page, 'PlayButton', 'GameScene');
  // The first campaign fight teaches first; the bot taps through the lesson and fights.
  const end = await until(page, 'the end panel', (d) => object(d, '/Overlay/GameOverArcade').shown, 400000);
  const won = stored(end, 'FightOne');
  // A copy to IndexedDB takes a few hundred milliseconds on this machine; the reload comes
  // once the last one is done (the page also copies on pagehide, which a browser may cut short).
  await page.waitForFunction(() => window.bbStoreIdle(), null, { timeout: 10000 });
  // The bot may win or lose: a win stores the fight's time, a loss 0; either must survive.
  if (!(won >= 0)) throw new Error('no stored result for the first fight');
  await page.reload();
  await openGame(page, url);
  const d = await until(page, 'a menu', (x) => x.scene === 'FirstScene' || x.scene === 'IntroScene');
  if (stored(d, 'FightOne') !== won) throw new Error('after a reload FightOne is ' + stored(d, 'FightOne') + ', not ' + won);
  const saved = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/prefs.db');
      get.onsuccess = () => resolve(get.result ? get.result.contents.length : 0);
      get.onerror = () => resolve(0);
    };
    open.onerror = () => resolve(0);
  }));
  if (!(saved > 0)) throw new Error('the store is not in IndexedDB');
  console.log('  won fight time ' + won + ', store in IndexedDB ' + saved + ' bytes');
});

test('in a fight the joystick walks the fighter, the shield blocks and the pause stops the clock', async ({ page, url }) => {
  await openGame(page, url + '&scene=GameScene');
  const started = await until(page, 'the fight to start', (d) => d.classFields['CharacterSounds.gamestarts'] === true, 60000);
  const player = started.classFields['HealthManager.Player'];
  const x0 = object(started, player).position[0];
  const stick = await spot(page, '/Canvas/JoyStick');
  await touch(page, 'touchStart', stick.x, stick.y, 1);
  await touch(page, 'touchMove', stick.x + stick.hx * 0.9, stick.y, 1);
  await page.waitForTimeout(700);
  await touch(page, 'touchEnd', 0, 0, 1);
  const walked = await dump(page);
  const x1 = object(walked, player).position[0];
  if (!(Math.abs(x1 - x0) > 0.2)) throw new Error('the fighter did not walk: ' + x0 + ' to ' + x1);

  const shield = await spot(page, '/Canvas/BlockButton');
  await touch(page, 'touchStart', shield.x, shield.y, 2);
  const blocking = await until(page, 'the block', (d) => field(d, player, 'CharacterMovement', 'block') === true, 3000);
  await touch(page, 'touchEnd', 0, 0, 2);
  if (!blocking) throw new Error('no block');

  await tap(page, '/Canvas/PauseButton');
  const paused = await until(page, 'the pause', (d) => d.classFields['GameManager.pause'] === true, 3000);
  const clock = field(paused, '/GameManager', 'GameManager', 't');
  await page.waitForTimeout(1000);
  const later = field(await dump(page), '/GameManager', 'GameManager', 't');
  if (clock === undefined || later !== clock) throw new Error('the clock ran in the pause: ' + clock + ' to ' + later);
});

test('no page error, failed request or error response in any of the above', async () => {
  if (problems.length) throw new Error(problems.join('\n'));
});

// ---- the runner ----
const { server, url: root } = await serve();
const browser = await chromium.launch({
  executablePath: process.env.BB_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
});
const context = await browser.newContext(phone);
let passed = 0;
let failed = 0;
// BB_E2E_ONLY=word runs only the tests whose names hold the word (while working on one).
const only = process.env.BB_E2E_ONLY;
for (const t of tests.filter((x) => !only || x.name.includes(only))) {
  const page = await context.newPage();
  watch(page);
  const started = Date.now();
  try {
    // The service worker stays out of these runs: each step must reach the server.
    await t.body({ page, url: root + '?nosw=1' });
    passed++;
    console.log(`ok   ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${t.name}\n     ${String(e.message || e).split('\n').join('\n     ')}`);
    await page.screenshot({ path: path.join(site, '..', 'e2e-failure-' + (passed + failed) + '.png') }).catch(() => {});
  }
  await page.close();
}
await browser.close();
server.kill();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
