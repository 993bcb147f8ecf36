// The page's main-thread tasks from navigation to the main menu's first frame (not a test: it
// prints figures and checks nothing), unthrottled and with CDP's 4x CPU throttling, in headless
// Chromium with a phone's screen. A long task there is a page that takes no tap and draws
// nothing until it ends; the aim is none over 100 ms. The tap on "Tap to play" comes the
// moment it shows (the film is left out with `scene=FirstScene`).
//
// Per run: the longest task before the tap (the page loading and the game set up behind "Tap to
// play") and how many of those took over 100 ms, the longest from the tap to the menu's first
// frame (that frame included: with a tap the moment the button shows it decodes the menu's
// pictures still owed), how many took over 50 ms, their sum over 50 ms each (the blocking
// time, as Lighthouse counts it), and what the longest ones ran (the script and function of
// their outermost calls, or the browser's own event).
//
//   node bench/web/start-tasks.mjs [SITE_DIR] [--repeat N] [--throttle 1,4] [--top N]
import { spawn } from 'node:child_process';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '../..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
};
const repeats = Number(option('--repeat', 3));
const throttles = option('--throttle', '1,4').split(',').map(Number);
const top = Number(option('--top', 6));
const site = path.resolve(args[0] || path.join(root, 'build/web/site'));

const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), site, '--port', '0', '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => server.stdout.on('data', (c) => { const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(c)); if (m) resolve(m[0]); }));
const browser = await chromium.launch({ executablePath: process.env.BB_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });

// The tasks of the page's main thread in a trace, each with what it ran.
function mainThreadTasks(events, page) {
  // The renderer's main thread that ran the page's own script.
  const mains = events.filter((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  const main = mains.find((m) => events.some((e) => e.pid === m.pid && e.tid === m.tid && e.args && e.args.data &&
    typeof e.args.data.url === 'string' && e.args.data.url.endsWith('shell.js')));
  const pid = main ? main.pid : null;
  const tid = main ? main.tid : null;
  const mark = events.find((e) => e.name === 'bb-tap');
  const tap = mark ? mark.ts : undefined;
  const onMain = events.filter((e) => e.pid === pid && e.tid === tid && e.ph === 'X' && typeof e.dur === 'number');
  // The outermost task events only: the scheduler's and the thread's both wrap each task.
  const wrappers = onMain.filter((e) => e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask');
  const tasks = [];
  let end = -Infinity;
  for (const t of [...wrappers].sort((a, b) => a.ts - b.ts || b.dur - a.dur)) {
    if (t.ts + t.dur <= end) continue;
    tasks.push(t);
    end = t.ts + t.dur;
  }
  return tasks.map((t) => {
    const inner = onMain.filter((e) => e !== t && e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur && e.dur > t.dur * 0.2 && !wrappers.includes(e));
    const what = inner.sort((a, b) => b.dur - a.dur).slice(0, 3).map((e) => {
      const d = (e.args && (e.args.data || e.args.beginData)) || {};
      const where = d.url ? d.url.replace(page, '') : '';
      return e.name + (d.functionName ? ' ' + d.functionName : '') + (where ? ' ' + where : '') + ' ' + (e.dur / 1000).toFixed(0);
    });
    return { ts: t.ts, ms: t.dur / 1000, what, afterTap: tap !== undefined && t.ts > tap };
  });
}

async function start(throttle) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const events = [];
  cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
  const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', {
    transferMode: 'ReportEvents',
    traceConfig: { includedCategories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute', 'blink.user_timing', '__metadata'] },
  });
  await page.goto(url + '?nosw=1&scene=FirstScene');
  await page.waitForFunction(() => window.bbReady === true, null, { timeout: 120000, polling: 20 });
  const box = await page.locator('#play').boundingBox();
  await page.evaluate(() => performance.mark('bb-tap'));
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => { const d = window.bbDump(); return d && d.scene === 'FirstScene' && d.frame >= 1; }, null, { timeout: 120000, polling: 20 });
  await cdp.send('Tracing.end');
  await done;
  await context.close();
  return mainThreadTasks(events, url);
}

for (const throttle of throttles) {
  for (let i = 0; i < repeats; i++) {
    const tasks = await start(throttle);
    const long = tasks.filter((t) => t.ms > 50).sort((a, b) => b.ms - a.ms);
    const blocking = long.reduce((sum, t) => sum + t.ms - 50, 0);
    const longest = (list) => (list[0] ? list[0].ms : 0).toFixed(0);
    const before = long.filter((t) => !t.afterTap);
    console.log(`${throttle}x CPU, run ${i + 1}: longest task before the tap ${longest(before)} ms ` +
      `(${before.filter((t) => t.ms > 100).length} over 100 ms), from the tap to the menu's first frame ${longest(long.filter((t) => t.afterTap))} ms; ` +
      `${long.length} tasks over 50 ms, blocking ${blocking.toFixed(0)} ms`);
    for (const t of long.slice(0, top)) console.log(`    ${t.ms.toFixed(0)} ms${t.afterTap ? ' (after the tap)' : ''}: ${t.what.join(' | ')}`);
  }
}
await browser.close();
server.kill();
