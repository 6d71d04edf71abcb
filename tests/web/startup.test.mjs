// The page's start: its first frame is drawn at one pixel a CSS pixel, the logo fading in or
// the background alone, and the next frame's pictures are made between the two; the game runs
// before its text's font has arrived and sets its text again once it has; its sound waits for
// the first touch, and a touch wakes sound that something else took away; a steady frame,
// hanging or in flight, makes no heap allocation.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import * as web from './page.mjs';

let env;
before(async () => (env = await web.start()));
after(() => web.stop(env));

test('the first frame is drawn small and only where all in it is faint; the next one whole, its pictures made between', async (t) => {
  // The logo scene's first frame shows the emblem just fading in; the game scene's shows the slime
  // and its course in full, so its first frame is the background alone.
  for (const [query, faint] of [['', true], ['?scene=2&seed=3', false]]) {
    await t.test(query || 'the logo', async () => {
      const context = await env.browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true });
      // What each animation frame did on the page's canvas (and the canvas's size in pixels
      // then): its fills, its pictures shown and the most opaque of them, and how many pictures
      // the page made in it.
      await context.addInitScript(() => {
        const frames = (window.startFrames = []);
        let now = null;
        const raf = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (cb) => raf((t) => {
          now = { fills: 0, pictures: 0, opacity: 0, made: 0 };
          cb(t);
          if (now.fills || now.pictures || now.made) frames.push(now);
          now = null;
        });
        const proto = CanvasRenderingContext2D.prototype;
        const fillRect = proto.fillRect, drawImage = proto.drawImage, putImageData = proto.putImageData;
        proto.fillRect = function (...a) {
          if (now && this.canvas.isConnected) {
            ++now.fills;
            now.size = [this.canvas.width, this.canvas.height];
          }
          return fillRect.apply(this, a);
        };
        proto.drawImage = function (...a) {
          if (now && this.canvas.isConnected && this.globalAlpha > 0) {
            ++now.pictures;
            now.opacity = Math.max(now.opacity, this.globalAlpha);
          }
          return drawImage.apply(this, a);
        };
        proto.putImageData = function (...a) {
          if (now) ++now.made;
          return putImageData.apply(this, a);
        };
      });
      const page = await context.newPage();
      await page.goto(env.url + query);
      await web.ready(page);
      await page.waitForFunction(() => window.startFrames.length >= 3);
      const [first, second] = await page.evaluate(() => window.startFrames);
      const seen = JSON.stringify([first, second]);
      // The first at one pixel a CSS pixel: the logo faint in it, or the background alone.
      assert.deepEqual(first.size, [390, 844], seen);
      assert.ok(first.fills > 0, seen);
      if (faint) assert.ok(first.pictures > 0 && first.opacity < 0.1, seen);
      else assert.equal(first.pictures, 0, seen);
      // The next at the device's pixels, with the pictures in it.
      assert.deepEqual(second.size, [390 * 3, 844 * 3], seen);
      assert.ok(second.pictures > 0, seen);
      // The logo's were all made between the two frames.
      if (faint) assert.equal(second.made, 0, seen);
      await context.close();
    });
  }
});

test('the game starts without its font and sets its text again once the font is in', async () => {
  const context = await env.browser.newContext({ viewport: { width: 432, height: 768 }, hasTouch: true });
  const page = await context.newPage();
  let release;
  const held = new Promise((ok) => (release = ok));
  await page.route('**/DejaVuSans-Bold.ttf', async (route) => {
    await held;
    await route.continue();
  });
  // The game scene: its labels are text.
  await page.goto(env.url + '?scene=2&seed=3');
  await web.ready(page);
  await page.waitForFunction(() => Module.gloopFirstFrameAt > 0);
  assert.equal(await page.evaluate(() => Module.gloopFontGeneration), 1, 'drawn in the browser\'s own font');
  const hasFont = () => page.evaluate(() => [...document.fonts].some((f) => f.family === 'GloopText' && f.status === 'loaded'));
  assert.equal(await hasFont(), false);
  release();
  await page.waitForFunction(() => Module.gloopFontGeneration === 2, null, { timeout: 10000 });
  assert.equal(await hasFont(), true);
  // Every text on the page is set again in it as it is next drawn.
  await page.waitForFunction(() => {
    const texts = Module.gloopCanvas.texts.filter(Boolean);
    return texts.length > 0 && texts.some((t) => t.generation === 2);
  });
  await context.close();
});

