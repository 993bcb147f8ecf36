// The browser build end to end, in headless Chromium emulating a phone held sideways (844x390,
// touch, device scale 3). Every step a player takes is a real touch sent through the browser's
// input (Playwright's touchscreen and CDP touch events), never a call into the game; the game's
// state is read back through the page's bbDump() and bbLocate(). The tests share one browser
// profile, so what one saves the next finds.
//
//   node e2e.test.mjs SITE_DIR        (prints "N passed, N failed"; exit code 1 on a failure)
import {
  field, go, landscape, object, open, openGame, portrait, reopenGame, playFirstFight, runTests, savedSize, scene, settled, spot, storeSettled,
  spotBox, stored, suite, tap, tapToPlay, touch, until, dump,
} from './harness.mjs';

const { tests, test } = suite();

test('the menu opens by touch: tap to play, the film skipped, the canvas edge to edge, no exit button', async ({ page, url }) => {
  await page.goto(url);
  await tapToPlay(page);
  // A tap on the film must skip it: the film is waited for here, not taken as ended.
  await page.waitForSelector('#film:not([hidden])', { timeout: 60000 });
  if (!(await page.locator('#film-hint').isVisible())) throw new Error('no hint that a tap skips the film');
  await page.touchscreen.tap(100, 30);
  const d = await scene(page, 'FirstScene');
  // The skipped film keeps no source, so its download stops with it.
  const film = await page.evaluate(() => ({
    src: document.getElementById('film').getAttribute('src'),
    preload: document.getElementById('film').preload,
    hint: document.getElementById('film-hint').hidden,
  }));
  if (film.src !== null || film.preload === 'auto' || !film.hint) throw new Error('after the skip: ' + JSON.stringify(film));
  const canvas = await page.locator('#canvas').boundingBox();
  if (Math.round(canvas.width) !== 844 || Math.round(canvas.height) !== 390) {
    throw new Error('the canvas does not fill the 19.5:9 screen: ' + canvas.width + 'x' + canvas.height);
  }
  if (await page.evaluate(() => window.bbLocate('/Canvas/ExitButton'))) throw new Error('the exit button shows in a browser');
  if (!object(d, '/Canvas/CampaignButton').shown) throw new Error('the campaign button is hidden');
});

test('the browser\'s frames hand their spare time to work done ahead', async ({ page, url }) => {
  await openGame(page, url);
  const stats = () => page.evaluate(() => JSON.parse(Module.ccall('bb_frame_stats', 'string', [], [])));
  const before = await stats();
  const end = Date.now() + 60000;
  let now = before;
  while (now.frames < before.frames + 60) {
    if (Date.now() > end) throw new Error('the frames stopped: ' + JSON.stringify(now));
    await page.waitForTimeout(200);
    now = await stats();
  }
  // A menu frame's work is a few milliseconds of a refresh of 16.7 or less: most frames have
  // time to spare, and it is handed on.
  const idle = now.idleFrames - before.idleFrames;
  const spare = (now.spareMs - before.spareMs) / Math.max(idle, 1);
  if (idle < (now.frames - before.frames) / 2 || !(spare > 1)) {
    throw new Error(idle + ' of ' + (now.frames - before.frames) + ' frames gave spare time, ' + spare.toFixed(1) + ' ms each');
  }
  if (!(now.periodMs > 4 && now.periodMs <= 16.7)) throw new Error('the refresh period followed is ' + now.periodMs + ' ms');
  console.log('  ' + idle + ' frames gave ' + spare.toFixed(1) + ' ms each to work done ahead; ' + (now.decodes - now.decodesWhileDrawing) + ' pictures decoded without a frame waiting');
});

