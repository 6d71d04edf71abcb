// Pictures of every scene as the browser draws it, into docs/screenshots/web/: the page in
// headless Chromium at a phone's 432 x 768 CSS pixels, its frames stepped, the touches of the
// scripts beside the desktop's pictures replayed as real touch events.
import { mkdirSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import * as web from './page.mjs';

const scripts = resolve(web.root, 'docs/screenshots');
const out = resolve(scripts, 'web');
const fresh = { 'gloop.store': 'gloop-store 1\ntut=0' };
const shots = [
  { name: 'logo', query: 'scene=0&seed=1', frames: 40 },
  { name: 'prompt', query: 'scene=1&seed=1', frames: 40 },
  { name: 'title', query: 'scene=2&seed=3', frames: 20, items: fresh },
  { name: 'mid-flight', query: 'scene=2&seed=3', script: 'catch.sim', frames: 70, items: fresh },
  { name: 'after-catch', query: 'scene=2&seed=3', script: 'catch.sim', frames: 130, items: fresh },
  // The glowing and crystal colours beside the desktop's pictures of the same scripts.
  { name: 'colour-glowing', query: 'scene=2&seed=3', frames: 20, items: { 'gloop.store': 'gloop-store 1\nColor=12' } },
  { name: 'colour-crystal', query: 'scene=2&seed=3', frames: 20, items: { 'gloop.store': 'gloop-store 1\nColor=16' } },
  { name: 'colour-crystal-flight', query: 'scene=2&seed=3', script: 'colour-crystal.sim', frames: 70,
    items: { 'gloop.store': 'gloop-store 1\nColor=16' } },
  { name: 'shop', query: 'scene=3&seed=1', frames: 40, items: { 'gloop.store': 'gloop-store 1\nGems=250' } },
  // A phone with a notch 47 px deep and a home indicator 34 px high (shaded in the picture): the
  // interface keeps clear of them, the course runs on under them.
  { name: 'safe-area', query: 'scene=2&seed=3', script: 'catch.sim', frames: 70, items: fresh, width: 390, height: 844,
    insets: { top: 47, bottom: 34, left: 0, right: 0 } },
];

const only = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const env = await web.start();
try {
  for (const s of shots) {
    if (only.length && !only.includes(s.name)) continue;
    const game = await web.openGame(env, { query: s.query + '&step', items: s.items || {}, width: s.width, height: s.height });
    if (s.insets) await game.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: s.insets });
    if (s.script) await web.replayTouches(game, readFileSync(resolve(scripts, s.script), 'utf8'), s.frames);
    else await web.frames(game.page, s.frames);
    if (s.insets) {
      await game.page.evaluate(({ top, bottom }) => {
        for (const [edge, px] of [['top', top], ['bottom', bottom]]) {
          const band = document.createElement('div');
          band.style.cssText = `position:fixed;left:0;right:0;${edge}:0;height:${px}px;background:rgba(255,60,60,0.35)`;
          document.body.appendChild(band);
        }
      }, s.insets);
    }
    // The page's loader fades out once the game's first frame shows: a player sees the scene
    // without it a fifth of a second later, and so does the picture.
    await game.page.waitForFunction(() => getComputedStyle(document.getElementById('loader')).visibility === 'hidden', null,
      { timeout: 10000 });
    await game.page.screenshot({ path: resolve(out, s.name + '.png') });
    await game.context.close();
    console.log(`docs/screenshots/web/${s.name}.png`);
  }
} finally {
  await web.stop(env);
}
