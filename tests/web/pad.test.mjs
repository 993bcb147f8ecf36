// A game pad in the browser: a pad in the standard layout is put into the page's Gamepad API
// (navigator.getGamepads() and the gamepadconnected event, as the browser announces a pad
// once a button is pressed) before the game starts, and the player goes from "Tap to play"
// through the film, the menu and a new campaign into the first fight, walks and hits there and
// pauses, on that pad alone: no touch, no click, no call into the game. The game reaches the
// pad through emscripten's SDL, exactly as a real pad; what it did is read back from bbDump().
//
//   node pad.test.mjs SITE_DIR        (prints "N passed, N failed"; exit code 1 on a failure)
import { dump, field, object, stored, suite, runTests, until } from './harness.mjs';

const { tests, test } = suite();

// The standard layout's buttons and axes (w3c.github.io/gamepad/#remapping).
const A = 0, B = 1, X = 2, START = 9, LEFT = 14, RIGHT = 15;
const STICK_X = 0;

/// Installs a pad that is not yet connected; window.bbTestPad drives it.
function installPad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = {
    id: 'Test pad (STANDARD GAMEPAD Vendor: 0000 Product: 0000)', index: 0, connected: true,
    mapping: 'standard', timestamp: performance.now(), axes: [0, 0, 0, 0], buttons, vibrationActuator: null,
  };
  let plugged = false;
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true, value: () => [plugged ? pad : null, null, null, null],
  });
  const changed = () => { pad.timestamp = performance.now(); };
  window.bbTestPad = {
    connect() {
      plugged = true;
      const e = new Event('gamepadconnected');
      e.gamepad = pad;
      window.dispatchEvent(e);
    },
    button(i, down) {
      buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
      changed();
    },
    axis(i, value) {
      pad.axes[i] = value;
      changed();
    },
  };
}

/// Waits until the game has run `n` more frames (the game samples the pad once a frame).
async function frames(page, n) {
  const from = (await until(page, 'a frame', () => true)).frame;
  return until(page, n + ' frames', (d) => d.frame >= from + n, 30000);
}

/// A button pressed and let go, held for a few of the game's frames as a thumb would.
async function press(page, button) {
  await page.evaluate((b) => window.bbTestPad.button(b, true), button);
  await frames(page, 3);
  await page.evaluate((b) => window.bbTestPad.button(b, false), button);
  return frames(page, 3);
}

/// The words a label shows (its Text component).
const words = (d, path) => field(d, path, 'Text', 'text');

/// Presses A until the scene is `name` (a press is lost while a scene starts, as on a device).
async function pressInto(page, button, name) {
  for (let attempt = 0; attempt < 3; attempt++) {
    await press(page, button);
    const d = await until(page, 'scene ' + name, (x) => x.scene === name, 15000).catch(() => null);
    if (d) return until(page, name + ' running', (x) => x.scene === name && x.frame >= d.frame + 5);
  }
  throw new Error('pad button ' + button + ' did not lead into ' + name + ' (scene ' + (await dump(page)).scene + ')');
}

