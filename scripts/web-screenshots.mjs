// Takes the web app manifest's screenshots of the game itself: the built site in headless
// Chromium as a phone held sideways (844x390 at device scale 2), the main menu and a fight
// played by the bot, written as JPEG into web/screenshots/ (kept in the repository, as the
// docs' pictures are; take them again when the menu or the fight changes how it looks).
//
//   node scripts/web-screenshots.mjs [SITE_DIR]   (after scripts/web --build-only)
import fs from 'node:fs';
import path from 'node:path';
import {
  launchBrowser, object, openGame, repo, serve, settled, siteFromArguments, tapToPlay, until,
} from '../tests/web/harness.mjs';

const out = path.join(repo, 'web/screenshots');
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const { server, url } = await serve(siteFromArguments());
const browser = await launchBrowser();
fs.mkdirSync(out, { recursive: true });
const shoot = (page, name) => page.screenshot({ path: path.join(out, name), type: 'jpeg', quality: 82 });
try {
  const context = await browser.newContext(phone);
  const menu = await context.newPage();
  await openGame(menu, url + '?nosw=1');
  await settled(menu);
  // The menu's pictures fade in over its first frames.
  await until(menu, 'the menu at rest', (d) => d.frame >= 90);
  await shoot(menu, 'menu.jpg');
  await menu.close();

  const fight = await context.newPage();
  await fight.goto(url + '?nosw=1&autoplay=1&seed=7&scene=GameScene');
  await tapToPlay(fight);
  const started = await until(fight, 'the fight to start', (d) => d.classFields['CharacterSounds.gamestarts'] === true, 120000);
  // A few seconds in, when the fighters have closed in on each other.
  await until(fight, 'the fight under way', (d) => d.frame >= started.frame + 240, 120000);
  if (!object(await until(fight, 'a frame', () => true), '/Canvas/PauseButton')) throw new Error('no fight on screen');
  await shoot(fight, 'fight.jpg');
  await context.close();
  console.log('screenshots in ' + out);
} finally {
  await browser.close();
  server.kill();
}
