// A replay shared as a link, end to end: a fight played by the native game (headless, keys and
// touches from a script) is kept as a replay; the same file, put into a link of the page's
// address, is opened in headless Chromium and played; it must end in the same dump as the
// native game's replay of that file; its BACK leads to the menu, and shared again from the
// replays screen it makes the same link. A damaged link is refused with the reason on the screen.
// Prints the time from opening the link to the replayed fight's first frame.
//
//   node replay.test.mjs SITE_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { dump, repo, runTests, scene, suite, tap, tapToPlay, until } from './harness.mjs';

const { tests, test } = suite();
const game = process.env.BB_GAME_EXE || path.join(repo, 'build/default/app/ballotbrawl');

/// A player's hands for about 25 seconds of a free fight: walking, punches, blocks, the pad.
function fightScript() {
  let dice = 12345;
  const roll = (n) => { dice = (dice * 1103515245 + 12345) % 2147483648; return dice % n; };
  const lines = ['frames 90', 'drag JoyStick 1.5 0', 'frames 40', 'release JoyStick', 'key right down'];
  for (let step = 0; step < 70; step++) {
    const r = roll(4);
    if (r === 0) lines.push('key j down', 'frames 2', 'key j up');
    else if (r === 1) lines.push('key l down', `frames ${10 + roll(20)}`, 'key l up');
    else if (r === 2) lines.push('tap AttackButton');
    else lines.push('key right up', 'key left down', `frames ${5 + roll(10)}`, 'key left up', 'key right down');
    lines.push(`frames ${6 + roll(10)}`);
  }
  lines.push('key right up', 'frames 30');
  return lines.join('\n') + '\n';
}

/// The native game's replay of a fight it played, and the dump its replay ends in.
function nativeReplay() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bb-replay-'));
  const data = path.join(dir, 'data');
  const run = (...args) => execFileSync(game, [...args, '--data-dir', data], { stdio: ['ignore', 'ignore', 'pipe'] });
  for (const pref of [['ArcadeOrNormal', 'string', 'Normal'], ['FighterChoose', 'int', '3'], ['FighterOponent', 'int', '8'],
    ['Background', 'int', '2'], ['tutorial', 'int', '1'], ['SoundOFFON', 'string', 'OFF']]) {
    run('prefs', 'set', ...pref);
  }
  fs.writeFileSync(path.join(dir, 'fight.txt'), fightScript());
  run('--headless', '--scene', 'GameScene', '--seed', '9', '--script', path.join(dir, 'fight.txt'));
  const file = path.join(data, 'replays', 'replay-1.bbreplay');
  run('--headless', '--replay', file, '--dump', path.join(dir, 'watched.json'));
  const bytes = fs.readFileSync(file);
  const end = JSON.parse(fs.readFileSync(path.join(dir, 'watched.json'), 'utf8'));
  fs.rmSync(dir, { recursive: true, force: true });
  return { bytes, end };
}

const base64url = (bytes) => Buffer.from(bytes).toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');

/// The first place two dumps differ, for the failure's message.
function firstDifference(a, b, at = '') {
  if (JSON.stringify(a) === JSON.stringify(b)) return null;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return at + ': ' + JSON.stringify(a) + ' / ' + JSON.stringify(b);
  for (const k of new Set([...Object.keys(a), ...Object.keys(b)])) {
    const d = firstDifference(a[k], b[k], at + '/' + (a[k] && a[k].path ? a[k].path : k));
    if (d) return d;
  }
  return at;
}

// The game's screen is 720 pixels high and as wide as the page's shape: a 16:9 page gives the
// headless game's 1280 x 720, so the two runs lay out the same screen.
const sixteenByNine = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, hasTouch: true };

test('a replay opened from a link plays to the same end as the native game\'s replay of the file', async ({ browser, root }) => {
  const { bytes, end } = nativeReplay();
  const context = await browser.newContext(sixteenByNine);
  const page = await context.newPage();
  try {
    await page.goto(root + '?nosw=1#replay=' + base64url(bytes));
    await tapToPlay(page);
    // Held at its last frame, the replay's dump stands still there.
    const last = await until(page, 'the replay\'s last frame', (d) => d.scene === 'GameScene' && d.frame >= end.frame, 180000);
    const difference = firstDifference(end, last);
    if (difference) throw new Error('the browser\'s replay ended otherwise than the native one: ' + difference);
    const times = await page.evaluate(() => ({ scenes: window.bbSceneTimes, opened: window.bbLinkOpenedAt }));
    const first = times.scenes.find((s) => s.scene === 'GameScene');
    if (!first) throw new Error('the fight scene never ran: ' + JSON.stringify(times));
    if (times.scenes[0].scene !== 'GameScene') throw new Error('a scene ran before the replay: ' + JSON.stringify(times.scenes));
    // BACK leads on to the menu; the link's fight is kept among the visitor's replays, and
    // shared from there it makes the very same link.
    await page.keyboard.press('Escape');
    await scene(page, 'FirstScene', 60000);
    await tap(page, '/Canvas/ReplaysButton');
    await scene(page, 'Replays', 60000);
    await tap(page, '/Canvas/Box/Row1/KeepButton');
    const shared = await page.waitForFunction(() => window.bbSharedLink, null, { timeout: 10000 }).then((h) => h.jsonValue());
    if (!shared.endsWith('#replay=' + base64url(bytes))) throw new Error('the shared link carries other bytes: ' + shared.slice(0, 120));
    if (!(await page.evaluate(() => location.hash)).startsWith('#replay=')) throw new Error('the link is not in the address bar');
    console.log(`  ${bytes.length} bytes for ${(end.time - 0).toFixed(0)} s of game clock; the link's first replayed frame `
      + `${first.at.toFixed(0)} ms after the page opened (${(first.at - times.opened).toFixed(0)} ms after the game started on it)`);
  } finally {
    await context.close();
  }
});

test('a damaged link is refused with the reason on the screen, and the game starts as always', async ({ browser, root }) => {
  const { bytes } = nativeReplay();
  const damaged = Buffer.from(bytes);
  damaged[damaged.length >> 1] ^= 0x5a;
  const context = await browser.newContext(sixteenByNine);
  const page = await context.newPage();
  try {
    await page.goto(root + '?nosw=1#replay=' + base64url(damaged));
    await tapToPlay(page);
    await page.waitForFunction(() => window.bbNotices.some((n) => n.includes('cannot be played')), null, { timeout: 60000 });
    const notices = await page.evaluate(() => window.bbNotices);
    if (!notices.includes('This replay cannot be played: the replay is damaged')) throw new Error('notices: ' + JSON.stringify(notices));
    if (!(await page.locator('#notice').isVisible())) throw new Error('the reason is not on the screen');
    const d = await dump(page);
    if (d && d.scene === 'GameScene') throw new Error('the damaged replay was played');
  } finally {
    await context.close();
  }
});

await runTests(tests);
