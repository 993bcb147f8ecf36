// Lighthouse's mobile audit of the served site (not a test: it prints figures and checks
// nothing), with Debian's Chromium headless: the four scores of each run, their medians, the
// metrics behind the performance score, the long tasks and every audit that loses points.
// Lighthouse's mobile defaults: a 412x823 phone, simulated slow 4G and 4x CPU slowdown.
// About 30 s a run on this machine, so it is a benchmark, not a CI step.
//
//   cd bench/web && npm ci   (once; Lighthouse 12.2.3, pinned: later 12.x and 13 need newer npm or Node)
//   node bench/web/lighthouse.mjs [SITE_DIR] [--runs N] [--json FILE]   (the last run's report)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '../..');
const require = createRequire(path.join(here, 'package.json'));
const lighthouse = (await import(pathToFileURL(require.resolve('lighthouse')))).default;
const chromeLauncher = await import(pathToFileURL(require.resolve('chrome-launcher')));

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
};
const runs = Number(option('--runs', 3));
const jsonFile = option('--json', '');
const site = path.resolve(args[0] || path.join(root, 'build/web/site'));

const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), site, '--port', '0', '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => server.stdout.on('data', (c) => { const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(c)); if (m) resolve(m[0]); }));

const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'speed-index', 'total-blocking-time', 'cumulative-layout-shift', 'interactive'];
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const scores = Object.fromEntries(categories.map((c) => [c, []]));
let last = null;
try {
  for (let run = 1; run <= runs; run++) {
    // A fresh browser and profile each run: a cold first visit, no worker, no cache.
    const chrome = await chromeLauncher.launch({
      chromePath: process.env.CHROME_PATH || process.env.BB_CHROMIUM || '/usr/bin/chromium',
      chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu-sandbox'],
    });
    try {
      const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: categories });
      last = result.lhr;
    } finally {
      await chrome.kill();
    }
    const line = categories.map((c) => {
      const score = Math.round(last.categories[c].score * 100);
      scores[c].push(score);
      return c + ' ' + score;
    });
    const m = metrics.map((id) => id + ' ' + last.audits[id].displayValue);
    console.log('run ' + run + ': ' + line.join(', ') + '\n       ' + m.join(', '));
  }
  console.log('median of ' + runs + ': ' + categories.map((c) => c + ' ' + median(scores[c])).join(', '));
  // What the last run held against the page: every audit that counts and lost points.
  for (const c of categories) {
    for (const ref of last.categories[c].auditRefs) {
      const audit = last.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
        console.log('  ' + c + ': ' + ref.id + ' (weight ' + ref.weight + ') score ' + audit.score + (audit.displayValue ? ', ' + audit.displayValue : ''));
      }
    }
  }
  const tasks = (last.audits['long-tasks'].details || {}).items || [];
  console.log('  long tasks (simulated 4x): ' + tasks.map((t) => Math.round(t.duration) + ' ms ' + t.url.replace(url, '')).join(', '));
  if (jsonFile) fs.writeFileSync(jsonFile, JSON.stringify(last));
} finally {
  server.kill();
}