test('every phone from 16:9 to 21:9 is filled edge to edge; only beyond that are there bars', async ({ page, url }) => {
  await openGame(page, url);
  // The page's size, the canvas's box on it and the game's screen (the canvas's pixels).
  const shapes = [
    { viewport: { width: 915, height: 412 }, box: [915, 412], screen: [1599, 720] }, // 20:9
    { viewport: { width: 960, height: 412 }, box: [960, 412], screen: [1678, 720] }, // 21:9
    { viewport: { width: 732, height: 412 }, box: [732, 412], screen: [1280, 720] }, // 16:9
    { viewport: { width: 1100, height: 412 }, box: [961, 412], screen: [1680, 720] }, // wider: bars at the sides
    { viewport: { width: 600, height: 412 }, box: [600, 337], screen: [1280, 720] }, // 4:3-ish: bars above and below
  ];
  try {
    for (const shape of shapes) {
      await page.setViewportSize(shape.viewport);
      const seen = () => page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { box: [Math.round(r.width), Math.round(r.height)], screen: [c.width, c.height], left: r.left, top: r.top };
      });
      const end = Date.now() + 10000;
      let now = await seen();
      while (Math.abs(now.screen[0] - shape.screen[0]) > 1 && Date.now() < end) {
        await page.waitForTimeout(100);
        now = await seen();
      }
      const near = (a, b) => Math.abs(a[0] - b[0]) <= 1 && Math.abs(a[1] - b[1]) <= 1;
      if (!near(now.box, shape.box) || !near(now.screen, shape.screen)) {
        throw new Error('at ' + shape.viewport.width + 'x' + shape.viewport.height + ' the canvas is ' + JSON.stringify(now));
      }
      // Centred: the bars, where there are any, are even.
      const [bx, by] = [(shape.viewport.width - now.box[0]) / 2, (shape.viewport.height - now.box[1]) / 2];
      if (Math.abs(now.left - bx) > 1 || Math.abs(now.top - by) > 1) throw new Error('the canvas is off centre: ' + JSON.stringify(now));
    }
    // The game's buttons are still where a finger finds them on the widest screen.
    await page.setViewportSize({ width: 915, height: 412 });
    await page.waitForFunction(() => document.getElementById('canvas').width === 1599, null, { timeout: 10000 });
    await open(page, 'CampaignButton', 'DemocraticButton');
  } finally {
    await page.setViewportSize(landscape.viewport);
  }
});

test('held upright the phone shows "turn your phone" over the game; turned back the game fills the screen', async ({ page, url }) => {
  await openGame(page, url);
  await page.setViewportSize(portrait);
  const turn = page.locator('#turn');
  await turn.waitFor({ state: 'visible', timeout: 10000 });
  const text = await turn.textContent();
  if (!/turn your phone/i.test(text)) throw new Error('the portrait notice says: ' + text);
  const box = await turn.boundingBox();
  if (box.width < portrait.width || box.height < portrait.height) throw new Error('the notice does not cover the game: ' + JSON.stringify(box));
  await page.setViewportSize(landscape.viewport);
  await turn.waitFor({ state: 'hidden', timeout: 10000 });
  await page.waitForFunction(() => Math.round(document.getElementById('canvas').getBoundingClientRect().height) === 390, null, { timeout: 10000 });
});

test('the page lets a player zoom, yet a pinch over the game zooms nothing', async ({ page, url }) => {
  await openGame(page, url);
  // Zoom left to the player (accessibility audits flag a viewport that forbids it); the game's
  // own gestures are kept off the page by CSS touch-action instead.
  const viewport = await page.getAttribute('meta[name="viewport"]', 'content');
  if (/user-scalable\s*=\s*(no|0)|maximum-scale/i.test(viewport)) throw new Error('the viewport forbids zoom: ' + viewport);
  // Two fingers spreading over the canvas, as a player zooms a page.
  const cdp = await page.context().newCDPSession(page);
  const box = await page.locator('#canvas').boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  const fingers = (apart) => [{ x: x - apart, y, id: 1 }, { x: x + apart, y, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(20) });
  for (let apart = 30; apart <= 200; apart += 10) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(apart) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await settled(page);
  const seen = await page.evaluate(() => ({ scale: visualViewport.scale, width: document.getElementById('canvas').getBoundingClientRect().width }));
  if (seen.scale !== 1 || Math.round(seen.width) !== 844) throw new Error('a pinch over the game zoomed the page: ' + JSON.stringify(seen));
  await cdp.detach();
});

