// Plays the page in the system's headless Chromium over its DevTools protocol, as a new player:
// waits for the map, plays level 1 with pointer events at the canvas points the headless game
// proved winning, checks the win and the progress stored in the browser, reloads the page and
// finds level 2 open, and starts it once more with the network gone. With --shots DIR it saves the map and a board as PNG; with --measure it
// also reports the page's budgets (download size gzipped, first frame, frame rate of the busiest
// hard board).
//   node browser-test.mjs --page DIR --taps PROGRAM [--shots DIR] [--measure]
// Exit status 0 when it passed, 1 when it failed, 77 when it cannot run here (said on one line).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const SKIP = 77;
const args = process.argv.slice(2);
const option = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : undefined; };
const pageDir = option('--page');
const tapsProgram = option('--taps');
const shotsDir = option('--shots');
const measure = args.includes('--measure');

function skip(why) { console.log(`skipped: ${why}`); process.exit(SKIP); }
function fail(why) { console.error(`FAILED: ${why}`); process.exitCode = 1; throw new Error(why); }

// What the test needs, each absence said plainly.
if (!pageDir || !fs.existsSync(path.join(pageDir, 'chainlight.wasm')))
  skip(`no browser build in ${pageDir} (build it with ./scripts/web.sh or cmake --preset web)`);
const chromium = ['chromium', 'chromium-browser'].map((name) => {
  try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { return ''; }
}).find((p) => p);
if (!chromium) skip('no Chromium on PATH (apt-get install chromium)');
let puppeteer;
try { puppeteer = (await import('puppeteer-core')).default; } catch {
  skip('puppeteer-core is not installed (npm install in tests/web)');
}

// The taps that win level 1, proved on the headless game.
const plan = { ready: 2.5, taps: [], settle: 0, launch: null };
for (const line of execFileSync(tapsProgram).toString().split('\n')) {
  const [word, a, b] = line.trim().split(/\s+/);
  if (word === 'ready') plan.ready = Number(a);
  else if (word === 'tap') plan.taps.push([Number(a), Number(b)]);
  else if (word === 'settle') plan.settle = Number(a);
  else if (word === 'launch') plan.launch = [Number(a), Number(b)];
}
if (!plan.launch) fail('the headless game gave no launch tap');

// The page from a static server on the loopback address, as any static host would serve it.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(pageDir, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
  fs.readFile(file, (err, body) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(body);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'chainlight-browser-'));
const flags = ['--headless=new', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--window-size=540,960',
               '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
               '--disable-renderer-backgrounding'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args: flags,
                                         defaultViewport: { width: 540, height: 960, deviceScaleFactor: 1 } });
const page = await browser.newPage();
const logs = [];
page.on('console', (m) => logs.push(m.text()));
page.on('pageerror', (e) => logs.push(`page error: ${e.message}`));

// The game's screen step; -1 while the page (re)loads.
const step = () => page.evaluate(() => (window.Module && Module._chainlight_step ? Module._chainlight_step() : -1)).catch(() => -1);
async function waitFor(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await test()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  fail(`${what} within ${seconds} s`);
}
const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));
// A canvas point (origin at the centre, y up) on the page: the canvas fills the viewport and the
// game's 720 x 1280 letterbox sits in its middle.
async function tapCanvas([cx, cy]) {
  const box = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect();
                                          return { x: r.left, y: r.top, w: r.width, h: r.height }; });
  const scale = Math.min(box.w / 720, box.h / 1280);
  const x = box.x + (box.w - 720 * scale) / 2 + (cx + 360) * scale;
  const y = box.y + (box.h - 1280 * scale) / 2 + (640 - cy) * scale;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await sleep(0.05);
  await page.mouse.up();
}
const UIStep = { SelectLevel: 2, Game: 4, Win: 6, Lose: 7 };
const figures = {};

