// Where a fight frame's time goes in headless Chromium (not a test: it prints figures and checks
// nothing). A fight with the bot on both sides runs for a few seconds per setting; for each it
// prints medians over the repeats of:
//
// - fps: animation frames the page got per second;
// - frame ms: the page's main thread inside the game's animation-frame call (the engine's
//   frame and SDL's WebGL calls), median and 90th percentile;
// - webgl ms: of that, the time inside WebGL calls (SDL's drawing as the browser takes it);
// - game ms: the rest, the engine's own work and SDL's bookkeeping; its worst frame (the
//   median over the repeats of each run's worst) and the first run's five worst frames;
// - main busy: the main thread's whole task time per frame (the game, the page's style, layout
//   and paint, the compositor's commit), from CDP Performance.getMetrics;
// - cpu ms: processor time per frame of the page's renderer process and of the GPU process,
//   which in headless Chromium draws WebGL and composites the page with software GL
//   (SwiftShader); on a phone that work is the graphics chip's;
// - WebGL calls per frame by kind (draws, texture binds and uploads, buffer uploads).
//
// Settings: CPU throttling 1x and 4x (CDP Emulation.setCPUThrottlingRate, which slows the page's
// main thread only), at the phone's device scale 3 (the canvas is scaled by CSS to 2079x1170
// device pixels) and at device scale 1 (693x390), which tells the compositor's share.
//
//   node bench/web/fight-frame.mjs [SITE_DIR] [--seconds N] [--repeat N] [--only 4x3]
//
// Run after scripts/web --build-only and the browser test's npm install; look at `uptime`
// first, the figures mean little on a machine busy with other builds.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '../..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args.splice(i, 2)[1] : fallback;
};
const seconds = Number(option('--seconds', 8));
const repeats = Number(option('--repeat', 3));
const only = option('--only', '');
const site = path.resolve(args[0] || path.join(root, 'build/web/site'));

// Installed in the page before the game's script: counts (and times) every WebGL call and times
// every animation-frame callback, frame by frame.
function instrument() {
  const stats = { frames: [], calls: {}, glMs: 0, bytes: { texture: 0, buffer: 0 } };
  window.bbFrameStats = stats;
  const uploads = { texImage2D: 'texture', texSubImage2D: 'texture', bufferData: 'buffer', bufferSubData: 'buffer' };
  const sizeOf = (a) => (a && a.byteLength) || 0;
  for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    for (const name of Object.getOwnPropertyNames(proto)) {
      const d = Object.getOwnPropertyDescriptor(proto, name);
      if (!d || typeof d.value !== 'function' || name === 'constructor') continue;
      const real = d.value;
      const kind = uploads[name];
      proto[name] = function (...a) {
        stats.calls[name] = (stats.calls[name] || 0) + 1;
        if (kind) stats.bytes[kind] += a.reduce((n, x) => n + (ArrayBuffer.isView(x) ? sizeOf(x) : 0), 0);
        const t = performance.now();
        const r = real.apply(this, a);
        stats.glMs += performance.now() - t;
        return r;
      };
    }
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((ts) => {
    const gl = stats.glMs;
    const t = performance.now();
    try {
      cb(ts);
    } finally {
      stats.frames.push({ at: t, ms: performance.now() - t, glMs: stats.glMs - gl });
    }
  });
}

