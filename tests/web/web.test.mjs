// The game's page in headless Chromium with touch: it draws what the desktop draws, a drag
// launches and a tap catches, leaving the page keeps the gems, a reload keeps the store, a damaged
// store falls back to its last good copy, a purchase is written whole, and scripted runs replay
// to the same dumps as natively.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { existsSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { resolve } from 'node:path';
import * as web from './page.mjs';

const screenshots = resolve(web.root, 'docs/screenshots');
let env;
before(async () => (env = await web.start()));
after(() => web.stop(env));

const kStore = 'gloop.store', kLastGood = 'gloop.store.last-good';

test('the canvas shows the colours the desktop draws, where its picture is flat', async (t) => {
  // Scene, script, frame and page: the game hanging on its row, sharp at a pixel ratio of 2 and
  // banded in a landscape window; and the logo.
  const game = { script: 'catch.sim', frames: 20, query: 'scene=2&seed=3', items: { [kStore]: 'gloop-store 1\ntut=0' } };
  const cases = [
    { name: 'game scene', ...game, width: 216, height: 384, scale: 1 },
    { name: 'game scene at a pixel ratio of 2', ...game, width: 216, height: 384, scale: 2 },
    { name: 'game scene in a landscape window', ...game, width: 384, height: 216, scale: 1 },
    // A glowing colour: the title's card lies over a lit row and stays unlit, as on the desktop,
    // though the page adds the world's light itself.
    { name: 'game scene in a glowing colour', script: 'colour-glowing.sim', frames: 20, query: 'scene=2&seed=3',
      items: { [kStore]: 'gloop-store 1\nColor=12' }, width: 432, height: 768, scale: 1 },
    { name: 'logo', script: 'first-launch.sim', frames: 40, query: 'scene=0&seed=1', items: null, width: 216, height: 384, scale: 1 },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const width = c.width * c.scale, height = c.height * c.scale;
      const desktop = web.nativeScreenshot(resolve(screenshots, c.script), c.frames, width, height);
      const page = await web.openGame(env, { query: c.query + '&step', width: c.width, height: c.height, scale: c.scale, items: c.items });
      await web.frames(page.page, c.frames);
      const canvas = await web.canvasPixels(page.page);
      await page.context.close();
      assert.equal(canvas.width, width);
      assert.equal(canvas.height, height);
      // Points well inside a shape (the same colour all around on the desktop) must match closely:
      // the background, the slime, the bars, the panels; edges and letters may differ in their
      // smoothing.
      const at = (img, x, y) => [0, 1, 2].map((k) => img.px[(y * img.width + x) * 4 + k]);
      const flat = (x, y) => {
        const c0 = at(desktop, x, y);
        for (let dy = -3; dy <= 3; ++dy)
          for (let dx = -3; dx <= 3; ++dx)
            if (at(desktop, x + dx, y + dy).some((v, k) => Math.abs(v - c0[k]) > 2)) return false;
        return true;
      };
      let checked = 0;
      const wrong = [];
      for (let y = 4; y < height - 4; y += 6) {
        for (let x = 4; x < width - 4; x += 6) {
          if (!flat(x, y)) continue;
          ++checked;
          const d = at(desktop, x, y), w = at(canvas, x, y);
          if (d.some((v, k) => Math.abs(v - w[k]) > 10)) wrong.push(`${x},${y}: desktop ${d} page ${w}`);
        }
      }
      assert.ok(checked > 500, `only ${checked} flat points`);
      assert.ok(wrong.length <= checked * 0.01, `${wrong.length} of ${checked} points differ:\n${wrong.slice(0, 12).join('\n')}`);
    });
  }
});

