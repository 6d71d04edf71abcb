// The page as an app a phone installs and keeps: its manifest and icons, Chromium's own
// installability check, the service worker that lets it play with no network, and a new build
// taken up on the next launch rather than in the middle of a run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve } from '../../web/serve.mjs';
import * as web from './page.mjs';

const fresh = { 'gloop.store': 'gloop-store 1\ntut=0' };
let env;
before(async () => (env = await web.start()));
after(() => web.stop(env));

/// Resolves once the page's service worker is active and controls it.
function offlineReady(page) {
  return waitFor(() => page.evaluate(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return Boolean(reg && reg.active && reg.active.state === 'activated' && navigator.serviceWorker.controller);
  }));
}

async function waitFor(check, ms = 20000) {
  for (const end = Date.now() + ms; Date.now() < end; await new Promise((ok) => setTimeout(ok, 50))) if (await check()) return;
  assert.fail('timed out');
}

test('the manifest names icons of its sizes, drawn from the emblem, and Chromium can install the page', async () => {
  // Chromium installs nothing from a private window: this one keeps a profile.
  const game = await web.openGame(env, { query: 'scene=0&seed=1&step', profile: true });
  const res = await fetch(env.url + 'manifest.webmanifest');
  assert.equal(res.headers.get('content-type'), 'application/manifest+json');
  const manifest = await res.json();
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(manifest.start_url, './');
  const sizes = new Set();
  for (const icon of manifest.icons) {
    const png = web.decodePng(readFileSync(resolve(web.webBuild, icon.src)));
    assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
    sizes.add(`${icon.sizes} ${icon.purpose}`);
    // The slime's green in the middle, the night blue at the edge's middle.
    const at = (x, y) => Array.from(png.px.subarray((y * png.width + x) * 4, (y * png.width + x) * 4 + 4));
    const [r, g, b, a] = at(png.width >> 1, Math.round(png.height * 0.56));
    assert.ok(g > 180 && r < 160 && b < 160 && a === 255, `${icon.src}: the body is green, not ${[r, g, b, a]}`);
    assert.deepEqual(at(2, png.height >> 1), [0x13, 0x15, 0x21, 255], `${icon.src}: the edge is the background`);
    if (icon.purpose === 'maskable') {
      // A launcher may cut all but the middle circle of radius 0.4: nothing of the emblem outside.
      const bg = at(0, 0).join();
      for (let y = 0; y < png.height; y += 3)
        for (let x = 0; x < png.width; x += 3)
          if (Math.hypot(x - png.width / 2, y - png.height / 2) > 0.4 * png.width)
            assert.equal(at(x, y).join(), bg, `${icon.src}: emblem outside the safe circle at ${x},${y}`);
    }
  }
  assert.deepEqual([...sizes].sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
  const { installabilityErrors } = await game.cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  await game.context.close();
});

test('after one load the page reloads and plays with the network gone', async () => {
  const game = await web.openGame(env, { query: 'scene=2&seed=3&step', items: fresh });
  await offlineReady(game.page);
  await game.context.setOffline(true);
  assert.equal(await game.page.evaluate(() => fetch('sw.js').then(() => 'reached', () => 'offline')), 'offline');
  await game.page.reload();
  await web.ready(game.page);
  web.assertCaught(await web.playCatch(game), assert);
  assert.ok(!game.logs.some((l) => /page error|could not be loaded/.test(l)), game.logs.join('\n'));
  await game.context.close();
});

test('a new build is taken up on the launch after the one that finds it, and the old cache goes', async () => {
  // A copy of the build, served on its own address, so the test can make a second build of it.
  const folder = mkdtempSync(join(tmpdir(), 'gloop-app-'));
  for (const f of readdirSync(web.webBuild))
    if (statSync(resolve(web.webBuild, f)).isFile()) cpSync(resolve(web.webBuild, f), join(folder, f));
  const server = await serve(folder, 0);
  const site = { browser: env.browser, url: server.url };
  const launch = async (context) => {
    const page = await context.newPage();
    await page.goto(server.url + '?scene=2&seed=3&step');
    await web.ready(page);
    return page;
  };
  const built = (page) => page.evaluate(() => document.documentElement.dataset.build || 'first');
  const caches = (page) => page.evaluate(() => self.caches.keys());
  try {
    const first = await web.openGame(site, { query: 'scene=2&seed=3&step', items: fresh });
    await offlineReady(first.page);
    const oldCaches = await caches(first.page);
    assert.equal(oldCaches.length, 1);
    await first.page.close();

    // The second build: another page, and its worker written again by the build's own step.
    const index = join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<html lang="en">', '<html lang="en" data-build="second">'));
    const files = /const FILES = \[(.*)\];/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))[1].replace(/['\s]/g, '');
    execFileSync('cmake', [`-DFOLDER=${folder}`, `-DFILES=${files}`, `-DTEMPLATE=${resolve(web.root, 'web/sw.js')}`,
      '-P', resolve(web.root, 'web/service-worker.cmake')]);

    // The launch that finds it plays the build it has, through a whole throw and catch, while
    // the new one waits.
    const during = await launch(first.context);
    const game = { page: during, cdp: await first.context.newCDPSession(during) };
    await waitFor(() => during.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null));
    web.assertCaught(await web.playCatch(game), assert);
    assert.equal(await built(during), 'first');
    assert.equal(await during.evaluate(() => fetch('index.html').then((r) => r.text())).then((t) => t.includes('second')),
      false, 'the running page still reads the build it started with');
    await during.close();
    // With no page of the old build left, the new worker takes over (a phone has the time
    // between two launches; here the test waits for it).
    await waitFor(async () => {
      for (const w of first.context.serviceWorkers()) {
        const keys = await w.evaluate(() => self.caches.keys()).catch(() => oldCaches);
        if (keys.length > 0 && !keys.includes(oldCaches[0])) return true;
      }
      return false;
    });

    // The next launch is the new build, and only its cache is left.
    const next = await launch(first.context);
    await offlineReady(next);
    assert.equal(await built(next), 'second');
    const now = await caches(next);
    assert.equal(now.length, 1);
    assert.notDeepEqual(now, oldCaches);
    await first.context.close();
  } finally {
    await new Promise((ok) => server.close(ok));
    rmSync(folder, { recursive: true, force: true });
  }
});

