// The browser's figures, in headless Chromium without a GPU (the page's tests' playwright-core),
// at a phone's 390 x 844 CSS pixels and a pixel ratio of 3: the game scene's frames while
// ring.sim's touches play in real time, for each slime colour, against a floor page that fills
// the canvas and copies one full-screen picture onto it each frame; the same under 4x CPU
// throttling; and the first frames after a navigation, against the floor page's first.
// Prints one line a figure, `key value...`, for scripts/bench.
// usage: node bench/web_bench.mjs [--seconds S] [--colors 0,12,...] [--throttles 1,4] [--launches N]
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve } from '../web/serve.mjs';
import * as web from '../tests/web/page.mjs';

const args = process.argv.slice(2);
const arg = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : fallback;
};
const seconds = Number(arg('seconds', 10));
const colors = arg('colors', Array.from({ length: 25 }, (_, i) => i).join(',')).split(',').map(Number);
const launches = Number(arg('launches', 9));
const throttles = arg('throttles', '1,4').split(',').map(Number);
const width = 390, height = 844, scale = 3;

// Every animation frame's time and the work done in its callbacks, kept in the page; and the
// first frames: the first callback that drew on the page's canvas (any other's, such as the
// polling of the bench's own waits, does not count), and the first that put a picture on it.
const recorder = () => {
  const times = new Float64Array(1 << 16), work = new Float64Array(1 << 16);
  const rec = { n: 0, times, work, first: 0, drew: false, picture: false, firstPicture: 0 };
  window.gloopBench = rec;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const begin = performance.now();
    cb(t);
    const end = performance.now();
    if (rec.n < times.length) {
      times[rec.n] = t;
      work[rec.n] = end - begin;
      ++rec.n;
    }
    if (rec.drew && !rec.first) rec.first = end;
    if (rec.picture && !rec.firstPicture) rec.firstPicture = end;
  });
  // Any fill or picture on the page's own canvas; a picture only once it shows (the game's logo
  // fades in from nothing).
  const proto = CanvasRenderingContext2D.prototype;
  const fillRect = proto.fillRect, drawImage = proto.drawImage;
  proto.fillRect = function (...a) {
    if (this.canvas.isConnected) rec.drew = true;
    return fillRect.apply(this, a);
  };
  proto.drawImage = function (...a) {
    if (this.canvas.isConnected) {
      rec.drew = true;
      if (this.globalAlpha > 0) rec.picture = true;
    }
    return drawImage.apply(this, a);
  };
};

