// A player's first visit, from navigation to the interactive main menu (not a test: it prints
// figures and checks nothing), in headless Chromium with a phone's screen, a fresh browser
// profile each run (cold: no cache, no service worker yet), as medians over repeats:
//
// - as sent: every byte that came over the network (headers and bodies as compressed) until
//   the menu takes a tap, with the film shown and skipped by a tap after 1 s, on 127.0.0.1
//   and on slow 4G;
// - the time from navigation to "Tap to play" and to the interactive menu (its first frames
//   drawn), with the tap the moment the button shows and the film skipped the moment it
//   shows, unthrottled, on slow 4G (CDP: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up)
//   and with 4x CPU throttling.
//
//   node bench/web/first-visit.mjs [SITE_DIR] [--repeat N]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, serve, siteFromArguments } from '../../tests/web/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const at = args.indexOf('--repeat');
const repeats = at >= 0 ? Number(args.splice(at, 2)[1]) : 3;
process.argv = [process.argv[0], path.join(here, 'first-visit.mjs'), ...args];
const { server, url } = await serve(siteFromArguments());
const browser = await launchBrowser();
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const slow4g = { offline: false, latency: 150, downloadThroughput: (1.6e6 / 8), uploadThroughput: (750e3 / 8) };

async function visit({ network, cpu, watchMs }) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  if (cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  // A download cut off by the skip (the film) counts what came before it was cut.
  const partial = new Map();
  cdp.on('Network.dataReceived', (e) => partial.set(e.requestId, (partial.get(e.requestId) || 0) + e.encodedDataLength));
  cdp.on('Network.loadingFailed', (e) => { bytes += partial.get(e.requestId) || 0; });
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.bbReady === true, null, { timeout: 300000, polling: 20 });
  const ready = Date.now() - t0;
  const box = await page.locator('#play').boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForSelector('#film:not([hidden])', { timeout: 300000, polling: 20 });
  if (watchMs) await page.waitForTimeout(watchMs);
  await page.touchscreen.tap(100, 30);
  // Interactive: the menu has drawn a few frames, so its buttons take a tap.
  await page.waitForFunction(() => {
    const d = window.bbDump();
    if (!d || d.scene !== 'FirstScene') return false;
    window.bbMenuFrame = window.bbMenuFrame || d.frame;
    return d.frame >= window.bbMenuFrame + 3;
  }, null, { timeout: 300000, polling: 20 });
  const menu = Date.now() - t0;
  await cdp.send('Network.disable');
  await context.close();
  return { ready, menu, bytes };
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const runs = async (settings) => { const out = []; for (let i = 0; i < repeats; i++) out.push(await visit(settings)); return out; };
try {
  // On 127.0.0.1 the film's element buffers the whole film within the second it plays; on a
  // phone's link only what has played and a little more has come when it is skipped.
  for (const [name, settings] of [['127.0.0.1', {}], ['slow 4G', { network: slow4g }]]) {
    const sent = await runs({ ...settings, watchMs: 1000 });
    console.log(`as sent to the interactive menu, the film skipped after 1 s, ${name}: ${(median(sent.map((r) => r.bytes)) / 1e6).toFixed(2)} MB ` +
      `(runs ${sent.map((r) => (r.bytes / 1e6).toFixed(2)).join(' ')})`);
  }
  for (const [name, settings] of [['unthrottled', {}], ['slow 4G, cold', { network: slow4g }], ['4x CPU', { cpu: 4 }]]) {
    const r = await runs({ ...settings, watchMs: 0 });
    console.log(`${name}: navigation to "Tap to play" ${median(r.map((x) => x.ready))} ms, to the interactive menu ${median(r.map((x) => x.menu))} ms ` +
      `(runs ${r.map((x) => x.ready + '/' + x.menu).join(' ')})`);
  }
} finally {
  await browser.close();
  server.kill();
}
