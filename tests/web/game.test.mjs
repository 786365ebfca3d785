// The web edition in headless Chromium: the page signs in, shows the main
// menu in its colours, plays level 1 with held keys, keeps the save over a
// reload, and hands the game its keys, chords and typed lines.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import * as h from './page_harness.mjs';

let browser;
before(async () => { browser = await h.launch(); });
after(async () => { await browser.close(); });

// Each test gets its own server, so its own origin and empty storage.
async function withGame(extra, body) {
  const server = await h.serve(h.pageDir, extra);
  let page;
  try {
    page = await h.openGame(browser.context, server.url);
    await body(page);
  } finally {
    if (page) await page.close({ runBeforeUnload: false });
    server.close();
  }
}

test('the page: title, hint, and the main menu in its colours', () => withGame({}, async (page) => {
  assert.equal(await page.title(), '新·奇葩闯关记');
  const hint = await page.textContent('#hint');
  for (const part of ['W/A/S/D', 'Ctrl+Z', '0']) assert.ok(hint.includes(part), hint);

  const menu = await h.signIn(page);
  await h.screenshot(page, 'main_menu.png');
  const rows = [
    // text                                  colour
    ['新', 14],
    ['奇', 4],
    ['记', 5],
    ['第一章节:矩阵探秘(冒险中)', 12],
    ['第二章节:暂未解锁(0/7)', 8],
    ['按字母S进入老墨的良心商店!', 6],
    ['想要查看游戏动态?按Ctrl+Z查看公告或按G进入官网!', 9],
    ['冷知识:按下Ctrl+E即可进入控制台!', 14],
    ['已是最新版本', 14],
  ];
  for (const [text, colour] of rows) {
    assert.ok(menu.includes(text), `"${text}" missing from\n${menu}`);
    assert.equal(h.consoleColour(await h.colourOf(page, text)), colour, text);
  }
}));

test('the update check asks the page\'s own folder, and judges what arrives as a downloader would', async (t) => {
  const answer = (status, body) => (route) => route.fulfill({ status, body });
  for (const [what, extra, route, shown] of [
    ['no version file: no news', {}, null, '已是最新版本'],
    ['a newer version', { 'data.txt': '9\n' }, null, '发现更新版本(请前往官网更新!)'],
    // A failed download leaves an empty file: no news, and no word of it.
    ['offline', {}, (r) => r.abort('internetdisconnected'), '已是最新版本'],
    // An error page is what the server sent: its "<" is above "3".
    ['an error page', {}, answer(404, '<html>not found</html>'), '发现更新版本(请前往官网更新!)'],
  ]) {
    await t.test(what, () => withGame(extra, async (page) => {
      if (route) await page.route('**/data.txt', route);
      await h.typeLine(page, 'Q0000');
      await h.waitForText(page, '是否允许游戏访问您的网络');
      await h.typeLine(page, '1');
      await h.waitForText(page, shown);
    }));
  }
});

test('level 1 cleared with held keys, and the save survives a reload', () => withGame({}, async (page) => {
  await h.signIn(page);
  await h.enterLevel(page, {
    chapter: '1', listed: '开始冒险吧!', level: '4', storyEnd: '按任意键继续游戏',
  });
  await h.tap(page, 'Enter');
  await h.waitForText(page, '尝试着使用W,A,S,D控制角色进入大门吧!');
  await h.screenshot(page, 'level1.png');
  const menu = await h.clearLevel1(page);
  assert.ok(menu.includes('第一章节'));

  const code = await page.evaluate(() => window.localStorage.getItem('qbx.userdata.txt'));
  assert.match(code, /^.{5}$/);
  await page.reload();
  await h.waitForText(page, '初始存档码');
  assert.ok((await page.textContent('#save')).includes(code));
  await h.signIn(page, code);
  await h.waitForText(page, '第二章节:暂未解锁(1/7)');
}));

test('Ctrl+Z opens the notice board, Ctrl+S the shop', () => withGame({}, async (page) => {
  await h.signIn(page);
  await h.chord(page, 'z');
  await h.waitForText(page, 'v1.1.1版本新内容!');
  assert.equal(h.consoleColour(await h.colourOf(page, 'v1.1.1版本新内容!')), 9);
  await h.tap(page, 'x');
  await h.waitForText(page, '第一章节');
  await h.chord(page, 's');
  await h.waitForText(page, '老墨的良心商店-童叟无欺');
}));

test('Ctrl+E opens the settings console; its message box closes on Enter', () => withGame({}, async (page) => {
  await h.signIn(page);
  await h.chord(page, 'e');
  await h.waitForText(page, '控制台(第1页)');
  await h.tap(page, 'x');
  const box = await h.waitForText(page, '该功能暂未实现,敬请期待!');
  assert.ok(box.includes('敬请期待'));
  await h.tap(page, 'x');  // only Enter, Space or Esc close it
  await page.waitForTimeout(200);
  assert.ok((await h.screen(page)).includes('该功能暂未实现'));
  await h.tap(page, 'Enter');
  for (let i = 0; (await h.screen(page)).includes('该功能暂未实现'); ++i) {
    assert.ok(i < 100, 'the box stays');
    await page.waitForTimeout(50);
  }
  assert.ok((await h.screen(page)).includes('控制台(第1页)'));
}));

