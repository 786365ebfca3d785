// The lines around the terminal: the save code stays in sight where the
// browser keeps nothing (with a copy button), two tabs saving at once
// each show the code kept, a line appearing under the terminal never
// pushes it out of its room, and keys typed while the game loads reach
// its first prompt.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import * as h from './page_harness.mjs';
import { DESKTOP, PHONE, withDevice } from './devices.mjs';

let browser;
before(async () => { browser = await h.launchBrowser(); });
after(async () => { await browser.close(); });

const SMALL_PHONE = { ...PHONE, viewport: { width: 320, height: 568 } };

// The browser refuses to keep anything (full, or private mode).
const storageRefused = async (context, url) => {
  await context.addInitScript(() => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  return h.openGame(context, url);
};

test('where the browser keeps nothing, the save line shows the code to copy for as long as the page is open', () =>
  withDevice(browser, DESKTOP, async (page, { context }) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await h.signIn(page, 'Qg000');
    await h.tap(page, '0');
    const code = page.locator('#save-code');
    await code.waitFor({ state: 'visible' });
    assert.equal(await code.textContent(), 'Qg000');
    assert.match(await page.textContent('#save'), /没能保存/);
    assert.match(await page.textContent('#notice'), /请记下/);

    await page.getByRole('button', { name: '复制' }).click();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'Qg000');
    await h.waitForGone(page, '修改已生效');
    await h.tap(page, '1');  // another screen: the code stays
    await h.waitForText(page, '开始冒险吧!');
    await page.waitForTimeout(1500);
    assert.ok(await code.isVisible());
    assert.equal(await code.textContent(), 'Qg000');
  }, { open: storageRefused }));

test('two tabs saving at the same moment each show the code kept', () =>
  withDevice(browser, DESKTOP, async (page, { context }) => {
    const other = await h.openGame(context, page.url());
    try {
      await h.signIn(page, 'Q0000');
      await h.signIn(other, 'Qg000');
      for (let round = 0; round < 3; ++round) {
        await Promise.all([h.tap(page, '0'), h.tap(other, '0')]);
        await Promise.all([h.waitForGone(page, '修改已生效'), h.waitForGone(other, '修改已生效')]);
        await page.waitForTimeout(300);  // the storage events of both tabs arrive
        const kept = await page.evaluate(() => window.localStorage.getItem('qbx.userdata.txt'));
        for (const tab of [page, other])
          assert.equal(await tab.textContent('#save-code'), kept, `round ${round}`);
      }
    } finally {
      await other.close({ runBeforeUnload: false });
    }
  }));

test('a line appearing under the terminal never pushes it out of its room', async (t) => {
  for (const device of [SMALL_PHONE, DESKTOP]) {
    const size = `${device.viewport.width}x${device.viewport.height}`;
    await t.test(size, () => withDevice(browser, device, async (page) => {
      await h.signIn(page, 'Q0000', device.hasTouch ? await h.touchOf(page) : h.keyboardOf(page));
      await page.evaluate(() => {
        const notice = document.getElementById('notice');
        notice.textContent = '一条很长的提示,'.repeat(12);
        notice.hidden = false;
      });
      await page.waitForTimeout(300);
      const boxes = await page.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect();
        return { terminal: box('terminal'), screen: box('screen'), notice: box('notice') };
      });
      assert.ok(boxes.terminal.top >= boxes.screen.top && boxes.terminal.bottom <= boxes.screen.bottom + 0.5,
                JSON.stringify(boxes));
      assert.ok(boxes.terminal.bottom <= boxes.notice.top, JSON.stringify(boxes));
    }));
  }
});

test('keys typed while the game loads go to its first prompts', () => withDevice(browser, DESKTOP, async (page) => {
  await page.locator('#loading').waitFor({ state: 'visible' });
  await page.keyboard.type('Q0001', { delay: 20 });
  await page.keyboard.press('Backspace');
  await page.keyboard.type('0', { delay: 20 });
  await page.keyboard.press('Enter');
  await page.keyboard.type('0', { delay: 20 });
  await page.keyboard.press('Enter');
  assert.match(await page.textContent('#typed-ahead'), /Q0001⌫0⏎0⏎/);
  await h.waitForText(page, '第一章节:矩阵探秘(冒险中)', 30000);
  assert.ok(await page.locator('#typed-ahead').isHidden());
}, { slowly: { 'qbx.wasm': 3000 }, open: h.openPage }));