test('sound starts at the first touch, and a touch wakes it after an interruption', async () => {
  const game = await web.openGame(env, { query: 'scene=2&seed=3', items: { 'gloop.store': 'gloop-store 1\ntut=0' } });
  const state = () => game.page.evaluate(() => (Module.gloopAudio.ctx ? Module.gloopAudio.ctx.state : 'none'));
  await game.page.waitForTimeout(300);
  assert.equal(await state(), 'none', 'no audio context before a touch');
  const at = await game.page.evaluate(() => gloopTest.toPage(540, 300));
  await web.touch(game, 'touchStart', at);
  await web.touch(game, 'touchEnd');
  await game.page.waitForFunction(() => Module.gloopAudio.ctx && Module.gloopAudio.ctx.state === 'running');
  // Another app takes the sound away; the game's next touch brings it back.
  await game.page.evaluate(() => Module.gloopAudio.ctx.suspend());
  assert.equal(await state(), 'suspended');
  await web.touch(game, 'touchStart', at);
  await web.touch(game, 'touchEnd');
  await game.page.waitForFunction(() => Module.gloopAudio.ctx.state === 'running');
  await game.context.close();
});

test('a steady frame makes no heap allocation in the module, plain or glowing', async (t) => {
  // The slime hanging on its row after the title has gone, in a plain and a glowing colour at a
  // phone's pixel ratio: every picture, halo and text is made by then, and a frame only finds
  // them again.
  for (const colour of [0, 12]) {
    await t.test(`colour ${colour}`, async () => {
      const game = await web.openGame(env, { query: 'scene=2&seed=3&step', width: 390, height: 844, scale: 3,
        items: { 'gloop.store': `gloop-store 1\ntut=0\nColor=${colour}` } });
      // The title goes with a drag that does not pull the slime far enough to launch it.
      const at = await game.page.evaluate(() => gloopTest.toPage(0, -4, true));
      const to = await game.page.evaluate(() => gloopTest.toPage(1.6, -4, true));
      // The first frame makes the scene's pictures: the count is live.
      const [first] = await game.page.evaluate(() => gloopTest.frameAllocations(1));
      assert.ok(first > 0, `the first frame made ${first} allocations`);
      await web.frames(game.page, 10);
      await web.touch(game, 'touchStart', at);
      await web.frames(game.page, 2);
      await web.touch(game, 'touchMove', to);
      await web.frames(game.page, 2);
      await web.touch(game, 'touchEnd');
      await web.frames(game.page, 240);
      const made = await game.page.evaluate(() => gloopTest.frameAllocations(120));
      assert.equal(web.object(await web.dump(game.page), 'Slime').components.SlimeControl.launch, false);
      assert.deepEqual(made.filter((n) => n > 0), [], `allocations in frames: ${made.join(' ')}`);
      await game.context.close();
    });
  }
});

test('a flight\'s steady frames make no heap allocation, the game\'s or the drawing\'s', async (t) => {
  // ring.sim's first throws and the ring's boost, in a plain and a glowing colour at a phone's
  // pixel ratio: the slime grows and stretches, rows and pellets come into view and the score
  // changes, so many frames begin a picture's new size or set a line of text and may allocate
  // for it. A steady frame is every other one: it begins no picture, creates no object (a gem's
  // flight), and plays no sound and begins no sequence of a kind the page has not had yet (the
  // first pellet's). Pellets eaten, gems landing and their flights destroyed, sequences begun
  // and ended, rows shifting and the title going all happen in steady frames: the whole frame,
  // the game's logic and its drawing, allocates nothing in them.
  const script = readFileSync(resolve(web.root, 'docs/screenshots/ring.sim'), 'utf8');
  const { actions } = web.parseScript(script);
  const until = 600;
  for (const colour of [0, 12]) {
    await t.test(`colour ${colour}`, async () => {
      const game = await web.openGame(env, { query: 'scene=2&seed=2&step', width: 390, height: 844, scale: 3,
        items: { 'gloop.store': `gloop-store 1\ntut=0\nColor=${colour}` } });
      let frame = (await web.dump(game.page)).frame;
      const drawn = [];
      const run = async (n) => {
        for (const f of await game.page.evaluate((k) => gloopTest.frameDrawing(k), n)) drawn.push({ frame: ++frame, ...f });
      };
      for (const a of actions.filter((x) => x.frame > frame && x.frame <= until)) {
        if (a.frame - 1 > frame) await run(a.frame - 1 - frame);
        await web.playTouch(game, a);
      }
      await run(until - frame);
      assert.ok(web.object(await web.dump(game.page), 'ScoreTracker').components.ScoreTracker.TotalScore > 0, 'the throws scored');
      const steady = drawn.filter((f) => f.pictures === 0 && f.made === 0);
      // Most frames are steady ones, and the count is live: the frames that make pictures or
      // objects allocate, for their drawing and for the game.
      assert.ok(steady.length > drawn.length / 2, `${steady.length} steady frames of ${drawn.length}`);
      assert.ok(drawn.some((f) => f.drawing > 0), 'no frame allocated to draw');
      assert.ok(drawn.some((f) => f.allocations > f.drawing), 'no frame allocated for the game');
      const allocating = steady.filter((f) => f.allocations > 0)
        .map((f) => `${f.frame}: ${f.allocations} (drawing ${f.drawing})`);
      assert.deepEqual(allocating, [], `allocations in steady frames (frame: count): ${allocating.join(', ')}`);
      await game.context.close();
    });
  }
});
