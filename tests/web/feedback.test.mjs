// The player's sound and vibration switches, as stored, hold in the browser: with them off, no
// press of a control and no throw starts a sound or moves the vibrator; with them on, they do.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './page.mjs';

let env;
before(async () => (env = await web.start()));
after(() => web.stop(env));

// Counts every sound the page starts and every call on the vibrator, from the page's first line.
function watchFeedback() {
  window.feedback = { sounds: 0, vibrations: [] };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.feedback.sounds += 1;
    return start.apply(this, args);
  };
  Object.defineProperty(navigator, 'vibrate', {
    configurable: true,
    value: (pattern) => (window.feedback.vibrations.push(pattern), true),
  });
}

// The sounds the page started since the last look, and every vibration asked for so far (a
// cancel, `vibrate(0)`, moves nothing and is left out).
async function taken(page) {
  await page.evaluate(() => new Promise((ok) => setTimeout(ok, 0)));
  return page.evaluate(() => {
    const sounds = window.feedback.sounds;
    window.feedback.sounds = 0;
    return sounds;
  });
}

const felt = (page) => page.evaluate(() => window.feedback.vibrations.filter((p) => p !== 0 && !(Array.isArray(p) && !p.length)));

// The prompt answered, the pause opened, the vibration switch pressed twice, play resumed, the
// slime pulled down from its row and let go, and a tap in flight that misses. Resolves to the
// sounds each step started and the vibrations of the whole way.
async function playThrough(stored) {
  const game = await web.openGame(env, { query: 'scene=1&seed=1&step', items: { 'gloop.store': `gloop-store 1\n${stored}\ntut=0` } });
  await game.context.addInitScript(watchFeedback);
  await game.page.reload();
  await web.ready(game.page);
  const sounds = {};
  await web.press(game, 'Prompt/Panel/YesButton');
  sounds.answer = await taken(game.page);
  await web.frames(game.page, 60);
  assert.equal((await web.dump(game.page)).scene, 2, 'the answer leads to the game');
  await web.press(game, 'PauseMenu/PauseButton');
  sounds.pause = await taken(game.page);
  await web.press(game, 'PauseMenu/PauseMenuUI/Card/VibrationButton');
  sounds.firstSwitch = await taken(game.page);
  await web.press(game, 'PauseMenu/PauseMenuUI/Card/VibrationButton');
  sounds.secondSwitch = await taken(game.page);
  await web.press(game, 'PauseMenu/PauseMenuUI/Card/ResumeButton');
  await web.frames(game.page, 30);
  await taken(game.page);
  const at = (y) => game.page.evaluate((yy) => gloopTest.toPage(0, yy, true), y);
  await web.touch(game, 'touchStart', await at(-4));
  for (let y = -5; y >= -8; --y) {
    await web.frames(game.page, 2);
    await web.touch(game, 'touchMove', await at(y));
  }
  await web.frames(game.page, 2);
  await web.touch(game, 'touchEnd');
  await web.frames(game.page, 4);
  assert.equal(web.object(await web.dump(game.page), 'Slime').components.SlimeControl.launch, true, 'the slime is thrown');
  sounds.throw = await taken(game.page);
  // Well before the next row.
  await web.frames(game.page, 15);
  await web.touch(game, 'touchStart', await at(0));
  await web.frames(game.page, 1);
  await web.touch(game, 'touchEnd');
  await web.frames(game.page, 2);
  assert.equal(web.object(await web.dump(game.page), 'Slime').components.SlimeControl.tap, true, 'the tap is taken');
  sounds.miss = await taken(game.page);
  const vibrations = await felt(game.page);
  assert.ok(!game.logs.some((l) => /page error/.test(l)), game.logs.join('\n'));
  await game.context.close();
  return { sounds, vibrations };
}

test('with sound and vibration stored off, no press, throw or miss sounds or vibrates', async () => {
  const { sounds, vibrations } = await playThrough('soundOn=0\nvibrationOn=0');
  assert.deepEqual(sounds, { answer: 0, pause: 0, firstSwitch: 0, secondSwitch: 0, throw: 0, miss: 0 });
  // Only switching vibration on is felt: the switch answers with the feeling it enables.
  assert.deepEqual(vibrations, [2]);
});

test('with sound and vibration stored on, the presses, the throw and the miss sound and vibrate', async () => {
  const { sounds, vibrations } = await playThrough('soundOn=1\nvibrationOn=1');
  for (const [step, n] of Object.entries(sounds)) assert.ok(n > 0, `${step} started no sound`);
  // The answer's pulse, the switch coming back on (not going off), the missed tap.
  assert.deepEqual(vibrations, [10, 2, 30]);
});
