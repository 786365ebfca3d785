// The web edition on every screen size: all of the game's columns in view
// from a phone up, the game's own note when a window is too small for
// legible text, the page's lines in view without scrolling, and the focus
// kept by the game.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import * as h from './page_harness.mjs';
import { DESKTOP, LAPTOP, NARROW_WINDOW, PHONE, PHONE_ON_ITS_SIDE, TABLET, withDevice } from './devices.mjs';

let browser;
before(async () => { browser = await h.launchBrowser(); });
after(async () => { await browser.close(); });

// Where the widget's cells and the page lie in the window.
function layout(page) {
  return page.evaluate(() => {
    const term = window.qbxPage.term;
    const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom }; };
    return {
      columns: term.cols,
      rows: term.rows,
      cells: box(term.element.querySelector('.xterm-screen')),
      width: window.innerWidth,
      height: window.innerHeight,
      pageWidth: document.documentElement.scrollWidth,
      pageHeight: document.documentElement.scrollHeight,
      fullScreen: box(document.getElementById('full-screen')),
      save: box(document.getElementById('save')),
    };
  });
}

test('every column shows, from a phone to a desktop', async (t) => {
  const rows = [
    // device                                   all 32 rows too  screenshot
    ['phone 360×640', PHONE, true, 'phone_sign_in.png'],
    ['phone on its side 640×360', PHONE_ON_ITS_SIDE, true, 'phone_on_its_side.png'],
    ['narrow window 400×300', NARROW_WINDOW, false, null],
    ['tablet 768×1024', TABLET, true, 'tablet_sign_in.png'],
    ['desktop 1280×800', DESKTOP, true, null],
  ];
  for (const [device, emulated, allRows, screenshot] of rows) {
    await t.test(device, () => withDevice(browser, emulated, async (page) => {
      const shown = await layout(page);
      const trace = JSON.stringify(shown);
      assert.equal(shown.columns, 80, trace);
      if (allRows) assert.equal(shown.rows, 32, trace);
      assert.equal(shown.width, emulated.viewport.width, `the page widened the window: ${trace}`);
      assert.ok(shown.cells.left >= 0 && shown.cells.right <= shown.width, trace);
      assert.ok(shown.pageWidth <= shown.width, `the page scrolls sideways: ${trace}`);
      assert.ok(!(await h.screen(page)).includes('窗口太小'));
      if (screenshot) await h.screenshot(page, screenshot);
    }));
  }
});

test('below legible text the game asks for a bigger window, and a bigger one is used at once', () => withDevice(browser, { viewport: { width: 180, height: 500 } }, async (page) => {
  await h.signIn(page);
  const small = await h.waitForText(page, '窗口太小:请把窗口放大到至少 ');
  const columns = await page.evaluate(() => window.qbxPage.term.cols);
  assert.ok(columns < 80, `${columns} columns`);
  const needed = Number(/至少 (\d+)×/.exec(small)[1]);
  assert.ok(needed > columns, small);
  // The game waits for a key meanwhile: the new size reaches it all the same.
  await page.setViewportSize({ width: 1280, height: 800 });
  await h.waitForGone(page, '窗口太小', 5000);
  assert.ok((await h.screen(page)).includes('想要查看游戏动态?按Ctrl+Z查看公告或按G进入官网!'));
}));

test('a new size during a prompt is painted at once, and the typing goes on', () => withDevice(browser, DESKTOP, async (page) => {
  await page.keyboard.type('Qg0', { delay: 20 });
  await h.waitForText(page, 'Qg0');
  await page.setViewportSize({ width: 120, height: 600 });
  await h.waitForText(page, '窗口太小');
  await page.setViewportSize(DESKTOP.viewport);
  await h.waitForGone(page, '窗口太小');
  assert.equal(await h.rowAfter(page, '初始存档码'), 'Qg0');
  await h.typeLine(page, '00');
  await h.waitForPrompt(page, '是否允许游戏访问您的网络');
  await h.typeLine(page, '0');
  await h.waitForText(page, '第二章节:管道追踪(冒险中)');
}));

