// Helpers for the page's tests: the built page served on 127.0.0.1, the system's Chromium
// driven headless with touch, scripted touches replayed through the browser's own input, and
// the desktop build's pictures read for comparison.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { inflateSync } from 'node:zlib';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webBuild = process.env.GLOOP_WEB_BUILD || resolve(root, 'build-web');
export const nativeGloop = process.env.GLOOP_NATIVE || resolve(root, 'build/gloop');

/// The server and the browser for a whole test file.
const browserArgs = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';

export async function start() {
  const server = await serve(webBuild, 0);
  const browser = await chromium.launch({ executablePath, args: browserArgs });
  return { server, browser, url: server.url };
}

export async function stop({ server, browser }) {
  await browser.close();
  await new Promise((ok) => server.close(ok));
}

/// A phone-like page of `width` x `height` CSS pixels with touch. `store` is written into the
/// page's localStorage (item name to text) before the game loads. With `profile`, the page opens in
/// a browser of its own with a profile on disk, as an installed app's would be, not a private one.
export async function openGame(env, { query = '', width = 432, height = 768, scale = 1, items = null, profile = false } = {}) {
  const look = { viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true };
  let context;
  if (profile) {
    const dir = mkdtempSync(join(tmpdir(), 'gloop-profile-'));
    context = await chromium.launchPersistentContext(dir, { executablePath, args: browserArgs, ...look });
    // Its browser has gone once close() resolves; only then can the profile go.
    const close = context.close.bind(context);
    context.close = async () => {
      await close();
      rmSync(dir, { recursive: true, force: true, maxRetries: 5 });
    };
  } else {
    context = await env.browser.newContext(look);
  }
  const page = await context.newPage();
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  if (items) await seedStore(env, page, items);
  await page.goto(env.url + '?' + query);
  await ready(page);
  const cdp = await context.newCDPSession(page);
  return { page, context, cdp, logs };
}

/// The page's localStorage holds `items` (item name to text) alone, before the game loads.
export async function seedStore(env, page, items) {
  await page.goto(env.url + 'icon.svg');
  await page.evaluate((all) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(all)) localStorage.setItem(k, v);
  }, items);
}

export async function ready(page) {
  await page.waitForFunction(() => window.gloopReady === true, null, { timeout: 30000 });
}

/// The game's state dump as it stands.
export const dump = (page) => page.evaluate(() => gloopTest.dump());
export const frames = (page, n) => page.evaluate((k) => gloopTest.frames(k), n);

/// The first object at `path` in a dump.
export function object(d, path) {
  const o = d.objects.find((x) => x.path === path);
  if (!o) throw new Error('no object ' + path + ' in the dump');
  return o;
}

// A `gloop sim` script's touches and page events by frame, and how many frames it runs.
export function parseScript(text) {
  const actions = [];
  let total = 0;
  for (const raw of text.split('\n')) {
    const w = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (w[0] === 'run') total += Number(w[1]);
    if (w[0] !== 'at') continue;
    const a = { frame: Number(w[1]), kind: w[2] };
    if (a.kind === 'down' || a.kind === 'move') {
      a.world = w[3] === 'world';
      const [x, y] = a.world ? w.slice(4, 6) : w.slice(3, 5);
      a.x = Number(x);
      a.y = Number(y);
    }
    actions.push(a);
  }
  return { actions, total };
}

/// Plays a script's touches as real touch events in a page opened with ?step, frame by frame
/// as `gloop sim` plays them, from the frame the game has reached on; `background` hides the
/// page. Runs frames up to `until`.
export async function replayTouches(game, text, until) {
  const { actions, total } = parseScript(text);
  const last = until || total;
  let frame = (await dump(game.page)).frame;
  for (const a of actions.filter((x) => x.frame > frame && x.frame <= last).sort((p, q) => p.frame - q.frame)) {
    if (a.frame - 1 > frame) await frames(game.page, a.frame - 1 - frame);
    frame = Math.max(frame, a.frame - 1);
    if (a.kind === 'background') await hide(game.page);
    else await playTouch(game, a);
  }
  if (last > frame) await frames(game.page, last - frame);
}

/// One of a script's touches (see parseScript) as the browser's input, its point taken to the
/// page as the game places it; any other action is left alone.
export async function playTouch(game, a) {
  if (a.kind === 'down' || a.kind === 'move') {
    const at = await game.page.evaluate(([x, y, w]) => gloopTest.toPage(x, y, w), [a.x, a.y, a.world]);
    await touch(game, a.kind === 'down' ? 'touchStart' : 'touchMove', at);
  } else if (a.kind === 'up') {
    await touch(game, 'touchEnd');
  }
}

/// The first throw of `catch.sim` played by touch from a fresh game scene (?step, no tutorial):
/// the pull and release, the flight, and the tap at the next row. Resolves to the dumps after
/// the launch and after the tap.
export async function playCatch(game) {
  const script = readFileSync(resolve(root, 'docs/screenshots/catch.sim'), 'utf8');
  // The pull and the release (frames 31 to 42), then the flight.
  await replayTouches(game, script, 50);
  const launched = await dump(game.page);
  // The tap in frame 87, as the slime passes the next row.
  await replayTouches(game, script, 130);
  return { launched, caught: await dump(game.page) };
}

