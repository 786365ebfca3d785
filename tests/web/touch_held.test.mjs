// The on-screen keys as a keyboard's keys: a finger held on a key repeats
// it and keeps it through a prompt, a resize and a rotation; a touch is
// drawn as soon as a key press is (both measured in one run, the browser's
// CPU slowed down too); keys a thumb can hit, wherever the phone is held;
// and keys that can be put away.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import * as h from './page_harness.mjs';
import { PHONE, PHONE_ON_ITS_SIDE, TABLET, withDevice } from './devices.mjs';

const TABLET_ON_ITS_SIDE = { ...TABLET, viewport: { width: 1194, height: 834 } };
const LEVEL_1_CLEARED = 'Wa000';  // level 1 starts without its story
const LEVEL_1_START = '尝试着使用W,A,S,D控制角色进入大门吧!';
// One frame of the game's real-time loop.
const FRAME_MS = 50;

let browser;
before(async () => { browser = await h.launchBrowser(); });
after(async () => { await browser.close(); });

// From the sign-in into level 1, the player at (1, 1) on the open top row.
async function intoLevel1(page, hands) {
  await h.signIn(page, LEVEL_1_CLEARED, hands);
  await h.tap(page, '1', 80, hands);
  await h.waitForText(page, '第一关:初探矩阵');
  await h.tap(page, '4', 80, hands);
  await h.waitForText(page, LEVEL_1_START);
}

// The player's cell in the maze: [row, column].
async function player(page) {
  const rows = (await h.screen(page)).split('\n').filter((row) => row.startsWith('墙'));
  for (let r = 0; r < rows.length; ++r) {
    let cell = 0;
    for (let i = 0; i < rows[r].length; ++cell) {
      if (rows[r][i] === '我') return [r, cell];
      i += rows[r][i] === ' ' ? 2 : 1;  // a floor cell is two blanks
    }
  }
  return null;
}

async function waitForPlayer(page, cell) {
  const end = Date.now() + 15000;
  while (JSON.stringify(await player(page)) !== JSON.stringify(cell)) {
    if (Date.now() > end) throw new Error(`the player never reached ${cell}; at ${await player(page)}`);
    await page.waitForTimeout(20);
  }
}

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
};

test('a key held on the screen repeats as a keyboard key does, and reads as held all along', () => withDevice(browser, PHONE, async (page) => {
  const hands = await h.touchOf(page);
  await intoLevel1(page, hands);
  const { delay, interval } = await page.evaluate(() => ({
    delay: QbxTouchKeys.REPEAT_DELAY_MS, interval: QbxTouchKeys.REPEAT_INTERVAL_MS,
  }));
  // The finger's time on the key, as the page saw it.
  await page.evaluate(() => {
    window.heldFor = [];
    let since = 0;
    window.addEventListener('touchstart', () => { since = performance.now(); }, true);
    window.addEventListener('touchend', () => { window.heldFor.push(performance.now() - since); }, true);
  });
  const rows = [
    // key, hold (ms), from, way
    ['d', 250, [1, 1], 1],  // before the first repeat: one step
    ['a', 250, [1, 2], -1],
    ['d', delay + 3.5 * interval, [1, 1], 1],  // a few cells, short of the row's wall at 8
  ];
  for (const [key, ms, from, way] of rows) {
    await waitForPlayer(page, from);
    await hands.down(key);
    const end = Date.now() + ms;
    let alwaysHeld = true;
    while (Date.now() < end) {
      alwaysHeld &&= await page.evaluate((vk) => window.qbxPage.console.keyHeld(vk), key.toUpperCase().charCodeAt(0));
      await page.waitForTimeout(20);
    }
    await hands.up(key);
    const heldMs = await page.evaluate(() => window.heldFor[window.heldFor.length - 1]);
    assert.ok(alwaysHeld, `${key} held ${ms} ms read as let go`);
    // A keyboard with the same repeat: the press, then a repeat at the delay and every interval after it.
    const presses = 1 + (heldMs < delay ? 0 : 1 + Math.floor((heldMs - delay) / interval));
    await page.waitForTimeout(200);
    const steps = ((await player(page))[1] - from[1]) * way;
    assert.ok(Math.abs(steps - presses) <= 1, `${key} held ${heldMs.toFixed(0)} ms walked ${steps} cells, a keyboard ${presses}`);
    if (ms < delay) assert.equal(steps, 1);
  }
}));