test("a phone's notch and home indicator reach the game as the screen's safe insets", async (t) => {
  // The page's insets in CSS pixels; the game has them at the device's pixel ratio and only
  // where they reach into its view, not into the bands beside a landscape view.
  const cases = [
    { name: 'portrait at a pixel ratio of 2', width: 390, height: 844, scale: 2, insets: { top: 47, bottom: 34 } },
    { name: 'landscape, the view banded', width: 844, height: 390, scale: 1, insets: { left: 47, right: 47, bottom: 21 } },
    { name: 'no insets', width: 432, height: 768, scale: 1, insets: {} },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const game = await web.openGame(env, { query: 'scene=2&seed=3&step', width: c.width, height: c.height, scale: c.scale, items: fresh });
      const i = { top: 0, left: 0, bottom: 0, right: 0, ...c.insets };
      await game.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: i });
      await web.frames(game.page, 2);
      const band = (await game.page.evaluate(() => gloopTest.toPage(0, 0))).x;
      const got = await game.page.evaluate(() => gloopTest.safeArea());
      const inView = (v) => Math.max(0, v - band) * c.scale;
      assert.deepEqual(got, { left: inView(i.left), top: i.top * c.scale, right: inView(i.right), bottom: i.bottom * c.scale });
      if (c.name.startsWith('landscape')) assert.ok(band > 0, 'the view is banded');
      await game.context.close();
    });
  }
});

test('the screen is kept lit while a run is in play, not on pause or while the page is hidden', async () => {
  const game = await web.openGame(env, { query: 'scene=2&seed=3&step', items: fresh });
  // The browser's wake lock as a phone's would be, counting what the page asks of it.
  await game.context.addInitScript(() => {
    window.wakeLog = [];
    const lock = () => {
      const l = new EventTarget();
      l.released = false;
      l.release = async () => {
        if (!l.released) window.wakeLog.push('released');
        l.released = true;
        l.dispatchEvent(new Event('release'));
      };
      return l;
    };
    Object.defineProperty(navigator, 'wakeLock', {
      value: { request: async (type) => (window.wakeLog.push('held ' + type), lock()) },
    });
  });
  await game.page.reload();
  await web.ready(game.page);
  const log = async () => {
    await web.frames(game.page, 2);
    await game.page.evaluate(() => new Promise((ok) => setTimeout(ok, 0)));
    return game.page.evaluate(() => window.wakeLog.splice(0));
  };

  assert.deepEqual(await log(), ['held screen'], 'the run is in play from the start');
  await web.press(game, 'PauseMenu/PauseButton');
  assert.deepEqual(await log(), ['released'], 'paused');
  await web.press(game, 'PauseMenu/PauseMenuUI/Card/ResumeButton');
  assert.deepEqual(await log(), ['held screen'], 'resumed');
  const { caught } = await web.playCatch(game);
  assert.equal(web.object(caught, 'Slime').components.SlimeControl.launch, false, 'a whole jump played');
  assert.deepEqual(await log(), [], 'held through the jump');
  await web.hide(game.page);
  assert.deepEqual(await log(), ['released'], 'hidden');
  await web.show(game.page);
  assert.deepEqual(await log(), [], 'back on the pause menu that leaving opened');
  await web.press(game, 'PauseMenu/PauseMenuUI/Card/ResumeButton');
  assert.deepEqual(await log(), ['held screen'], 'taken again when play goes on');
  await game.context.close();
});