test('a glowing colour glows as brightly as on the desktop, in the same place', async () => {
  // The bars and the slime in their blue light: the light falls off smoothly, so it is compared
  // where the desktop's picture changes slowly. Light added twice (two parts in one place) or
  // laid a texel off shows along the bars' and the slime's edges.
  const width = 432, height = 768, frames = 20;
  const desktop = web.nativeScreenshot(resolve(screenshots, 'colour-glowing.sim'), frames, width, height);
  const page = await web.openGame(env, { query: 'scene=2&seed=3&step', width, height, items: { [kStore]: 'gloop-store 1\nColor=12' } });
  await web.frames(page.page, frames);
  const canvas = await web.canvasPixels(page.page);
  await page.context.close();
  const at = (img, x, y) => [0, 1, 2].map((k) => img.px[(y * img.width + x) * 4 + k]);
  const smooth = (x, y) => {
    for (let dy = -2; dy <= 2; ++dy)
      for (let dx = -2; dx <= 2; ++dx) {
        const c = at(desktop, x + dx, y + dy);
        for (const [ex, ey] of [[1, 0], [0, 1]])
          if (at(desktop, x + dx + ex, y + dy + ey).some((v, k) => Math.abs(v - c[k]) > 4)) return false;
      }
    return true;
  };
  let checked = 0;
  const wrong = [];
  for (let y = 4; y < height - 4; y += 3)
    for (let x = 4; x < width - 4; x += 3) {
      const d = at(desktop, x, y);
      if (d[2] - d[0] < 24 || !smooth(x, y)) continue;  // not in the blue light
      ++checked;
      const w = at(canvas, x, y);
      if (d.some((v, k) => Math.abs(v - w[k]) > 12)) wrong.push(`${x},${y}: desktop ${d} page ${w}`);
    }
  assert.ok(checked > 400, `only ${checked} points in the light`);
  assert.ok(wrong.length <= checked * 0.02, `${wrong.length} of ${checked} points differ:\n${wrong.slice(0, 12).join('\n')}`);
});

test('a drag and release launches the slime, and a tap at the row catches', async (t) => {
  for (const input of ['touch', 'mouse']) await t.test(`by ${input}`, () => launchAndCatch(input));
});

async function launchAndCatch(input) {
  const game = await web.openGame(env, { query: 'scene=2&seed=3&step', items: { [kStore]: 'gloop-store 1\ntut=0' } });
  game.input = input;
  web.assertCaught(await web.playCatch(game), assert);
  await game.context.close();
}

test('"Not now" rests the game on a screen that says so, and coming back answers the prompt again', async () => {
  const game = await web.openGame(env, { query: 'scene=1&seed=1&step' });
  const rest = () => game.page.evaluate(() => {
    const r = document.getElementById('rest');
    return r && getComputedStyle(r).display !== 'none' ? r.innerText : null;
  });
  assert.equal(await rest(), null, 'no rest screen before the answer');
  await web.press(game, 'Prompt/Panel/NoButton');
  assert.match(await rest(), /See you later/);
  await game.page.click('#rest-back');
  assert.equal(await rest(), null, 'gone once the player is back');
  await web.press(game, 'Prompt/Panel/YesButton');
  await web.frames(game.page, 60);
  assert.equal((await web.dump(game.page)).scene, 2, 'the prompt still took its yes');
  await game.context.close();
});

