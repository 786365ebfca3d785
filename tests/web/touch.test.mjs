// The web edition on touch screens: a player without a keyboard signs in,
// plays with the on-screen keys (held keys, chords, a latched Ctrl), types
// on the soft keyboard at prompts and pastes.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import * as h from './page_harness.mjs';
import { PHONE, TABLET, withDevice } from './devices.mjs';

let browser;
before(async () => { browser = await h.launchBrowser(); });
after(async () => { await browser.close(); });

test('no keyboard: sign in, leave a level with a latched Ctrl, clear level 1', () => withDevice(browser, PHONE, async (page) => {
  const hands = await h.touchOf(page);
  // The soft keyboard is for typing lines only.
  const softKeyboard = () => page.evaluate(() => window.qbxPage.term.textarea.inputMode);
  assert.equal(await softKeyboard(), 'text');
  assert.ok(await page.getByRole('button', { name: '键盘' }).isVisible());
  await h.signIn(page, 'Q0000', hands);
  assert.equal(await softKeyboard(), 'none');
  assert.ok(await page.getByRole('button', { name: '键盘' }).isHidden());
  await h.screenshot(page, 'phone_main_menu.png');
  const level1 = { chapter: '1', listed: '开始冒险吧!', level: '4', storyEnd: '按任意键继续游戏' };
  await h.enterLevel(page, level1, hands);  // two fingers hold Ctrl+Z through the story
  // A soft keyboard's key event that brings no text is no key press.
  await h.softKey(page, '');
  await page.waitForTimeout(300);
  assert.ok((await h.screen(page)).includes('按任意键继续游戏'));
  await h.tap(page, 'Enter', 80, hands);
  await h.waitForText(page, '尝试着使用W,A,S,D控制角色进入大门吧!');

  // A short tap latches Ctrl for the next key alone.
  const ctrl = h.onScreenKey(page, 'Control');
  await h.tap(page, 'Control', 50, hands);
  assert.equal(await ctrl.getAttribute('aria-pressed'), 'true');
  assert.ok(await page.evaluate(() => window.qbxPage.console.keyHeld(0x11)));
  await h.tap(page, 'z', 80, hands);
  await h.waitForText(page, '第一章节:矩阵探秘(冒险中)');
  assert.equal(await ctrl.getAttribute('aria-pressed'), 'false');
  assert.ok(!(await page.evaluate(() => window.qbxPage.console.keyHeld(0x11))));

  await h.enterLevel(page, level1, hands);
  await h.tap(page, 'Enter', 80, hands);
  await h.clearLevel1(page, hands);
}));

test('an on-screen key is held exactly as long as the finger is on it', () => withDevice(browser, PHONE, async (page) => {
  const hands = await h.touchOf(page);
  const held = () => page.evaluate(() => [0x11, 0x57].map((vk) => window.qbxPage.console.keyHeld(vk)));
  await hands.down('Control');
  await hands.down('w');
  assert.deepEqual(await held(), [true, true]);  // two fingers: a chord
  await page.waitForTimeout(600);  // held long: no latch
  await hands.up('w');
  assert.deepEqual(await held(), [true, false]);
  await hands.up('Control');
  assert.deepEqual(await held(), [false, false]);
}));

test('the pipe run on a touch screen: the on-screen W held rises, let go sinks', () => withDevice(browser, PHONE, async (page) => {
  const hands = await h.touchOf(page);
  await h.signIn(page, 'Qg000', hands);
  await h.flyPipeRun(page, hands);
}));

test('every letter is one tap away, and the keys are buttons named after them', () => withDevice(browser, TABLET, async (page) => {
  for (const name of ['W 上', 'A 左', 'S 下', 'D 右', 'Ctrl', 'Enter', '1', '0'])
    assert.ok(await page.getByRole('button', { name, exact: true }).isVisible(), name);
  assert.equal(await page.getByRole('button', { name: 'K', exact: true }).count(), 0);
  await page.getByRole('button', { name: '全部字母' }).tap();
  for (const name of 'QWERTYUIOPASDFGHJKLZXCVBNM')
    assert.ok(await page.getByRole('button', { name, exact: true }).isVisible(), name);
  await h.screenshot(page, 'tablet_letters.png');
}));

test('soft keyboards type each character once at a prompt and press keys in menus', async (t) => {
  const composing = async (page, text) => {
    // Typing a word composes it letter by letter; Enter commits it.
    const cdp = await page.context().newCDPSession(page);
    for (let i = 1; i <= text.length; ++i)
      await cdp.send('Input.imeSetComposition', { text: text.slice(0, i), selectionStart: i, selectionEnd: i });
    await cdp.send('Input.insertText', { text });
    await cdp.detach();
  };
  const rows = [
    // how the soft keyboard types
    ['one character at a time', async (page, text) => { for (const ch of text) await h.softKey(page, ch); }],
    ['a word composed, then committed', composing],
  ];
  for (const [how, type] of rows) {
    await t.test(how, () => withDevice(browser, PHONE, async (page) => {
      const hands = await h.touchOf(page);
      await type(page, 'Qg000');
      await h.waitForText(page, 'Qg000');
      assert.equal(await h.rowAfter(page, '初始存档码'), 'Qg000');
      await h.tap(page, 'Enter', 80, hands);
      await h.waitForPrompt(page, '是否允许游戏访问您的网络');
      await type(page, '0');
      await h.tap(page, 'Enter', 80, hands);
      await h.waitForText(page, '第二章节:管道追踪(冒险中)');
      // Keys in menus: the chapter menu leaves on a key it does not know,
      // so the key event before the text must not count as one.
      await h.softKey(page, '2');
      await h.waitForText(page, '第八关:计算小能手(冒险中)');
      await h.softKey(page, '4');
      await h.waitForText(page, '游戏将在3秒后开始');
    }));
  }
});

test('the paste button pastes at a prompt, as far as the row goes', () => withDevice(browser, PHONE, async (page, { context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.evaluate(() => navigator.clipboard.writeText('Qg000'));
  await page.getByRole('button', { name: '粘贴' }).tap();
  await h.waitForText(page, 'Qg000');
  assert.equal(await h.rowAfter(page, '初始存档码'), 'Qg000');
}));