try {
  const started = Date.now();
  await page.goto(`${origin}/index.html`, { waitUntil: 'load' });
  await waitFor('the first frame', () => page.evaluate(() => !!window.chainlightFirstFrame), 20);
  figures.firstFrameMs = await page.evaluate(() => window.chainlightFirstFrame);
  await waitFor('the level map', async () => (await step()) === UIStep.SelectLevel, 15);
  console.log(`map shown ${((Date.now() - started) / 1000).toFixed(1)} s after navigation; first frame after ${figures.firstFrameMs.toFixed(0)} ms`);

  // A new player's first level starts by itself.
  await waitFor('level 1 starting by itself', async () => (await step()) === UIStep.Game, 10);
  await sleep(plan.ready + 0.3);
  if (shotsDir) await page.screenshot({ path: path.join(shotsDir, 'web-board.png') });
  for (const t of plan.taps) { await tapCanvas(t); await sleep(0.4); }
  await sleep(plan.settle + 0.2);
  await tapCanvas(plan.launch);
  await waitFor('the win panel', async () => [UIStep.Win, UIStep.Lose].includes(await step()), 30);
  if ((await step()) !== UIStep.Win) fail('level 1 was lost');
  console.log(`level 1 won with ${plan.taps.length} taps and the launch`);

  const stored = await page.evaluate(() => localStorage.getItem('chainlight/max level'));
  if (stored !== 'i:2') fail(`the stored open level is ${stored}, not i:2`);
  console.log(`progress stored in the browser: max level = ${stored}`);

  await page.reload({ waitUntil: 'load' });
  await waitFor('the level map after the reload', async () => (await step()) === UIStep.SelectLevel, 20);
  const open = await page.evaluate(() => Module._chainlight_open_level());
  if (open !== 2) fail(`after the reload the open level is ${open}, not 2`);
  await sleep(4.5);
  if ((await step()) === UIStep.Game) fail('after the reload level 1 started again as for a new player');
  if (shotsDir) await page.screenshot({ path: path.join(shotsDir, 'web-map.png') });
  console.log('after the reload level 2 is open and level 1 does not start again');

  // After one visit the service worker keeps every file: with the network gone the game starts.
  await waitFor('the service worker', () => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && navigator.serviceWorker.controller);
  }), 30);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await waitFor('the level map with the network gone', async () => (await step()) === UIStep.SelectLevel, 20);
  await page.setOfflineMode(false);
  console.log('with the network gone a reload still starts the game');

  if (measure) {
    let bytes = 0, gzipped = 0;
    for (const f of fs.readdirSync(pageDir)) {
      const body = fs.readFileSync(path.join(pageDir, f));
      bytes += body.length;
      gzipped += zlib.gzipSync(body, { level: 9 }).length;
    }
    figures.downloadMB = gzipped / 1e6;
    console.log(`download: ${(bytes / 1e6).toFixed(2)} MB in files, ${(gzipped / 1e6).toFixed(2)} MB gzipped`);
    // First frame on a fresh page (the files from the browser's cache, as on a second visit).
    const fresh = await browser.newPage();
    await fresh.goto(`${origin}/index.html?mute`, { waitUntil: 'load' });
    const end = Date.now() + 20000;
    while (!(await fresh.evaluate(() => window.chainlightFirstFrame)) && Date.now() < end) await sleep(0.02);
    console.log(`first frame, files cached: ${(await fresh.evaluate(() => window.chainlightFirstFrame)).toFixed(0)} ms after navigation`);
    await fresh.close();
    // The busiest hard board of the catalogue (hard level 131): its frame rate while it waits,
    // and while a launched chain is in flight.
    await page.goto(`${origin}/index.html?level=131&hard&mute&seed=1`, { waitUntil: 'load' });
    await waitFor('hard level 131', async () => (await step()) === UIStep.Game, 20);
    await sleep(2.5);
    const rate = (seconds) => page.evaluate((s) => new Promise((resolve) => {
      const f0 = Module._chainlight_frames(), t0 = performance.now();
      setTimeout(() => resolve((Module._chainlight_frames() - f0) / ((performance.now() - t0) / 1000)), s * 1000);
    }), seconds);
    const waiting = await rate(4);
    await tapCanvas(plan.launch);
    const chain = await rate(3);
    console.log(`hard level 131: ${waiting.toFixed(1)} frames a second waiting, ${chain.toFixed(1)} with the chain in flight`);
  }
  console.log('browser test passed');
} catch (e) {
  if (!process.exitCode) { console.error(`FAILED: ${e.message}`); process.exitCode = 1; }
  console.error('page console:\n  ' + logs.slice(-30).join('\n  '));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