test('the store: leaving keeps the gems, a reload keeps the store, a damaged one falls back', async (t) => {
  const game = await web.openGame(env, { query: 'scene=2&seed=3&step', items: {} });
  const item = () => game.page.evaluate((k) => localStorage.getItem(k), kStore);

  await t.test('leaving the page stores the gems the run has earned', async () => {
    // The first throw of a fresh game passes a milestone; its gems have flown by frame 400.
    await web.replayTouches(game, readFileSync(resolve(screenshots, 'milestone.sim'), 'utf8'), 400);
    const gems = web.object(await web.dump(game.page), 'Gems').components.GemCounter.TotalGems;
    assert.ok(gems > 0, 'the run earned gems');
    assert.doesNotMatch((await item()) || '', /Gems=/);
    await web.hide(game.page);
    assert.match(await item(), new RegExp(`^Gems=${gems}$`, 'm'));
  });

  await t.test('a reload keeps the store', async () => {
    const before = await item();
    await game.page.reload();
    await web.ready(game.page);
    const store = (await web.dump(game.page)).store;
    assert.deepEqual(store, parseStore(before));
  });

  await t.test('a damaged store is reported and its last good copy used', async () => {
    const good = await game.page.evaluate((k) => localStorage.getItem(k), kLastGood);
    assert.equal(good, await item(), 'the last good copy is kept beside the store');
    // One digit of a value changed: the text still reads, only its check can tell.
    const damaged = good.replace(/=(\d)/, (m, d) => '=' + ((Number(d) + 1) % 10));
    assert.notEqual(damaged, good);
    await game.page.evaluate(([k, v]) => localStorage.setItem(k, v), [kStore, damaged]);
    game.logs.length = 0;
    await game.page.reload();
    await web.ready(game.page);
    assert.deepEqual((await web.dump(game.page)).store, parseStore(good));
    assert.ok(game.logs.some((l) => /damaged.*last good copy/.test(l)), game.logs.join('\n'));
    assert.equal(await item(), good, 'the store is written back whole from its copy');
  });

  await game.context.close();
});

test('a purchase reaches the storage in one write: the lower gems with the colour bought', async () => {
  const game = await web.openGame(env, { query: 'scene=3&seed=1&step', items: { [kStore]: 'gloop-store 1\nGems=750' } });
  await game.page.evaluate((k) => {
    window.storeWrites = [];
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === k) window.storeWrites.push(value);
      return set.call(this, key, value);
    };
  }, kStore);
  await web.press(game, 'Shop/Body/Grid/Item7');
  await web.press(game, 'WindowOverlayer/PurchaseWindow/Panel/Yes');
  await web.frames(game.page, 5);
  const writes = (await game.page.evaluate(() => window.storeWrites)).map(parseStore);
  assert.ok(writes.some((s) => s['7u'] === 1), JSON.stringify(writes));
  for (const s of writes) assert.ok(s.Gems === 750 || s['7u'] === 1, 'gems paid without the colour: ' + JSON.stringify(writes));
  await game.context.close();
});

test('a full storage is reported and the game goes on with what it holds', async () => {
  const game = await web.openGame(env, { query: 'scene=2&seed=3&step', items: {} });
  await game.context.addInitScript(() => {
    Storage.prototype.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError');
    };
  });
  await game.page.reload();
  await web.ready(game.page);
  await web.replayTouches(game, readFileSync(resolve(screenshots, 'milestone.sim'), 'utf8'), 400);
  await web.hide(game.page);
  await web.frames(game.page, 10);
  const d = await web.dump(game.page);
  assert.ok(d.store.Gems > 0, 'the gems are held in memory');
  const kept = await game.page.evaluate(() => localStorage.getItem('gloop.store'));
  assert.doesNotMatch(kept || '', new RegExp(`Gems=${d.store.Gems}\\b`), 'nothing was written');
  assert.ok(game.logs.some((l) => /storage is full/.test(l)), game.logs.join('\n'));
  assert.ok(!game.logs.some((l) => /page error/.test(l)), game.logs.join('\n'));
  await game.context.close();
});

const hasNotice = (d) => d.objects.some((o) => o.path === 'StoreNotice');