test('the full-screen button and the save line are in view without scrolling', async (t) => {
  for (const [device, emulated] of [['laptop 1366×683', LAPTOP], ['phone 360×640', PHONE]]) {
    await t.test(device, () => withDevice(browser, emulated, async (page) => {
      await h.signIn(page);
      await h.tap(page, '0');  // saves: the page shows the code
      await page.locator('#save').waitFor({ state: 'visible' });
      const shown = await layout(page);
      const trace = JSON.stringify(shown);
      assert.ok(shown.pageHeight <= shown.height, `the page scrolls: ${trace}`);
      for (const part of [shown.fullScreen, shown.save])
        assert.ok(part.top >= 0 && part.bottom <= shown.height && part.right <= shown.width, trace);
    }));
  }
});

test('Tab leaves the focus with the game, so the next key reaches it', () => withDevice(browser, DESKTOP, async (page) => {
  await h.signIn(page);
  await page.keyboard.press('Tab');
  assert.ok(await page.evaluate(() => document.activeElement === window.qbxPage.term.textarea));
  await h.tap(page, '1');
  await h.waitForText(page, '开始冒险吧!');
}));

// A laptop with a touch screen: its mouse is the main pointer.
async function openOnTouchLaptop(context, url) {
  await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => 10 }));
  return h.openGame(context, url);
}

test('a touch screen with a mouse shows the on-screen keys when asked', () => withDevice(browser, LAPTOP, async (page) => {
  assert.ok(await page.locator('#keys').isHidden());
  await page.getByRole('button', { name: '屏幕按键' }).click();
  await page.getByRole('button', { name: 'Ctrl', exact: true }).waitFor();
  const shown = await layout(page);
  assert.equal(shown.columns, 80, JSON.stringify(shown));
  assert.ok(shown.pageHeight <= shown.height, JSON.stringify(shown));
  assert.ok(await page.evaluate(() => document.activeElement === window.qbxPage.term.textarea));
}, { open: openOnTouchLaptop }));

// The rows the widget draws (its DOM renderer's), and the screen it holds
// (its last rows, where the game paints), once the widget has left the
// size `from` and they show `text` alike, or after a while.
async function drawnAndHeld(page, from, text) {
  const read = () => page.evaluate(() => {
    const term = window.qbxPage.term;
    const buffer = term.buffer.active;
    const held = [];
    for (let y = 0; y < term.rows; ++y) held.push((buffer.getLine(buffer.baseY + y)?.translateToString(true) ?? '').trimEnd());
    const drawn = [...term.element.querySelectorAll('.xterm-rows > div')]
      .map((row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd());
    return { size: `${term.rows}x${term.cols}`, held, drawn };
  });
  let shown;
  for (const end = Date.now() + 5000; Date.now() < end; await page.waitForTimeout(50)) {
    shown = await read();
    const held = shown.held.join('\n');
    if (shown.size !== from && held.includes(text) && shown.drawn.join('\n') === held) break;
  }
  return shown;
}

test('a narrower window draws the screen the game painted, and so does a wider one again', () => withDevice(browser, DESKTOP, async (page) => {
  await h.signIn(page);
  const rows = [
    // window (the widget's rows × columns)   what the game paints there
    [{ width: 300, height: 500 }, /* 32 × 78 */ '第一章节'],
    [{ width: 130, height: 330 }, /* 16 × 29 */ '窗口太小'],
  ];
  for (const [viewport, painted] of rows) {
    for (const [size, text] of [[viewport, painted], [DESKTOP.viewport, '第一章节']]) {
      const from = await page.evaluate(() => `${window.qbxPage.term.rows}x${window.qbxPage.term.cols}`);
      await page.setViewportSize(size);
      const shown = await drawnAndHeld(page, from, text);
      const trace = `${size.width}×${size.height}: ${shown.size}`;
      assert.ok(shown.size !== from && shown.held.join('\n').includes(text), trace);
      assert.deepEqual(shown.drawn, shown.held, trace);
    }
  }
}));