test('a finger keeps its key through the start of a prompt, a resize and a rotation', () => withDevice(browser, PHONE, async (page) => {
  const hands = await h.touchOf(page);
  const held = () => page.evaluate(() => window.qbxPage.console.keyHeld(0x44));
  await page.reload();  // the finger goes down while the game loads
  await hands.down('d');
  await h.waitForPrompt(page, '初始存档码');
  assert.ok(await held(), 'let go when the sign-in prompt started');
  await page.setViewportSize({ width: 360, height: 500 });
  await page.waitForTimeout(300);
  assert.ok(await held(), 'let go when the page changed size');
  await page.setViewportSize(PHONE_ON_ITS_SIDE.viewport);
  await page.waitForTimeout(300);
  assert.ok(await held(), 'let go when the phone was turned');
  await hands.up('d');
  assert.ok(!(await held()), 'held after the finger lifted');
}), { open: h.openPage });

// Touch start (or key down) to the first change of the widget's rows.
async function watchAnswers(page) {
  await page.evaluate(() => {
    const seen = window.answers = { since: null, by: null, touch: [], key: [] };
    new MutationObserver(() => {
      if (seen.since === null) return;
      seen[seen.by].push(performance.now() - seen.since);
      seen.since = null;
    }).observe(document.querySelector('.xterm-rows'), { childList: true, subtree: true, characterData: true });
    // Pointer events come before the touch's own: the first of them starts it.
    const start = (by) => () => { if (seen.since === null) { seen.since = performance.now(); seen.by = by; } };
    window.addEventListener('pointerdown', start('touch'), true);
    window.addEventListener('keydown', start('key'), true);
  });
}