test('two tabs: the second plays read-only and says so, then takes over once the first has gone', async () => {
  const first = await web.openGame(env, { query: 'scene=2&seed=3&step', items: { [kStore]: 'gloop-store 1\nGems=40' } });
  assert.ok(!hasNotice(await web.dump(first.page)), 'the first tab keeps the store');
  const second = await first.context.newPage();
  const logs = [];
  second.on('console', (m) => logs.push(m.text()));
  await second.goto(env.url + '?scene=2&seed=4&step');
  await web.ready(second);
  const d = await web.dump(second);
  assert.ok(hasNotice(d), 'the second tab shows the notice');
  assert.equal(d.store.Gems, 40, 'it reads the store');
  assert.ok(logs.some((l) => /open in another tab/.test(l)), logs.join('\n'));
  // What the second one stores (its gems as it leaves) goes nowhere.
  await second.evaluate(() => gloopTest.frames(5));
  await web.hide(second);
  await web.frames(second, 5);
  const item = () => first.page.evaluate((k) => localStorage.getItem(k), kStore);
  assert.match(await item(), /^Gems=40$/m);

  // The first closes; the second loads afresh as the one that keeps the store.
  await first.page.close();
  await second.waitForFunction(() => window.gloopReady === true && window.Module && Module.gloopStoreHeld === true, null, {
    timeout: 30000,
  });
  assert.ok(!hasNotice(await web.dump(second)), 'the notice goes with the other tab');
  await first.context.close();
});

test('damaged text is kept aside, never saved over, and a failed copy is reported', async (t) => {
  await t.test('both items damaged: each kept as gloop.store.bad-N, the next save goes beside them', async () => {
    const bad = 'gloop-store 2\nGems=5\nend 1 00000000\n', worse = 'not a store at all';
    const game = await web.openGame(env, { query: 'scene=2&seed=3&step', items: { [kStore]: bad, [kLastGood]: worse } });
    assert.ok(game.logs.some((l) => /damaged.*starting anew/.test(l)), game.logs.join('\n'));
    await web.replayTouches(game, readFileSync(resolve(screenshots, 'milestone.sim'), 'utf8'), 400);
    await web.hide(game.page);
    const items = await game.page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
    assert.equal(items[kStore + '.bad-1'], bad);
    assert.equal(items[kStore + '.bad-2'], worse);
    assert.match(items[kStore], /Gems=\d+/, 'the new progress is saved under the store item');
    await game.context.close();
  });

  // A page whose storage takes everything but the last good copy.
  const openWithoutCopies = async (items) => {
    const game = await web.openGame(env, { query: 'scene=2&seed=3&step', items });
    await game.context.addInitScript((k) => {
      const set = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (key === k) throw new DOMException('full', 'QuotaExceededError');
        return set.call(this, key, value);
      };
    }, kLastGood);
    await game.page.reload();
    await web.ready(game.page);
    return game;
  };
  const items = (game) => game.page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));

  await t.test('the last good copy cannot be written: reported, and the page says so at once', async () => {
    const game = await openWithoutCopies({});
    assert.ok(!hasNotice(await web.dump(game.page)), 'nothing has failed yet');
    // The page keeps the run's gems as it is hidden, and the copy fails: the player is told as
    // the game comes back, in the scene still playing.
    await web.replayTouches(game, readFileSync(resolve(screenshots, 'milestone.sim'), 'utf8'), 400);
    await web.hide(game.page);
    assert.ok(game.logs.some((l) => /storage is full; the last good copy/.test(l)), game.logs.join('\n'));
    await web.show(game.page);
    await web.frames(game.page, 2);
    const d = await web.dump(game.page);
    assert.equal(d.scene, 2);
    assert.ok(hasNotice(d), 'the scene playing says progress cannot be saved');
    // The next load finds the store newer than its copy, cannot bring the copy up to date, and says so.
    await game.page.reload();
    await web.ready(game.page);
    assert.ok(hasNotice(await web.dump(game.page)), 'the game says progress cannot be saved');
    await game.context.close();
  });

  await t.test('a copy that falls behind is removed: a later damage never brings older gems back', async () => {
    const old = 'gloop-store 1\nGems=99';
    const game = await openWithoutCopies({ [kStore]: old, [kLastGood]: old });
    await web.replayTouches(game, readFileSync(resolve(screenshots, 'milestone.sim'), 'utf8'), 400);
    await web.hide(game.page);
    const saved = await items(game);
    assert.ok(parseStore(saved[kStore]).Gems > 99, saved[kStore]);
    assert.equal(saved[kLastGood], undefined, 'no copy older than the store is left');
    assert.ok(game.logs.some((l) => /removed the last good copy/.test(l)), game.logs.join('\n'));

    const damaged = saved[kStore].replace(/Gems=(\d)/, (m, d) => 'Gems=' + ((Number(d) + 1) % 10));
    await game.page.evaluate(([k, v]) => localStorage.setItem(k, v), [kStore, damaged]);
    game.logs.length = 0;
    await game.page.reload();
    await web.ready(game.page);
    assert.notEqual((await web.dump(game.page)).store.Gems, 99, 'the older gems are not taken back');
    assert.ok(game.logs.some((l) => /damaged.*no good copy/.test(l)), game.logs.join('\n'));
    assert.equal((await items(game))[kStore + '.bad-1'], damaged, 'the newer text is kept aside for a person to mend');
    await game.context.close();
  });
});

