// Plays the page in the system's headless Chromium over its DevTools protocol, as a new player
// on a 20 Mbit/s line: the page's loading screen and its bar show while the files arrive, the
// data file is fetched once, the map comes up; level 1 is played by keys (as many turns as the
// taps the headless game proved winning), the win and the progress stored in the browser are
// checked, the keys alone lead on from its win panel through the map to level 2's board, the
// page is reloaded from the cache and finds level 2 open (a game controller through the Gamepad
// API opens and closes the exit question), and starts once more
// with the network gone. A ?level run ends on its result with a way to the map, a level that does
// not exist and a browser without WebGL are each said on the page. The files are served gzipped,
// as a static host serves them. With --shots DIR it saves the loading screen, the map, a board and
// the busiest board on a phone as PNG; with --measure it also reports the page's budgets (first
// visit's transfer, first frame, time to the map, frame rates of the busiest hard board at
// 540 x 960 and on a phone's 390 x 844 at a pixel ratio of 3). The page's daily boards are those
// the native build makes: their digests are compared with the --daily program's, and dates not in
// the calendar give none.
//   node browser-test.mjs --page DIR --taps PROGRAM --daily PROGRAM [--shots DIR] [--measure]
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
const dailyProgram = option('--daily');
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

// The daily boards as the native build makes them: [year, month, day, page, digest].
const dailies = execFileSync(dailyProgram).toString().split('\n').map((l) => l.trim().split(/\s+/))
  .filter((w) => w[0] === 'daily').map(([, y, m, d, p, digest]) => [Number(y), Number(m), Number(d), Number(p), digest]);
if (dailies.length === 0 || dailies.some((d) => !/^[0-9a-f]{16}$/.test(d[4]))) fail('the native build gave no daily digests');