test('a pad alone plays from "Tap to play" through the menus into a fight: it walks, hits and pauses', async ({ page, url }) => {
  await page.addInitScript(installPad);
  await page.goto(url);
  await page.waitForFunction(() => window.bbReady === true, null, { timeout: 120000 });
  await page.evaluate(() => window.bbTestPad.connect());
  const playWords = await page.locator('#play').textContent();
  if (playWords !== 'Press A to play') throw new Error('with a pad the start button says "' + playWords + '"');

  // The page takes A on its release: the game starts, then the film is skipped the same way.
  await page.evaluate(() => window.bbTestPad.button(0, true));
  await page.waitForTimeout(100);
  await page.evaluate(() => window.bbTestPad.button(0, false));
  await page.waitForSelector('#film:not([hidden])', { timeout: 60000 });
  const hint = await page.locator('#film-hint').textContent();
  if (hint !== 'Press A to skip') throw new Error('with a pad the film says "' + hint + '"');
  await page.evaluate(() => window.bbTestPad.button(0, true));
  await page.waitForTimeout(100);
  await page.evaluate(() => window.bbTestPad.button(0, false));
  let d = await until(page, 'the menu', (x) => x.scene === 'FirstScene' && x.frame > 5, 60000);
  if (d.focus !== null) throw new Error('the A that skipped the film reached the menu: the focus is on ' + d.focus);

  // The menu: A opens the party question, the d-pad moves, A picks.
  await press(page, A);
  d = await until(page, 'the party question', (x) => object(x, '/Canvas/PartyPanel').shown, 10000);
  if (d.device !== 'pad' || d.focus !== '/Canvas/PartyPanel/Box/DemocraticButton') {
    throw new Error('after A on the menu: device ' + d.device + ', focus ' + d.focus);
  }
  await press(page, RIGHT);
  d = await until(page, 'the focus to move right', (x) => x.focus === '/Canvas/PartyPanel/Box/RepublicanButton', 10000);
  await press(page, LEFT);
  await until(page, 'the focus back left', (x) => x.focus === '/Canvas/PartyPanel/Box/DemocraticButton', 10000);
  await pressInto(page, A, 'ChooseCampaignFighter');
  await press(page, A);
  await until(page, 'the fighter picked', (x) => x.focus === '/Canvas/PlayButton', 10000);
  d = await pressInto(page, A, 'ArcadeScene');
  if (stored(d, 'Party') !== 'Democratic') throw new Error('the party stored is ' + stored(d, 'Party'));
  const button = '/OverlayCanvas/FirstScreen/FirstScreenGlyph/FirstScreenPadButton';
  if (!object(d, button).shown || words(d, button) !== 'A') {
    throw new Error('the campaign screen shows no pad A: "' + words(d, button) + '"');
  }
  await press(page, A);
  await until(page, 'the first campaign screen gone', (x) => !object(x, '/OverlayCanvas/FirstScreen').shown, 10000);
  // B goes back to the menu and A comes back: the back action works in the browser too.
  await pressInto(page, B, 'FirstScene');
  await pressInto(page, A, 'ArcadeScene');
  d = await pressInto(page, A, 'GameScene');

  // The tutorial, one A per card.
  d = await until(page, 'the first card', (x) => object(x, '/TutorialCanvas/Screen1').shown, 30000);
  if (words(d, '/TutorialCanvas/Screen1/Hint') !== 'PAD A to continue') {
    throw new Error('the first card says "' + words(d, '/TutorialCanvas/Screen1/Hint') + '"');
  }
  for (let card = 0; card < 4 && !d.classFields['TutorialManager.tutorialCompleted']; card++) {
    await press(page, A);
    d = await frames(page, 30);
  }
  d = await until(page, 'the fight to start', (x) => x.classFields['CharacterSounds.gamestarts'] === true, 120000);

  // Walk right on the stick until the fighter has moved.
  const player = d.classFields['HealthManager.Player'];
  const x0 = object(d, player).position[0];
  await page.evaluate((i) => window.bbTestPad.axis(i, 1), STICK_X);
  await until(page, 'the fighter to walk', (x) => Math.abs(object(x, player).position[0] - x0) > 0.2, 10000)
    .catch(async () => { throw new Error('the stick did not walk the fighter from ' + x0); });
  await page.evaluate((i) => window.bbTestPad.axis(i, 0), STICK_X);

  // X attacks: the attack button's clock starts again at the press. A fighter still sliding
  // (or pushed) refuses an attack, as under a finger, so the press may need another go. The
  // clock is back at its end a quarter of a second after the press, sooner than a dump polled
  // from here may come on a busy machine, so the page itself watches it every frame.
  let attacked = false;
  for (let attempt = 0; attempt < 5 && !attacked; attempt++) {
    await frames(page, 20);
    const before = field(await dump(page), player, 'CharacterMovement', 'StartFistOrLeg');
    await page.evaluate((b) => window.bbTestPad.button(b, true), X);
    attacked = await page.waitForFunction(([path, was]) => {
      const d = window.bbDump && window.bbDump();
      const o = d && d.objects.find((k) => k.path === path);
      const c = o && o.components.find((k) => k.type === 'CharacterMovement');
      return Boolean(c) && c.fields.StartFistOrLeg < was;
    }, [player, before], { polling: 'raf', timeout: 2000 }).then(() => true, () => false);
    await page.evaluate((b) => window.bbTestPad.button(b, false), X);
    await frames(page, 3);
  }
  if (!attacked) throw new Error('X never attacked');

  // Start pauses and resumes.
  await press(page, START);
  await until(page, 'the pause', (x) => x.classFields['GameManager.pause'] === true, 10000);
  d = await dump(page);
  if (d.focus !== '/Canvas/QuitButton') throw new Error('paused, the focus is on ' + d.focus);
  await press(page, START);
  await until(page, 'the fight to go on', (x) => x.classFields['GameManager.pause'] === false, 10000);
}, { fresh: true });

test('keys alone start the game and skip the film, and the key the page took never reaches the menu', async ({ page, url }) => {
  await page.goto(url);
  await page.waitForFunction(() => window.bbReady === true, null, { timeout: 120000 });
  await page.keyboard.press('Enter');
  await page.waitForSelector('#film:not([hidden])', { timeout: 60000 });
  const hint = await page.locator('#film-hint').textContent();
  if (hint !== 'Press Enter to skip') throw new Error('after a key the film says "' + hint + '"');
  await page.keyboard.press('Enter');
  let d = await until(page, 'the menu', (x) => x.scene === 'FirstScene' && x.frame > 5, 60000);
  if (d.focus !== null) throw new Error('the Enter that skipped the film reached the menu: the focus is on ' + d.focus);
  await page.keyboard.press('Enter');
  d = await until(page, 'the party question', (x) => object(x, '/Canvas/PartyPanel').shown, 10000);
  if (d.device !== 'keys' || d.focus !== '/Canvas/PartyPanel/Box/DemocraticButton') {
    throw new Error('after Enter on the menu: device ' + d.device + ', focus ' + d.focus);
  }
}, { fresh: true });

await runTests(tests);