// Processor time (ms) of the browser's children, by process type, from /proc.
function processTimes(browserPid) {
  const ticks = 100; // USER_HZ on Linux
  const children = new Map();
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      children.set(Number(pid), { ppid: Number(f[1]), cpu: ((Number(f[11]) + Number(f[12])) * 1000) / ticks });
    } catch {
      // a process that ended while the list was read
    }
  }
  const result = {};
  const visit = (pid) => {
    for (const [child, info] of children) {
      if (info.ppid !== pid) continue;
      let type = 'other';
      try {
        const m = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${child}/cmdline`, 'utf8'));
        if (m) type = m[1];
      } catch {
        // gone
      }
      result[type] = (result[type] || 0) + info.cpu;
      visit(child);
    }
  };
  visit(browserPid);
  return result;
}

function browserPidOf(marker) {
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (cmd.includes(marker) && !cmd.includes('--type=')) return Number(pid);
    } catch {
      // gone
    }
  }
  return 0;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
};

const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), site, '--port', '0', '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => server.stdout.on('data', (c) => { const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(c)); if (m) resolve(m[0]); }));
const marker = `--bb-fight-frame=${process.pid}`;
const browser = await chromium.launch({ executablePath: process.env.BB_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox', marker] });
const browserPid = browserPidOf(marker);

async function fight(throttle, scale) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  await context.addInitScript(instrument);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(url + '?nosw=1&autoplay=1&scene=GameScene');
  await page.waitForFunction(() => window.bbReady === true, null, { timeout: 120000, polling: 50 });
  const box = await page.locator('#play').boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => { const d = window.bbDump(); return d && d.classFields['CharacterSounds.gamestarts'] === true; }, null, { timeout: 60000, polling: 200 });
  const gl = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const ctx = c.getContext('webgl2') || c.getContext('webgl');
    const info = ctx && ctx.getExtension('WEBGL_debug_renderer_info');
    return { renderer: info ? ctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : '?', attributes: ctx && ctx.getContextAttributes(), size: [c.width, c.height], shown: [c.clientWidth, c.clientHeight] };
  });
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.waitForTimeout(500);
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  await page.evaluate(() => { const s = window.bbFrameStats; s.frames = []; s.calls = {}; s.bytes = { texture: 0, buffer: 0 }; });
  const m0 = await metrics();
  const p0 = processTimes(browserPid);
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const stats = await page.evaluate(() => window.bbFrameStats);
  const wall = (Date.now() - t0) / 1000;
  const m1 = await metrics();
  const p1 = processTimes(browserPid);
  const ended = await page.evaluate(() => { const d = window.bbDump(); return d.classFields['CharacterSounds.gameEnd'] === true; });
  await context.close();
  const n = stats.frames.length;
  const game = stats.frames.map((f) => f.ms - f.glMs);
  return {
    gl,
    ended,
    fps: n / wall,
    frameMs: median(stats.frames.map((f) => f.ms)),
    frameP90: quantile(stats.frames.map((f) => f.ms), 0.9),
    webglMs: median(stats.frames.map((f) => f.glMs)),
    gameMs: median(game),
    gameP90: quantile(game, 0.9),
    gameMax: Math.max(...game),
    worst: stats.frames
      .map((f, i) => ({ i, at: f.at - stats.frames[0].at, game: f.ms - f.glMs, gl: f.glMs }))
      .sort((a, b) => b.game - a.game)
      .slice(0, 5),
    mainBusy: ((m1.TaskDuration - m0.TaskDuration) * 1000) / n,
    scriptMs: ((m1.ScriptDuration - m0.ScriptDuration) * 1000) / n,
    paintMs: ((m1.LayoutDuration - m0.LayoutDuration + m1.RecalcStyleDuration - m0.RecalcStyleDuration) * 1000) / n,
    rendererCpu: ((p1.renderer || 0) - (p0.renderer || 0)) / n,
    gpuCpu: ((p1['gpu-process'] || 0) - (p0['gpu-process'] || 0)) / n,
    calls: Object.fromEntries(Object.entries(stats.calls).map(([k, v]) => [k, v / n])),
    textureKB: stats.bytes.texture / n / 1024,
    bufferKB: stats.bytes.buffer / n / 1024,
  };
}

const fmt = (x, d = 1) => (Number.isFinite(x) ? x.toFixed(d) : '-');
const settings = [];
for (const throttle of [1, 4]) for (const scale of [3, 1]) settings.push({ throttle, scale });
for (const { throttle, scale } of settings) {
  if (only && only !== `${throttle}x${scale}`) continue;
  const runs = [];
  for (let r = 0; r < repeats; r++) runs.push(await fight(throttle, scale));
  const med = (key) => median(runs.map((x) => x[key]));
  if (runs[0]) {
    const g = runs[0].gl;
    console.log(`# WebGL: ${g.renderer}; canvas ${g.size.join('x')} shown at ${g.shown.join('x')} CSS px; attributes ${JSON.stringify(g.attributes)}`);
  }
  console.log(`${throttle}x CPU, device scale ${scale}: ${fmt(med('fps'))} fps (runs ${runs.map((x) => fmt(x.fps)).join(' ')}${runs.some((x) => x.ended) ? '; a fight ended early' : ''})`);
  console.log(`  frame ${fmt(med('frameMs'), 2)} ms (p90 ${fmt(med('frameP90'), 2)}) = game ${fmt(med('gameMs'), 2)} ms (p90 ${fmt(med('gameP90'), 2)}) + webgl ${fmt(med('webglMs'), 2)} ms`);
  console.log(`  game part worst ${fmt(med('gameMax'), 2)} ms (runs ${runs.map((x) => fmt(x.gameMax, 2)).join(' ')}); worst frames of the first run: ${runs[0].worst.map((w) => `#${w.i} at ${fmt(w.at / 1000, 2)} s ${fmt(w.game, 1)} ms (+webgl ${fmt(w.gl, 1)})`).join(', ')}`);
  console.log(`  main thread busy ${fmt(med('mainBusy'), 2)} ms a frame (script ${fmt(med('scriptMs'), 2)}, style and layout ${fmt(med('paintMs'), 2)})`);
  console.log(`  processor a frame: renderer ${fmt(med('rendererCpu'), 2)} ms, gpu process ${fmt(med('gpuCpu'), 2)} ms`);
  const names = new Set(runs.flatMap((x) => Object.keys(x.calls)));
  const calls = [...names].map((k) => [k, median(runs.map((x) => x.calls[k] || 0))]).sort((a, b) => b[1] - a[1]);
  console.log(`  webgl calls a frame: ${calls.map(([k, v]) => `${k} ${fmt(v, 1)}`).join(', ')}`);
  console.log(`  uploads a frame: textures ${fmt(med('textureKB'), 1)} KB, vertices ${fmt(med('bufferKB'), 1)} KB`);
}
await browser.close();
server.kill();