/// Asserts what `playCatch` should leave: a launch upward, then a catch that scores.
export function assertCaught({ launched, caught }, assert) {
  let slime = object(launched, 'Slime').components.SlimeControl;
  assert.equal(slime.launch, true, 'launched');
  assert.ok(slime.speed[1] > 5, `flying up: speed ${slime.speed}`);
  slime = object(caught, 'Slime').components.SlimeControl;
  assert.equal(slime.launch, false, 'caught');
  assert.equal(slime.death, false);
  assert.ok(object(caught, 'ScoreTracker').components.ScoreTracker.TotalScore > 0, 'the catch scores');
}

/// One touch event through the browser's input, as a finger makes it (or the mouse, with
/// `game.input` 'mouse': its left button).
export async function touch(game, type, at) {
  if (game.input === 'mouse') {
    if (at) await game.page.mouse.move(at.x, at.y);
    if (type === 'touchStart') await game.page.mouse.down();
    if (type === 'touchEnd') await game.page.mouse.up();
    return;
  }
  return game.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: at.x, y: at.y, id: 0 }] });
}

function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

/// The page as a phone's home button leaves it: hidden.
export const hide = (page) => setHidden(page, true);

/// The page shown again, as a phone shows an app it comes back to.
export const show = (page) => setHidden(page, false);

/// The page rectangle of the interface element at `path` (see gloopTest.interface).
export async function element(page, path) {
  const e = (await page.evaluate(() => gloopTest.interface())).find((x) => x.path === path);
  if (!e) throw new Error('no interface element ' + path);
  return e;
}

/// A touch down and up in the middle of the interface element at `path`, a frame apart.
export async function press(game, path) {
  const e = await element(game.page, path);
  await touch(game, 'touchStart', { x: e.x + e.w / 2, y: e.y + e.h / 2 });
  await frames(game.page, 1);
  await touch(game, 'touchEnd');
  await frames(game.page, 1);
}

/// The native `gloop sim` dumps of a script.
export function nativeSim(text) {
  const script = resolve(webBuild, 'native-run.sim');
  writeFileSync(script, text);
  return execFileSync(nativeGloop, ['sim', script], { maxBuffer: 1 << 30 });
}

/// The desktop build's picture of a script after `frames` frames, as RGBA rows.
export function nativeScreenshot(scriptPath, frameCount, width, height) {
  const out = resolve(webBuild, `desktop-${frameCount}-${width}x${height}.png`);
  execFileSync(nativeGloop, ['--screenshot', out, '--script', scriptPath, '--frames', String(frameCount), '--size', `${width}x${height}`],
    { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  return decodePng(readFileSync(out));
}

// 8-bit RGB or RGBA PNG, not interlaced: what the desktop build writes.
export function decodePng(buf) {
  let at = 8;
  let width = 0, height = 0, channels = 4;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at);
    const type = buf.toString('ascii', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0 || (data[9] !== 6 && data[9] !== 2)) throw new Error('unsupported PNG');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride);
  const cur = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v;
      if (f === 0) v = x;
      else if (f === 1) v = x + a;
      else if (f === 2) v = x + b;
      else if (f === 3) v = x + ((a + b) >> 1);
      else {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      cur[i] = v & 0xff;
    }
    for (let xx = 0; xx < width; ++xx) {
      for (let k = 0; k < 3; ++k) px[(y * width + xx) * 4 + k] = cur[xx * channels + k];
      px[(y * width + xx) * 4 + 3] = channels === 4 ? cur[xx * channels + 3] : 255;
    }
    cur.copy(prev);
  }
  return { width, height, px };
}

/// The canvas's pixels (RGBA rows), with the layers laid over it composed as the page composes
/// them: the light added, the interface laid over.
export async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const out = document.createElement('canvas');
    out.width = c.width;
    out.height = c.height;
    const ctx = out.getContext('2d');
    ctx.drawImage(c, 0, 0);
    const r = c.getBoundingClientRect(), k = c.width / r.width;
    ctx.imageSmoothingQuality = 'low';
    // In the order they lie, each where it lies, a light layer enlarged smoothly.
    for (const l of document.querySelectorAll('canvas[data-gloop-layer]')) {
      if (!l.width || !l.height) continue;
      const b = l.getBoundingClientRect();
      ctx.globalCompositeOperation = l.dataset.gloopLayer === 'light' ? 'lighter' : 'source-over';
      ctx.drawImage(l, (b.left - r.left) * k, (b.top - r.top) * k, b.width * k, b.height * k);
    }
    const d = ctx.getImageData(0, 0, c.width, c.height);
    return { width: c.width, height: c.height, data: Array.from(d.data) };
  });
  return { width, height, px: Buffer.from(data) };
}