// A page that does what any game must each frame: fill the canvas and copy a picture the size
// of the canvas onto it.
const floorPage = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%;background:#050508;overflow:hidden}#c{position:fixed;inset:0;width:100vw;height:100vh}</style>
</head><body><canvas id="c"></canvas><script>
const c = document.getElementById('c'), dpr = devicePixelRatio || 1;
c.width = Math.round(innerWidth * dpr); c.height = Math.round(innerHeight * dpr);
const ctx = c.getContext('2d');
const pic = document.createElement('canvas'); pic.width = c.width; pic.height = c.height;
const p = pic.getContext('2d'); p.fillStyle = '#2a3050'; p.fillRect(0, 0, pic.width, pic.height);
p.fillStyle = 'rgba(120,240,110,0.5)'; p.fillRect(pic.width / 4, pic.height / 4, pic.width / 2, pic.height / 2);
const frame = () => { ctx.fillStyle = '#131522'; ctx.fillRect(0, 0, c.width, c.height); ctx.drawImage(pic, 0, 0); requestAnimationFrame(frame); };
requestAnimationFrame(frame);
</script></body></html>`;

const percentile = (xs, p) => {
  if (!xs.length) return 0;
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
};

async function newPage(env, items) {
  const context = await env.browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true });
  await context.addInitScript(recorder);
  const page = await context.newPage();
  if (items) await web.seedStore(env, page, items);
  const cdp = await context.newCDPSession(page);
  return { page, context, cdp };
}

// `seconds` of frames from now on: how many were drawn, the gaps between them, the work in them.
async function measure(game, play) {
  const t0 = await game.page.evaluate(() => {
    window.gloopBench.n = 0;
    return performance.now();
  });
  await play(t0);
  const { times, work } = await game.page.evaluate((from) => {
    const r = window.gloopBench;
    return { times: Array.from(r.times.subarray(0, r.n)), work: Array.from(r.work.subarray(0, r.n)), from };
  }, t0);
  const end = t0 + seconds * 1000;
  const inside = times.map((t, i) => [t, work[i]]).filter(([t]) => t >= t0 && t < end);
  const gaps = [];
  for (let i = 1; i < inside.length; ++i) gaps.push(inside[i][0] - inside[i - 1][0]);
  return {
    frames: inside.length,
    late: gaps.filter((g) => g > 20).length,
    p99: percentile(gaps, 99),
    work95: percentile(inside.map(([, w]) => w), 95),
  };
}

const sleepUntil = (page, t) => page.evaluate((at) => new Promise((ok) => setTimeout(ok, Math.max(0, at - performance.now()))), t);

// ring.sim's touches at their frames' times, for `seconds`.
async function playRing(game, t0) {
  const { actions } = web.parseScript(readFileSync(resolve(web.root, 'docs/screenshots/ring.sim'), 'utf8'));
  for (const a of actions) {
    const at = t0 + ((a.frame - 1) / 60) * 1000;
    if (at >= t0 + seconds * 1000) break;
    await sleepUntil(game.page, at);
    await web.playTouch(game, a);
  }
  await sleepUntil(game.page, t0 + seconds * 1000 + 50);
}

const idle = (game, t0) => sleepUntil(game.page, t0 + seconds * 1000 + 50);

function report(key, m) {
  console.log(`${key} frames=${m.frames} late=${m.late} p99=${m.p99.toFixed(1)} work95=${m.work95.toFixed(2)}`);
}

const env = await web.start();
const floorDir = mkdtempSync(join(tmpdir(), 'gloop-floor-'));
writeFileSync(join(floorDir, 'index.html'), floorPage);
const floorServer = await serve(floorDir, 0);
try {
  for (const throttle of throttles) {
    const floor = await newPage(env, null);
    if (throttle > 1) await floor.cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await floor.page.goto(floorServer.url);
    await floor.page.waitForTimeout(500);
    report(`floor throttle=${throttle}`, await measure(floor, (t0) => idle(floor, t0)));
    await floor.context.close();
    for (const c of colors) {
      const game = await newPage(env, { 'gloop.store': `gloop-store 1\ntut=0\nColor=${c}` });
      await game.page.goto(env.url + '?scene=2&seed=3');
      await web.ready(game.page);
      if (throttle > 1) await game.cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
      await game.page.waitForTimeout(500);
      report(`game color=${c} throttle=${throttle}`, await measure(game, (t0) => playRing(game, t0)));
      await game.context.close();
    }
  }
  // The first frames after a navigation: the game's first (the logo scene's first, drawn at one
  // pixel a CSS pixel), the first with the logo's pictures in it, and the floor's first.
  const firsts = { game: [], logo: [], floor: [] };
  for (let i = 0; i < launches; ++i) {
    const game = await newPage(env, null);
    await game.page.goto(env.url);
    await game.page.waitForFunction(() => window.gloopBench.firstPicture > 0, null, { timeout: 30000 });
    const at = await game.page.evaluate(() => [window.gloopBench.first, window.gloopBench.firstPicture]);
    firsts.game.push(at[0]);
    firsts.logo.push(at[1]);
    await game.context.close();
    const floor = await newPage(env, null);
    await floor.page.goto(floorServer.url);
    await floor.page.waitForFunction(() => window.gloopBench && window.gloopBench.first > 0, null, { timeout: 30000 });
    firsts.floor.push(await floor.page.evaluate(() => window.gloopBench.first));
    await floor.context.close();
  }
  for (const kind of Object.keys(firsts))
    console.log(`first ${kind} p50=${percentile(firsts[kind], 50).toFixed(0)} p90=${percentile(firsts[kind], 90).toFixed(0)}`);
} finally {
  await new Promise((ok) => floorServer.close(ok));
  await web.stop(env);
}