test('typed lines are edited in the widget: Backspace, and text from an input method', () => withGame({}, async (page) => {
  await h.signIn(page);
  await h.tap(page, 'c');
  await h.waitForText(page, '控制台(请输入指令)');
  await page.keyboard.type('/versionsx', { delay: 20 });
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  await h.waitForText(page, '当前游戏版本:v1.1.1');
  // The answer waits for a key; the key that ends the wait is no typing.
  await page.keyboard.press('x');
  await h.waitForPrompt(page, '控制台(请输入指令)');
  await page.keyboard.type('/');
  await h.compose(page, '帮助');
  await h.waitForText(page, '/帮助');
  await page.keyboard.press('Enter');
  await h.waitForText(page, 'error:该指令不存在,请检查你的拼写');
}));

test('held keys are exact, and all let go when the page loses focus', () => withGame({}, async (page) => {
  const held = (vk) => page.evaluate((vk) => window.qbxPage.console.keyHeld(vk), vk);
  await page.keyboard.down('Control');
  await page.keyboard.down('W');  // Shift or Caps Lock: the same key
  assert.deepEqual([await held(0x11), await held(0x57)], [true, true]);
  await page.keyboard.up('W');
  assert.deepEqual([await held(0x11), await held(0x57)], [true, false]);
  await page.keyboard.down('1');
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  assert.deepEqual([await held(0x11), await held(0x31)], [false, false]);
  await page.keyboard.up('1');
  await page.keyboard.up('Control');
}));

test('key G opens the download page in a new tab', () => withGame({}, async (page) => {
  await h.signIn(page);
  await page.context().route('https://qbx.example.org/**', (route) => route.fulfill({ body: 'down' }));
  const opened = page.context().waitForEvent('page');
  await h.tap(page, 'g');
  const tab = await opened;
  await tab.waitForURL('https://qbx.example.org/qbx/down.html');
  await tab.close();
}));

test('leaving the page while a game runs asks first', () => withGame({}, async (page) => {
  await h.signIn(page);  // browsers ask only once the player has done something
  const asked = page.waitForEvent('dialog');
  await page.close({ runBeforeUnload: true });
  const dialog = await asked;
  assert.equal(dialog.type(), 'beforeunload');  // openGame's handler lets the page go
}));

test('without WebAssembly the page says so instead of staying blank', async () => {
  const server = await h.serve(h.pageDir);
  const page = await browser.context.newPage();
  try {
    await page.addInitScript(() => { delete window.WebAssembly; });
    await page.goto(server.url);
    const notice = page.locator('#notice');
    await notice.waitFor({ state: 'visible' });
    assert.match(await notice.textContent(), /WebAssembly/);
  } finally {
    await page.close();
    server.close();
  }
});

test('the pipe run: W held rises, let go sinks', () => withGame({}, async (page) => {
  await h.signIn(page, 'Qg000');  // chapter one cleared
  await h.flyPipeRun(page);
}));

test('level 7 says once that the browser keeps Ctrl+W outside full screen', () => withGame({}, async (page) => {
  await h.signIn(page, 'Qf310');  // six levels cleared, the shotgun bought
  await h.enterLevel(page, {
    chapter: '1', listed: '第七关:千万别手欠2(boss挑战中!)', level: '0', storyEnd: '按任意键开始挑战!',
  });
  await h.tap(page, 'Space');
  await h.waitForText(page, '提示:浏览器自己留着Ctrl+W(向上开枪)');
  await h.tap(page, 's');
  for (const end = Date.now() + 15000; ; await page.waitForTimeout(50)) {
    const shown = await h.screen(page);
    if (shown.includes('剩余弹药:0') && !shown.includes('提示:浏览器')) break;
    assert.ok(Date.now() < end, `the notice outlived the first frame:\n${shown}`);
  }
}));

test('Ctrl+V pastes at a prompt: one line, and no more than its row holds', async (t) => {
  const rows = [
    // clipboard                          the prompt row shows
    ['Qg000', 'Qg000'],
    ['Qg000\nmore lines\n', 'Qg000'],
    ['x'.repeat(10000), 'x'.repeat(79)],
  ];
  for (const [clipboard, typed] of rows) {
    await t.test(JSON.stringify(clipboard.slice(0, 20)), () => withGame({}, async (page) => {
      await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
      await page.evaluate((text) => navigator.clipboard.writeText(text), clipboard);
      await page.keyboard.press('Control+V');
      await h.waitForText(page, typed);
      const rows = (await h.screen(page)).split('\n');
      const at = rows.findIndex((row) => row.includes('初始存档码'));
      assert.equal(rows[at + 1], typed);
      assert.equal(rows[at + 2], '');
      assert.ok(await page.evaluate(() => window.qbxPage.console.typingLine()), 'a paste does not end the line');
    }));
  }
});

test('a save made in another tab shows here, and a save here is kept again', () => withGame({}, async (page) => {
  const kept = () => page.evaluate(() => window.localStorage.getItem('qbx.userdata.txt'));
  await h.signIn(page);
  await h.tap(page, '0');
  await page.locator('#save').waitFor({ state: 'visible' });
  const ours = await kept();
  await h.waitForGone(page, '修改已生效');  // the game waits for a key again

  const other = await h.openGame(page.context(), page.url());
  try {
    await h.signIn(other, 'Qg000');
    await h.tap(other, '0');
    await h.waitForGone(other, '修改已生效');
    await page.waitForFunction((code) => document.getElementById('save').textContent.includes(code), 'Qg000');
    assert.match(await page.textContent('#notice'), /另一个标签页存了档.*Qg000/);
  } finally {
    await other.close({ runBeforeUnload: false });
  }
  // The same code as this tab saved before: still a new save.
  await page.bringToFront();
  await h.tap(page, '0');
  await page.waitForFunction((code) => window.localStorage.getItem('qbx.userdata.txt') === code, ours);
  assert.ok((await page.textContent('#save')).includes(ours));
}));