// The page from a static server on the loopback address, as any static host would serve it:
// gzipped where the browser accepts it. It counts the requests and the bytes it sends per file.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream' };
const compressed = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json']);
const zipped = new Map();
const requests = new Map();
let bytesSent = 0;
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(pageDir, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
  requests.set(name, (requests.get(name) || 0) + 1);
  fs.readFile(file, (err, body) => {
    if (err) { res.writeHead(404); res.end(); return; }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (compressed.has(path.extname(file)) && /gzip/.test(req.headers['accept-encoding'] || '')) {
      if (!zipped.has(file)) zipped.set(file, zlib.gzipSync(body, { level: 9 }));
      body = zipped.get(file);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    bytesSent += body.length;
    res.writeHead(200, headers);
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
const logs = [];
async function openPage() {
  const p = await browser.newPage();
  p.on('console', (m) => logs.push(m.text()));
  p.on('pageerror', (e) => logs.push(`page error: ${e.message}`));
  return p;
}
let page = await openPage();

// The game's screen step; -1 while the page (re)loads.
const stepOf = (p) => p.evaluate(() => { try { return Module._chainlight_step(); } catch { return -1; } }).catch(() => -1);
const step = () => stepOf(page);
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
async function tapCanvas([cx, cy], p = page) {
  const box = await p.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect();
                                          return { x: r.left, y: r.top, w: r.width, h: r.height }; });
  const scale = Math.min(box.w / 720, box.h / 1280);
  const x = box.x + (box.w - 720 * scale) / 2 + (cx + 360) * scale;
  const y = box.y + (box.h - 1280 * scale) / 2 + (640 - cy) * scale;
  await p.mouse.move(x, y);
  await p.mouse.down();
  await sleep(0.05);
  await p.mouse.up();
}
// What the page's own screens show: the loading screen, its bar (share received) and its message.
const loadingState = (p) => p.evaluate(() => {
  const shown = (id) => { const e = document.getElementById(id); return !!e && !e.hidden && e.getClientRects().length > 0 && getComputedStyle(e).opacity !== '0'; };
  return { loading: shown('loading'), bar: shown('bar'), share: window.chainlightLoaded || 0,
           problem: shown('problem') ? document.getElementById('problem').textContent : '',
           ended: shown('ended') ? document.getElementById('ended-title').textContent : '' };
}).catch(() => ({}));
const paintedAt = (p) => p.evaluate(() => {
  const e = performance.getEntriesByName('first-contentful-paint')[0];
  return e ? e.startTime : 0;
});
const UIStep = { SelectLevel: 2, Game: 4, Win: 6, Lose: 7 };
const figures = {};

try {
  // A first visit on a 20 Mbit/s line: the loading screen with its bar, filling, then the map.
  const line = { offline: false, latency: 20, download: 20e6 / 8, upload: 5e6 / 8 };
  await page.emulateNetworkConditions(line);
  const started = Date.now();
  await page.goto(`${origin}/index.html`, { waitUntil: 'domcontentloaded' });
  const shares = new Set();
  let sawLoading = false;
  while ((await step()) !== UIStep.SelectLevel) {
    if (Date.now() - started > 30000) fail('the level map within 30 s on a 20 Mbit/s line');
    const state = await loadingState(page);
    if (state.problem) fail(`the page says: ${state.problem}`);
    if (state.loading && state.bar && state.share > 0 && state.share < 1) {
      if (!sawLoading && shotsDir) await page.screenshot({ path: path.join(shotsDir, 'web-loading.png') });
      sawLoading = true;
      shares.add(state.share.toFixed(2));
    }
    await sleep(0.05);
  }
  figures.mapSeconds = (Date.now() - started) / 1000;
  figures.paintMs = await paintedAt(page);
  figures.firstFrameMs = await page.evaluate(() => window.chainlightFirstFrame);
  if (!sawLoading || shares.size < 2) fail(`the loading screen and its bar were not seen filling (${[...shares].join(', ')})`);
  console.log(`loading screen painted ${figures.paintMs.toFixed(0)} ms after navigation, its bar seen at ${shares.size} shares; ` +
              `map ${figures.mapSeconds.toFixed(1)} s after navigation at 20 Mbit/s; game's first frame after ${figures.firstFrameMs.toFixed(0)} ms`);
  await page.emulateNetworkConditions(null);

  // A new player's first level starts by itself. It is played by keys: the guide brings the board's
  // cursor to the elf it points at (the first key shows the cursor), Space turns it as the taps the
  // headless game proved winning do, L held and let go launches.
  await waitFor('level 1 starting by itself', async () => (await step()) === UIStep.Game, 10);
  await sleep(plan.ready + 0.3);
  if (shotsDir) await page.screenshot({ path: path.join(shotsDir, 'web-board.png') });
  await page.keyboard.press('ArrowUp');
  await sleep(0.2);
  for (let i = 0; i < plan.taps.length; ++i) { await page.keyboard.press('Space'); await sleep(0.4); }
  await sleep(plan.settle + 0.2);
  await page.keyboard.down('l');
  await sleep(0.05);
  await page.keyboard.up('l');
  await waitFor('the win panel', async () => [UIStep.Win, UIStep.Lose].includes(await step()), 30);
  if ((await step()) !== UIStep.Win) fail('level 1 was lost');
  console.log(`level 1 won by keys: ${plan.taps.length} turns and the launch`);
  // The sounds came after the start and are in the game's files.
  await waitFor('the sounds in the game\'s files', () => page.evaluate(() => {
    try { return window.Module.FS.stat('/assets/sfx/SoundButtonClick.ogg').size > 0; } catch (e) { return false; }
  }), 30);

  // The service worker has kept the files; nothing was fetched twice.
  const packs = ['chainlight.data', 'chainlight-sounds.data'];
  await waitFor('the service worker keeping the data files', () => page.evaluate(async (packs) => {
    const names = await caches.keys();
    let kept = 0;
    for (const file of packs)
      for (const n of names) if (await (await caches.open(n)).match(file)) { ++kept; break; }
    return kept === packs.length;
  }, packs), 30);
  for (const file of packs)
    if (requests.get(file) !== 1) fail(`${file} was requested ${requests.get(file)} times on the first visit`);
  figures.firstVisitMB = bytesSent / 1e6;
  console.log(`first visit: each data file requested once, ${figures.firstVisitMB.toFixed(2)} MB sent`);

  // Still by keys: the win panel's Continue, then level 2's start panel (the walk opens it; Enter
  // on the map's level 2 opens it too) and its Start. The first key shows the pointer.
  await page.keyboard.press('ArrowUp');
  for (let i = 0; i < 15 && (await step()) !== UIStep.SelectLevel; ++i) {
    await sleep(1);   // Continue shows once the results have been counted
    await page.keyboard.press('Enter');
  }
  await waitFor('the map after the win panel, by keys', async () => (await step()) === UIStep.SelectLevel, 5);
  await sleep(2);
  for (let i = 0; i < 8 && (await step()) !== UIStep.Game; ++i) {
    await page.keyboard.press('Enter');
    await sleep(1.5);
  }
  await waitFor('level 2\'s board by keys', async () => (await step()) === UIStep.Game, 5);
  const played = await page.evaluate(() => Module._chainlight_played_level());
  if (played !== 2) fail(`the keys opened level ${played}, not level 2`);
  if (shotsDir) await page.screenshot({ path: path.join(shotsDir, 'web-keys-level2.png') });
  console.log('by keys: level 1, its win panel, the map and level 2\'s start panel to level 2\'s board');

  const stored = await page.evaluate(() => localStorage.getItem('chainlight/max level'));
  if (stored !== 'i:2') fail(`the stored open level is ${stored}, not i:2`);
  console.log(`progress stored in the browser: max level = ${stored}`);

  const reloaded = Date.now();
  await page.reload({ waitUntil: 'domcontentloaded' });
  await waitFor('the level map after the reload', async () => (await step()) === UIStep.SelectLevel, 20);
  figures.cachedMapSeconds = (Date.now() - reloaded) / 1000;
  console.log(`map ${figures.cachedMapSeconds.toFixed(2)} s after a reload from the cache`);
  const open = await page.evaluate(() => Module._chainlight_open_level());
  if (open !== 2) fail(`after the reload the open level is ${open}, not 2`);
  await sleep(4.5);
  if ((await step()) === UIStep.Game) fail('after the reload level 1 started again as for a new player');
  if (shotsDir) await page.screenshot({ path: path.join(shotsDir, 'web-map.png') });
  console.log('after the reload level 2 is open and level 1 does not start again');

  // The page makes the same daily boards as the native build; what is no date gives no digest.
  const digestOf = (y, m, d, p) => page.evaluate((...a) => {
    const t0 = performance.now();
    const digest = Module.ccall('chainlight_daily_digest', 'string', ['number', 'number', 'number', 'number'], a);
    return { digest, ms: performance.now() - t0 };
  }, y, m, d, p);
  let slowestDaily = 0;
  for (const [y, m, d, p, want] of dailies) {
    const got = await digestOf(y, m, d, p);
    if (got.digest !== want) fail(`the page's daily board of ${y}-${m}-${d} page ${p} is ${got.digest}, the native build's ${want}`);
    slowestDaily = Math.max(slowestDaily, got.ms);
  }
  for (const bad of [[2027, 2, 29, 0], [2027, 13, 1, 0], [2027, 1, 0, 0], [2027, 1, 2, -1], [2027, 1, 2, 15], [NaN, 1, 2, 0], [1e12, 1, 2, 0]]) {
    const got = await digestOf(...bad);
    if (got.digest !== '') fail(`the page gave a daily digest for ${bad.join(' ')}: "${got.digest}"`);
  }
  figures.dailyMs = slowestDaily;
  console.log(`the page's ${dailies.length} daily boards are the native build's; the slowest made in ${slowestDaily.toFixed(1)} ms; ` +
              'dates not in the calendar and pages off the map give none');

  // A game controller through the browser's Gamepad API (a stand-in pad, standard mapping): B on
  // the map asks whether to quit, B again answers no.
  await page.evaluate(() => {
    const pad = { id: 'stand-in pad', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.standInPad = pad;
    navigator.getGamepads = () => [pad, null, null, null];
  });
  const padPress = async (button) => {
    await page.evaluate((b) => { window.standInPad.buttons[b] = { pressed: true, value: 1 }; }, button);
    await sleep(0.2);
    await page.evaluate((b) => { window.standInPad.buttons[b] = { pressed: false, value: 0 }; }, button);
    await sleep(0.2);
  };
  const ExitPanel = 1;
  await padPress(1);
  await waitFor('the exit question by the controller\'s B', async () => (await step()) === ExitPanel, 3);
  await padPress(1);
  await waitFor('the map again by the controller\'s B', async () => (await step()) === UIStep.SelectLevel, 3);
  console.log('a controller through the Gamepad API: B asks whether to quit, B again goes back to the map');

  // After one visit the service worker keeps every file: with the network gone the game starts.
  await waitFor('the service worker', () => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && navigator.serviceWorker.controller);
  }), 30);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await waitFor('the level map with the network gone', async () => (await step()) === UIStep.SelectLevel, 20);
  await page.setOfflineMode(false);
  for (const file of packs)
    if (requests.get(file) !== 1) fail(`${file} was requested again (${requests.get(file)} times in all)`);
  console.log('with the network gone a reload still starts the game; the data files were never fetched again');

  // A ?level run ends on its result, with a way to the map.
  await page.goto(`${origin}/index.html?level=1&mute`, { waitUntil: 'load' });
  await waitFor('level 1 of ?level=1', async () => (await step()) === UIStep.Game, 20);
  await sleep(plan.ready + 0.3);
  for (const t of plan.taps) { await tapCanvas(t); await sleep(0.4); }
  await sleep(plan.settle + 0.2);
  await tapCanvas(plan.launch);
  await waitFor('the result of the ?level run', async () => !!(await loadingState(page)).ended, 30);
  const ended = await loadingState(page);
  if (ended.ended !== 'Level 1 won') fail(`the ?level run ended on "${ended.ended}", not "Level 1 won"`);
  if (!(await page.evaluate(() => [...document.querySelectorAll('#ended a')].some((a) => a.textContent === 'To the map' && a.href.endsWith('/')))))
    fail('the result of the ?level run offers no way to the map');
  console.log(`a ?level run ends on its result: "${ended.ended}", with a way to the map`);

  // What the page says when it cannot start: a level that does not exist, no WebGL.
  await page.goto(`${origin}/index.html?level=151`, { waitUntil: 'load' });
  const noLevel = (await loadingState(page)).problem || '';
  if (!/no level "151"/.test(noLevel)) fail(`?level=151 says "${noLevel}"`);
  const plain = await openPage();
  await plain.evaluateOnNewDocument(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function(kind, ...rest) { return /webgl/.test(kind) ? null : get.call(this, kind, ...rest); };
  });
  await plain.goto(`${origin}/index.html?mute`, { waitUntil: 'load' });
  const noGl = (await loadingState(plain)).problem || '';
  if (!/WebGL/.test(noGl)) fail(`without WebGL the page says "${noGl}"`);
  await plain.close();
  console.log(`the page says "${noLevel}" and, without WebGL, "${noGl}"`);

  if (measure) {
    // The busiest hard board of the catalogue (hard level 131): its frame rate while it waits,
    // and while a launched chain is in flight, at 540 x 960 and on a phone.
    const rate = (p, seconds) => p.evaluate((s) => new Promise((resolve) => {
      const f0 = Module._chainlight_frames(), t0 = performance.now();
      setTimeout(() => resolve((Module._chainlight_frames() - f0) / ((performance.now() - t0) / 1000)), s * 1000);
    }), seconds);
    for (const view of [{ width: 540, height: 960, deviceScaleFactor: 1 }, { width: 390, height: 844, deviceScaleFactor: 3 }]) {
      const p = await openPage();
      await p.setViewport(view);
      await p.goto(`${origin}/index.html?level=131&hard&mute&seed=1`, { waitUntil: 'load' });
      await waitFor('hard level 131', async () => (await stepOf(p)) === UIStep.Game, 20);
      await sleep(2.5);
      const waiting = await rate(p, 4);
      const calls = await p.evaluate(() => Module._chainlight_draw_stat(2));
      await tapCanvas(plan.launch, p);
      await sleep(0.5);
      const chain = await rate(p, 3);
      const size = await p.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height].join(' x '));
      if (shotsDir && view.deviceScaleFactor === 3) await p.screenshot({ path: path.join(shotsDir, 'web-phone.png') });
      console.log(`hard level 131 at ${view.width} x ${view.height} x ${view.deviceScaleFactor} (canvas ${size}, ${calls} draw calls): ` +
                  `${waiting.toFixed(1)} frames a second waiting, ${chain.toFixed(1)} with the chain in flight`);
      await p.close();
    }
    console.log(`load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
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