test('a touch is drawn as soon as a key press is, also on a slow phone', () => withDevice(browser, PHONE, async (page) => {
  const fingers = await h.touchOf(page);
  const keyboard = h.keyboardOf(page);
  // Shown by the player's choice, the keys stay while the keyboard is used.
  await page.getByRole('button', { name: '隐藏屏幕按键' }).tap();
  await page.getByRole('button', { name: '显示屏幕按键' }).tap();
  await intoLevel1(page, fingers);
  await watchAnswers(page);
  const cdp = await page.context().newCDPSession(page);
  for (const rate of [1, 4]) {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.evaluate(() => { window.answers.touch = []; window.answers.key = []; });
    // D, A, D, A... by finger and by key in turn, the player a cell right and back.
    for (let i = 0; i < 24; ++i) {
      await h.tap(page, i % 2 ? 'a' : 'd', 60, i % 4 < 2 ? fingers : keyboard);
      await page.waitForTimeout(200);
    }
    const { touch, key } = await page.evaluate(() => window.answers);
    const figures = (ms) => ({ p50: percentile(ms, 0.5), p95: percentile(ms, 0.95) });
    const byTouch = figures(touch);
    const byKey = figures(key);
    console.log(`CPU ${rate}x: touch to first drawn cell p50 ${byTouch.p50.toFixed(1)} ms, p95 ${byTouch.p95.toFixed(1)} ms; ` +
                `key p50 ${byKey.p50.toFixed(1)} ms, p95 ${byKey.p95.toFixed(1)} ms`);
    assert.equal(touch.length, 12, `touches drawn: ${touch.length}`);
    assert.equal(key.length, 12, `key presses drawn: ${key.length}`);
    for (const p of ['p50', 'p95'])
      assert.ok(byTouch[p] <= byKey[p] + FRAME_MS, `CPU ${rate}x: touches ${p} ${byTouch[p]} ms, keys ${byKey[p]} ms`);
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
}));

test('the pipe run flown by taps on the screen keeps its frames', () => withDevice(browser, PHONE, async (page) => {
  const hands = await h.touchOf(page);
  await h.signIn(page, 'Qg000', hands);
  await h.enterLevel(page, { chapter: '2', listed: '第八关:计算小能手(冒险中)', level: '4', storyEnd: '累计里程:0' }, hands);
  await page.evaluate(() => {
    window.written = [];
    window.drawn = [];
    window.touched = [];
    const term = window.qbxPage.term;
    const write = term.write.bind(term);
    term.write = (data, done) => { window.written.push(performance.now()); return write(data, done); };
    term.onRender(() => window.drawn.push(performance.now()));
    window.addEventListener('pointerdown', () => window.touched.push(performance.now()), true);
  });
  await h.tap(page, 'Enter', 80, hands);
  // Kept off the floor by a tap of W (a frame long: the run looks at the
  // keys once a frame) whenever the player is low, until a wall ends the run.
  for (const end = Date.now() + 6000; Date.now() < end;) {
    const text = await h.screen(page);
    if (text.includes('你一头撞在了墙壁上')) break;
    const lines = text.split('\n');
    const at = lines.findIndex((line) => line.startsWith('累计里程:'));
    const row = lines.slice(at + 1, at + 16).findIndex((line) => line.includes('我'));
    if (at >= 0 && row >= 10) await h.tap(page, 'w', FRAME_MS + 10, hands);
    else await page.waitForTimeout(10);
  }
  const { written, drawn, touched } = await page.evaluate(() => ({ written: window.written, drawn: window.drawn, touched: window.touched }));
  const touchIn = (from, to) => touched.some((t) => t > from && t <= to);
  // Each frame the game wrote (a frame written in parts is one): how long
  // after the one before it came, and how long the widget took to draw it;
  // a frame is touched when a finger came down after the frame before it
  // was written and before this one was drawn.
  const starts = written.filter((at, i) => i === 0 || at - written[i - 1] > 5);
  const frames = starts.slice(1).flatMap((at, i) => {
    const shown = drawn.find((d) => d >= at);
    return shown === undefined ? [] : [{ pace: at - starts[i], late: shown - at, touch: touchIn(starts[i], shown) }];
  });
  const figures = (ms) => ({ p50: percentile(ms, 0.5), p95: percentile(ms, 0.95) });
  const of = (touch, what) => figures(frames.filter((f) => f.touch === touch).map((f) => f[what]));
  const pace = { touch: of(true, 'pace'), other: of(false, 'pace') };
  const late = { touch: of(true, 'late'), other: of(false, 'late') };
  const touches = frames.filter((f) => f.touch).length;
  const say = (f) => `p50 ${f.p50.toFixed(1)} ms, p95 ${f.p95.toFixed(1)} ms`;
  console.log(`pipe run by touch: ${frames.length} frames, ${touches} touched; from the frame before: touched ${say(pace.touch)}, ` +
              `the others ${say(pace.other)}; drawn after written: touched ${say(late.touch)}, the others ${say(late.other)}`);
  assert.ok(touches >= 10, `only ${touches} of ${frames.length} frames touched`);
  // A touch must not hold the game's frames back (held back, they took 80
  // to 140 ms), on a busy machine too; nor the widget's drawing of them
  // past the next frame.
  assert.ok(pace.touch.p50 <= pace.other.p50 + FRAME_MS / 5, `touched frames came after p50 ${pace.touch.p50} ms`);
  assert.ok(pace.touch.p95 < pace.other.p95 + FRAME_MS, `touched frames came after p95 ${pace.touch.p95} ms`);
  assert.ok(late.touch.p95 < late.other.p95 + FRAME_MS, `touched frames drawn p95 ${late.touch.p95} ms after written`);
}));

// The boxes of the keys shown, as drawn.
async function keyBoxes(page) {
  return page.evaluate(() => [...document.querySelectorAll('#keys button')]
    .filter((button) => button.offsetParent !== null && button.dataset.key)
    .map((button) => {
      const box = button.getBoundingClientRect();
      return { key: button.dataset.key, x: box.x, y: box.y, right: box.right, bottom: box.bottom, width: box.width, height: box.height };
    }));
}

async function allColumnsInSight(page) {
  const { columns, box } = await page.evaluate(() => {
    const drawn = document.querySelector('.xterm-screen').getBoundingClientRect();
    return { columns: window.qbxPage.term.cols, box: { x: drawn.x, right: drawn.right } };
  });
  assert.equal(columns, 80);
  return box;
}

test('every key is big enough for a finger on a 360 px phone, letters shown or not', () => withDevice(browser, PHONE, async (page) => {
  for (const letters of [false, true]) {
    if (letters) await page.getByRole('button', { name: '全部字母' }).tap();
    const boxes = await keyBoxes(page);
    assert.ok(boxes.length >= (letters ? 38 : 17), `${boxes.length} keys`);
    for (const b of boxes) assert.ok(b.width >= 44 && b.height >= 44, `${b.key}: ${b.width} x ${b.height}`);
    await allColumnsInSight(page);
  }
}));

test('on its side the keys sit like a game pad: W/A/S/D at the lower left, Ctrl, Z and Enter at the lower right', async (t) => {
  for (const [name, device] of [['phone', PHONE_ON_ITS_SIDE], ['tablet', TABLET_ON_ITS_SIDE]]) {
    await t.test(name, () => withDevice(browser, device, async (page) => {
      const { width, height } = device.viewport;
      const boxes = await keyBoxes(page);
      const box = (key) => boxes.find((b) => b.key === key);
      const terminal = await allColumnsInSight(page);
      for (const b of boxes) assert.ok(b.width >= 44 && b.height >= 44, `${b.key}: ${b.width} x ${b.height}`);
      for (const key of 'WASD') {
        assert.ok(box(key).right <= terminal.x, `${key} not left of the terminal`);
        assert.ok(box(key).bottom >= height * 0.7, `${key} not low`);
      }
      for (const key of ['Ctrl', 'Z', 'Enter']) {
        assert.ok(box(key).x >= terminal.right, `${key} not right of the terminal`);
        assert.ok(box(key).bottom >= height * 0.7, `${key} not low`);
      }
      assert.ok(box('A').x < width * 0.05 && box('Enter').right > width * 0.95, 'the keys are not at the edges');
      await h.screenshot(page, `${name}_on_its_side.png`);
    }));
  }
});

test('a keyboard puts the keys away until the screen is touched; the player\'s own choice is kept', () => withDevice(browser, PHONE, async (page) => {
  const keys = page.locator('#keys');
  await page.keyboard.press('q');
  assert.ok(await keys.isHidden(), 'shown while the keyboard types');
  await page.touchscreen.tap(180, 100);
  assert.ok(await keys.isVisible(), 'not back after a touch');
  await page.keyboard.press('q');
  await page.reload();
  await h.waitForText(page, '初始存档码');
  assert.ok(await keys.isVisible(), 'the keyboard\'s putting away was remembered');

  await page.getByRole('button', { name: '隐藏屏幕按键' }).tap();
  assert.ok(await keys.isHidden());
  await page.reload();
  await h.waitForText(page, '初始存档码');
  assert.ok(await keys.isHidden(), 'shown again after a reload');
  await page.getByRole('button', { name: '显示屏幕按键' }).tap();
  assert.ok(await keys.isVisible());
  await page.keyboard.press('q');
  assert.ok(await keys.isVisible(), 'the keyboard put away the keys the player asked for');
}));