test('the first touch asks for the whole screen in a browser tab, a mouse and an installed app never do', async (t) => {
  const cases = [
    { name: 'a touch in a tab', input: 'touch', app: false, asked: 1 },
    { name: 'the mouse in a tab', input: 'mouse', app: false, asked: 0 },
    { name: 'a touch in the installed app', input: 'touch', app: true, asked: 0 },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const game = await web.openGame(env, { query: 'scene=2&seed=3&step', items: fresh });
      await game.context.addInitScript((app) => {
        window.fullscreenAsks = 0;
        Element.prototype.requestFullscreen = async function () { window.fullscreenAsks += 1; };
        if (app) {
          const match = window.matchMedia.bind(window);
          window.matchMedia = (q) => (/display-mode: standalone/.test(q) ? { matches: true, media: q } : match(q));
        }
      }, c.app);
      await game.page.reload();
      await web.ready(game.page);
      game.input = c.input;
      // Four presses: only the first may ask.
      for (const control of ['PauseButton', 'PauseMenuUI/Card/ResumeButton', 'PauseButton', 'PauseMenuUI/Card/ResumeButton'])
        await web.press(game, 'PauseMenu/' + control);
      assert.equal(await game.page.evaluate(() => window.fullscreenAsks), c.asked);
      await game.context.close();
    });
  }
});

test('a session recorded in the browser replays natively to the same state, byte for byte', async () => {
  const game = await web.openGame(env, { query: 'scene=2&seed=3&step&record', items: fresh });
  // A throw and a catch by touch, the page left and come back to, and play resumed.
  await web.playCatch(game);
  await web.hide(game.page);
  await web.frames(game.page, 10);
  await web.show(game.page);
  await web.frames(game.page, 10);
  await web.press(game, 'PauseMenu/PauseMenuUI/Card/ResumeButton');
  await web.frames(game.page, 30);
  const live = await web.dump(game.page);

  const [download] = await Promise.all([game.page.waitForEvent('download'), game.page.click('#save-replay')]);
  assert.equal(download.suggestedFilename(), 'gloop-session.sim');
  const script = readFileSync(await download.path(), 'utf8');
  assert.match(script, /^at \d+ background$/m);
  assert.match(script, /^at \d+ down /m);
  // The script as saved, with a dump of its last frame.
  const run = /^run (\d+)$/m.exec(script);
  assert.equal(Number(run[1]), live.frame, 'every frame is in it');
  const replay = script.replace(run[0], `at ${run[1]} dump\n${run[0]}`);
  const native = web.nativeSim(replay).toString('utf8');
  // The events since the last dump are a replay's own record; the state is the game's.
  const state = (d) => JSON.stringify({ ...d, events: undefined });
  assert.equal(state(JSON.parse(native)), state(live), 'the desktop reaches the state the page reached');
  assert.deepEqual(JSON.parse(native).store, live.store);
  const inPage = await game.page.evaluate((s) => gloopTest.sim(s), replay);
  assert.equal(inPage.text, native, "the page's own replay gives the same bytes");
  await game.context.close();
});

test("no interface element lies under a phone's notch or home indicator", async (t) => {
  // A phone of 390 x 844 CSS pixels at a ratio of 3, its notch 47 px deep and its home
  // indicator 34 px high. Backdrops that fill the whole screen are meant to reach under them.
  const insets = { top: 47, bottom: 34, left: 0, right: 0 };
  const cases = [
    { name: 'logo', query: 'scene=0&seed=1', frames: 40 },
    { name: 'prompt', query: 'scene=1&seed=1', frames: 40 },
    { name: 'game, under the title', query: 'scene=2&seed=3', frames: 20 },
    { name: 'game, paused', query: 'scene=2&seed=3', frames: 20, pause: true },
    { name: 'shop', query: 'scene=3&seed=1', frames: 40, items: { 'gloop.store': 'gloop-store 1\nGems=250' } },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const game = await web.openGame(env, { query: c.query + '&step', width: 390, height: 844, scale: 3, items: c.items || fresh });
      await game.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
      await web.frames(game.page, c.frames);
      if (c.pause) await web.press(game, 'PauseMenu/PauseButton');
      const all = await game.page.evaluate(() => gloopTest.interface());
      const under = all.filter((e) => e.w > 0 && e.h > 0 && !(e.w >= 389 && e.h >= 843))
        .filter((e) => e.y < insets.top - 0.5 || e.y + e.h > 844 - insets.bottom + 0.5)
        .map((e) => `${e.path} at y ${e.y.toFixed(1)} to ${(e.y + e.h).toFixed(1)}`);
      assert.deepEqual(under, []);
      await game.context.close();
    });
  }
});