test('the manifest installs the game: an id, a maskable icon opaque with its picture in the safe zone, screenshots of the game', async ({ page, url }) => {
  await page.goto(url);
  const base = new URL(await page.getAttribute('link[rel="manifest"]', 'href'), page.url()).href;
  const manifest = await (await page.request.get(base)).json();
  if (!manifest.id || !manifest.start_url || manifest.display !== 'fullscreen') throw new Error('manifest: ' + JSON.stringify(manifest));
  // Each picture as the page decodes it: its size, how many pixels are not opaque, and how
  // many of the picture's own (the outline's ink, the gold burst, the white fist) lie outside
  // the middle circle of 40 % of the size, which is all a launcher's mask is sure to keep.
  // The background is the two parties' blue and red, shaded.
  const look = (src) => page.evaluate(async (href) => {
    const img = new Image();
    img.src = href;
    await img.decode();
    const c = document.createElement('canvas');
    [c.width, c.height] = [img.naturalWidth, img.naturalHeight];
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const { data } = g.getImageData(0, 0, c.width, c.height);
    let transparent = 0, outside = 0;
    const drawn = (r, gr, b) => r + gr + b < 200 || (r > 180 && gr > 120 && b < 110) || (r > 200 && gr > 200 && b > 200);
    for (let y = 0; y < c.height; y++) {
      for (let x = 0; x < c.width; x++) {
        const i = (y * c.width + x) * 4;
        if (data[i + 3] < 255) transparent++;
        const r = Math.hypot(x + 0.5 - c.width / 2, y + 0.5 - c.height / 2) / c.width;
        if (r > 0.4 && drawn(data[i], data[i + 1], data[i + 2])) outside++;
      }
    }
    return { width: c.width, height: c.height, transparent, outside };
  }, new URL(src, base).href);
  const maskable = manifest.icons.filter((i) => i.purpose === 'maskable');
  if (!maskable.some((i) => i.sizes === '512x512')) throw new Error('no maskable icon of 512 pixels');
  for (const icon of maskable) {
    const seen = await look(icon.src);
    if (seen.width + 'x' + seen.height !== icon.sizes) throw new Error(icon.src + ' is ' + seen.width + 'x' + seen.height);
    if (seen.transparent || seen.outside) throw new Error(icon.src + ': ' + seen.transparent + ' pixels not opaque, ' + seen.outside + ' of the picture outside the safe zone');
  }
  const shots = manifest.screenshots || [];
  if (!shots.some((s) => s.form_factor === 'wide') || !shots.some((s) => !s.form_factor)) throw new Error('screenshots for phones and for wide screens wanted');
  for (const shot of shots) {
    const seen = await look(shot.src);
    if (seen.width + 'x' + seen.height !== shot.sizes || !shot.label) throw new Error(shot.src + ' is ' + seen.width + 'x' + seen.height + ', listed ' + shot.sizes);
  }
});

test('sound runs after the first tap and comes back on a touch after being suspended', async ({ page, url }) => {
  await openGame(page, url);
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running', null, { timeout: 10000 });
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended');
  await touch(page, 'touchStart', 700, 50);
  await touch(page, 'touchEnd', 700, 50);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 10000 });
});

test('a setting survives a reload', async ({ page, url }) => {
  await openGame(page, url);
  await go(page, 'SettingsButton', 'Settings');
  await settled(page);
  const before = stored(await dump(page), 'SoundOFFON') || 'ON';
  await tap(page, 'SoundSwitch');
  const want = before === 'ON' ? 'OFF' : 'ON';
  await until(page, 'the sound switch stored', (d) => stored(d, 'SoundOFFON') === want);
  await storeSettled(page);
  // Each commit is in the store's file alone: the copy to IndexedDB holds no log beside it.
  if ((await savedSize(page, '/data/prefs.db-wal')) >= 0) throw new Error('a write-ahead log is copied to IndexedDB');
  const d = await reopenGame(page);
  if (stored(d, 'SoundOFFON') !== want) throw new Error('after a reload the sound setting is ' + stored(d, 'SoundOFFON'));
  if (want === 'OFF') {
    // Put the sound back for the fights that follow.
    await go(page, 'SettingsButton', 'Settings');
    await settled(page);
    await tap(page, 'SoundSwitch');
    await until(page, 'the sound back on', (x) => stored(x, 'SoundOFFON') === 'ON');
    await storeSettled(page);
  }
});

test('a set is kept over a reload that comes right after it', async ({ page, url }) => {
  await openGame(page, url);
  // Twice, so the setting ends as it began.
  for (let i = 0; i < 2; i++) {
    await go(page, 'SettingsButton', 'Settings');
    await settled(page);
    const before = stored(await dump(page), 'SoundOFFON') || 'ON';
    await tap(page, 'SoundSwitch');
    await until(page, 'the sound switch set', (d) => (stored(d, 'SoundOFFON') || 'ON') !== before);
    // No wait for the copy: the page is left at once, as a player closing the tab would.
    const d = await reopenGame(page);
    if ((stored(d, 'SoundOFFON') || 'ON') === before) throw new Error('the set made just before the reload was lost');
  }
});