test('scripted runs give the same dumps in the browser as natively', async () => {
  const game = await web.openGame(env, { query: 'scene=0&seed=1&step' });
  // The golden run of the suite joins them wherever the tree has one.
  const golden = 'tests/golden/golden-run.sim';
  const names = process.env.GLOOP_WEB_SCRIPTS ? process.env.GLOOP_WEB_SCRIPTS.split(',')
    : ['catch.sim', 'ring.sim', ...(existsSync(resolve(web.root, golden)) ? [golden] : [])];
  for (const name of names) {
    const path = resolve(web.root, name.includes('/') ? name : `docs/screenshots/${name}`);
    // A dump every 25 frames besides the script's own, so the whole run is compared.
    const text = readFileSync(path, 'utf8');
    const { total } = web.parseScript(text);
    let full = text + '\n';
    for (let f = 25; f <= total; f += 25) full += `at ${f} dump\n`;
    const native = web.nativeSim(full);
    const page = await game.page.evaluate((s) => gloopTest.sim(s), full);
    assert.ok(native.length > 1000, `${name}: the native run dumps`);
    if (page.sha256 !== createHash('sha256').update(native).digest('hex')) {
      // Where they part: the first dump line and the place in it that differ.
      const a = native.toString('utf8').split('\n'), b = page.text.split('\n');
      const i = a.findIndex((line, k) => line !== b[k]);
      let at = 0;
      while (at < a[i].length && a[i][at] === (b[i] || '')[at]) ++at;
      assert.fail(`${name}: the dumps differ from dump ${i + 1} on, at ...${a[i].slice(Math.max(0, at - 160), at + 40)}\n` +
        `in the browser ...${(b[i] || '').slice(Math.max(0, at - 160), at + 40)}`);
    }
    console.log(`${name}: sha256 ${page.sha256} in both`);
  }
  await game.context.close();
});

function parseStore(text) {
  const out = {};
  for (const line of (text || '').split('\n').slice(1)) {
    const eq = line.lastIndexOf('=');
    if (eq > 0) out[line.slice(0, eq)] = Number(line.slice(eq + 1));
  }
  return out;
}

test('the page, its module and its font come to at most 1.5 MiB compressed', () => {
  const files = ['index.html', 'loader.js', 'gloop.js', 'gloop.wasm', 'icon.svg', 'icon.png', 'DejaVuSans-Bold.ttf'];
  const sizes = files.map((f) => gzipSync(readFileSync(resolve(web.webBuild, f)), { level: 9 }).length);
  const total = sizes.reduce((a, b) => a + b, 0);
  console.log(files.map((f, i) => `${f} ${(sizes[i] / 1024).toFixed(0)} KiB`).join(', ') + `; in all ${(total / 1048576).toFixed(2)} MiB`);
  assert.ok(total <= 1.5 * 1048576, `${total} bytes compressed`);
});