test('a campaign started by taps, one fight played to its end panel, the win found after a reload', async ({ page, url }) => {
  await openGame(page, url + '&autoplay=1');
  // The first campaign fight teaches first; the bot taps through the lesson and fights.
  const end = await playFirstFight(page);
  const won = stored(end, 'FightOne');
  // The bot may win or lose: a win stores the fight's time, a loss 0; either must survive.
  if (!(won >= 0)) throw new Error('no stored result for the first fight');
  // The reload comes once the last copy to IndexedDB is done (the page also copies on
  // pagehide, which a browser may cut short).
  await storeSettled(page);
  const d = await reopenGame(page);
  if (stored(d, 'FightOne') !== won) throw new Error('after a reload FightOne is ' + stored(d, 'FightOne') + ', not ' + won);
  const saved = await savedSize(page, '/data/prefs.db');
  if (!(saved > 0)) throw new Error('the store is not in IndexedDB');
  console.log('  fight result ' + won + ', store in IndexedDB ' + saved + ' bytes');
});

test('in a fight the joystick walks the fighter, the shield blocks and the pause stops the clock', async ({ page, url }) => {
  await page.goto(url + '&scene=GameScene');
  await tapToPlay(page);
  const started = await until(page, 'the fight to start', (d) => d.classFields['CharacterSounds.gamestarts'] === true, 120000);
  const player = started.classFields['HealthManager.Player'];
  const x0 = object(started, player).position[0];
  const stick = await spot(page, '/Canvas/JoyStick');
  await touch(page, 'touchStart', stick.x, stick.y, 1);
  await touch(page, 'touchMove', stick.x + stick.hx * 0.9, stick.y, 1);
  // Held until the fighter has moved, however few frames the machine draws meanwhile.
  const walked = await until(page, 'the fighter to walk', (d) => Math.abs(object(d, player).position[0] - x0) > 0.2, 10000)
    .catch(async () => { throw new Error('the fighter did not walk from ' + x0); });
  await touch(page, 'touchEnd', 0, 0, 1);
  if (!walked) throw new Error('no walk');

  const shield = await spot(page, '/Canvas/BlockButton');
  await touch(page, 'touchStart', shield.x, shield.y, 2);
  await until(page, 'the block', (d) => field(d, player, 'CharacterMovement', 'block') === true, 10000);
  await touch(page, 'touchEnd', 0, 0, 2);

  // A notice that stays for the rest of the fight (the store's copy failed, with its "Try
  // again") keeps the health bars, the clock and the pause button in sight.
  const hud = await Promise.all(['/Canvas/PlayerHealth', '/Canvas/AiHealth', '/Canvas/Clock', '/Canvas/PauseButton']
    .map(async (path) => ({ path, box: await spotBox(page, path) })));
  const box = await page.evaluate(() => {
    document.getElementById('notice-text').textContent = 'Progress could not be saved (is the storage full?); it is kept until this page closes.';
    document.getElementById('notice-retry').hidden = false;
    document.getElementById('notice').hidden = false;
    const r = document.getElementById('notice').getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
  });
  await page.evaluate(() => { document.getElementById('notice').hidden = true; });
  for (const { path, box: b } of hud) {
    if (box.left < b.right && b.left < box.right && box.top < b.bottom && b.top < box.bottom) {
      throw new Error('the notice ' + JSON.stringify(box) + ' covers ' + path + ' ' + JSON.stringify(b));
    }
  }

  await tap(page, '/Canvas/PauseButton');
  const paused = await until(page, 'the pause', (d) => d.classFields['GameManager.pause'] === true, 10000);
  const clock = field(paused, '/GameManager', 'GameManager', 't');
  // The clock must stand while frames go on: wait for frames, not for a time.
  const later = await until(page, 'frames in the pause', (d) => d.frame >= paused.frame + 30, 30000);
  const after = field(later, '/GameManager', 'GameManager', 't');
  if (clock === undefined || after !== clock) throw new Error('the clock ran in the pause: ' + clock + ' to ' + after);
});

await runTests(tests);
