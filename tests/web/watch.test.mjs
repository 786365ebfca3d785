// Watching in the page: a run played here comes back from its "分享" link
// with the screens the player saw, the viewer's keys and buttons steer it,
// a file opens the same way, and a link that was cut or changed plays
// nothing and says why.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, test } from 'node:test';

import * as h from './page_harness.mjs';

let browser;
let server;
before(async () => {
  browser = await h.launch();
  server = await h.serve(h.pageDir);
});
after(async () => {
  server.close();
  await browser.close();
});

const LINK = '#watch=';
const LEVEL_1_TURN = '尝试着使用W,A,S,D控制角色进入大门吧!';
const SESSIONS = path.join(path.dirname(new URL(import.meta.url).pathname), '../sessions');

const linkOf = (text) => LINK + zlib.deflateRawSync(Buffer.from(text)).toString('base64url');
const recordingOf = (link) => zlib.inflateRawSync(Buffer.from(link.slice(link.indexOf(LINK) + LINK.length), 'base64url'))
  .toString();

// The status line below the game's 32 rows; none while the page loads.
async function status(page) {
  try {
    return (await h.screen(page)).split('\n')[32];
  } catch {
    return undefined;
  }
}

async function waitForScreenWith(page, part) {
  await waitForStatus(page, part);
  return h.screen(page);
}

async function waitForStatus(page, part, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const line = await status(page);
    if (line && line.includes(part)) return line;
    if (Date.now() > end) throw new Error(`status line never showed "${part}"; it shows: ${line}`);
    await page.waitForTimeout(50);
  }
}

async function waitForNotice(page, part) {
  const end = Date.now() + 15000;
  for (;;) {
    const notice = await page.textContent('#notice');
    if (notice.includes(part)) return notice;
    if (Date.now() > end) throw new Error(`the notice never said "${part}"; it says: ${notice}`);
    await page.waitForTimeout(50);
  }
}

// The widget keeps the blanks a row was painted with (the status line's).
const trimmed = (screen) => screen.split('\n').map((row) => row.trimEnd()).join('\n');

async function waitForScreen(page, expected) {
  const end = Date.now() + 15000;
  for (;;) {
    const now = trimmed(await h.screen(page));
    if (now === expected) return;
    if (Date.now() > end) assert.equal(now, expected);
    await page.waitForTimeout(50);
  }
}

// Waits until the screen is another than `shown`, and returns it.
async function screenOtherThan(page, shown) {
  const end = Date.now() + 15000;
  for (;;) {
    const now = trimmed(await h.screen(page));
    if (now !== shown) return now;
    if (Date.now() > end) throw new Error(`the screen stayed:\n${shown}`);
    await page.waitForTimeout(50);
  }
}

// The game's 32 rows, without the status line.
async function gameRows(page) { return (await h.screen(page)).split('\n').slice(0, 32).join('\n'); }

async function watchLink(link) {
  const page = await h.openPage(browser.context, server.url + link);
  return page;
}

// Level 1 played a few steps in: the screen the link must end at.
async function playedLink() {
  const page = await h.openGame(browser.context, server.url);
  try {
    await h.signIn(page);
    await h.enterLevel(page, { chapter: '1', listed: '第一关', level: '4', storyEnd: LEVEL_1_TURN });
    // Each step is on the screen before the next key: a busy machine may paint late.
    let last = trimmed(await h.screen(page));
    for (const key of 'sssd') {
      await h.tap(page, key, 60);
      last = await screenOtherThan(page, last);
    }
    await page.getByRole('button', { name: '录像', exact: true }).click();
    await page.getByRole('button', { name: '分享', exact: true }).click();
    // The link is in its field once the page says so.
    await waitForNotice(page, '链接');
    const link = await page.inputValue('input[aria-label="分享链接"]');
    return { link, last };
  } finally {
    await page.close({ runBeforeUnload: false });
  }
}

let played;
async function playedOnce() { return (played ??= await playedLink()); }

test('a run played in the page comes back from its link, to the screen the player saw last', async () => {
  const { link, last } = await playedOnce();
  assert.ok(link.startsWith(server.url + LINK), link);
  const recording = recordingOf(link);
  assert.match(recording, /^qbx-session 2 qbx \S+\n/);
  assert.match(recording, /\nwait \d+ [0-9a-f]{8}\n/);

  const page = await watchLink(link.slice(server.url.length));
  try {
    await waitForStatus(page, 'menus');
    assert.equal((await h.screen(page)).split('\n').length, 33);
    // Sixteen times as fast to the end: the player's last screen.
    for (let i = 0; i < 6; ++i) await page.keyboard.press('+');
    await waitForStatus(page, '[end]', 30000);
    // The end shows the times over the last frame: a step back and on shows it bare.
    await page.keyboard.press(',');
    const before = trimmed(await waitForScreenWith(page, '[paused]'));
    await page.keyboard.press('.');
    await screenOtherThan(page, before);
    assert.equal(trimmed(await gameRows(page)), last.split('\n').slice(0, 32).join('\n'));
  } finally {
    await page.close();
  }
});

test('the viewer\'s keys and buttons: pause, steps, levels, speed, the beginning', async () => {
  const page = await watchLink(linkOf(fs.readFileSync(path.join(SESSIONS, 'levels_1_to_3.session'))));
  const press = (key) => page.keyboard.press(key);
  const button = (name) => page.getByRole('button', { name, exact: true }).click();
  try {
    await waitForStatus(page, 'menus');
    await press(' ');
    const paused = await waitForStatus(page, '[paused]');
    await page.waitForTimeout(500);
    assert.equal(await status(page), paused, 'a paused run stays on its frame');

    for (const [what, act, shown] of [
      ['n: level 1\'s start', () => press('n'), 'level 1  '],
      ['the next level button', () => button('下一关'), 'level 2  '],
      ['3: level 3', () => press('3'), 'level 3  '],
      ['p: back to level 2', () => press('p'), 'level 2  '],
      ['the previous level button', () => button('上一关'), 'level 1  '],
      ['Home: the beginning', () => press('Home'), 'menus  0:00.0'],
    ]) {
      await act();
      assert.ok((await waitForStatus(page, shown)).includes('[paused]'), what);
    }

    // Two steps on and one back: the screen of the first step again.
    await press('n');
    await waitForStatus(page, 'level 1  ');
    const start = trimmed(await h.screen(page));
    await press('.');
    const first = await screenOtherThan(page, start);
    await button('下一帧');
    await screenOtherThan(page, first);
    await button('上一帧');
    await waitForScreen(page, first);

    for (const [act, speed] of [[() => press('-'), '0.5x'], [() => press('-'), '0.25x'], [() => press('-'), '0.25x'],
                                [() => button('加速'), '0.5x'], [() => press('+'), '1x']])
      await act(), await waitForStatus(page, `  ${speed}  `);
    for (let i = 0; i < 8; ++i) await press('+');
    await waitForStatus(page, '  16x  ');

    // Played on: the run moves.
    await button('暂停/继续');
    await page.waitForFunction(() => {
      const line = window.qbxPage.term.buffer.active.getLine(32).translateToString(true);
      return !line.includes('[paused]') && !line.includes('level 1  0:0');
    });

    await press('q');
    const notice = await waitForNotice(page, '录像看完了');
    assert.ok(notice.includes('level 1: '), notice);
    assert.ok(await page.getByRole('link', { name: '开始游戏' }).isVisible());
  } finally {
    await page.close();
  }
});

test('a recording file opens from the picker and by dropping it on the page', async (t) => {
  const file = path.join(SESSIONS, 'boss.session');
  for (const [how, open] of [
    ['the picker', (page) => page.setInputFiles('#watch-panel input[type="file"]', file)],
    ['a drop', async (page) => {
      const transfer = await page.evaluateHandle((text) => {
        const data = new DataTransfer();
        data.items.add(new File([text], 'boss.session'));
        return data;
      }, fs.readFileSync(file, 'utf8'));
      await page.dispatchEvent('#terminal', 'drop', { dataTransfer: transfer });
    }],
  ]) {
    await t.test(how, async () => {
      const page = await h.openGame(browser.context, server.url);
      try {
        await open(page);
        await page.waitForURL((url) => url.hash.startsWith(LINK));
        await waitForStatus(page, 'menus');
        assert.equal(recordingOf(page.url()), fs.readFileSync(file, 'utf8'));
      } finally {
        await page.close();
      }
    });
  }
});

test('a link cut short, not deflate, or with its run changed plays nothing and says why', async (t) => {
  const { link } = await playedOnce();
  const recording = recordingOf(link);
  const code = link.slice(link.indexOf(LINK) + LINK.length);
  // The main menu's chapter key changed to the shop's: the screens no
  // longer match the run's check values.
  const changedKey = recording.replace('\nkey 1\n', '\nkey s\n');
  assert.notEqual(changedKey, recording, 'the recording has the chapter key');
  for (const [what, tampered, said] of [
    ['cut short', LINK + code.slice(0, (code.length >> 3) * 4), '链接不完整或已损坏'],
    ['not base64url', LINK + code.slice(0, 10) + '*' + code.slice(11), '链接里没有录像'],
    ['a key changed', linkOf(changedKey), '被改动过'],
    ['a check value changed', linkOf(recording.replace(/(\nwait \d+ )([0-9a-f])/, (_, wait, digit) =>
      wait + (digit === '0' ? '1' : '0'))), '被改动过'],
    ['no session at all', linkOf('hello\n'), '被改动过'],
  ]) {
    await t.test(what, async () => {
      const page = await watchLink(tampered);
      try {
        const notice = await waitForNotice(page, said);
        assert.ok(notice.length > said.length, notice);
        assert.equal((await h.screen(page)).trim(), '', 'nothing played');
      } finally {
        await page.close();
      }
    });
  }
});

// The terminal viewer on a pty, read back by libvterm (watch_screens.cpp),
// and the page's viewer given the same keys: the same screens at the
// beginning, at every level start and at the end.
test('the page shows the terminal viewer\'s screens at each level start and at the end', async (t) => {
  const game = process.env.QBX_GAME;
  const tool = process.env.QBX_WATCH_SCREENS;
  if (!game || !tool) {
    if (process.env.CI) assert.fail('QBX_GAME and QBX_WATCH_SCREENS name the native game and the libvterm reader');
    return t.skip('no native game and libvterm reader to compare with (QBX_GAME, QBX_WATCH_SCREENS)');
  }
  const file = path.join(SESSIONS, 'levels_1_to_3.session');
  // Paused, to the beginning, each level start, then on at 16x to the end.
  const steps = [[' ', [' ']], ['\x1b[H', ['Home']], ['n', ['n']], ['n', ['n']], ['n', ['n']],
                 ['++++++ ', ['+', '+', '+', '+', '+', '+', ' ']]];
  const printed = execFileSync(tool, [game, file, ...steps.map(([bytes]) => bytes)], { encoding: 'utf8' });
  const terminal = printed.split('=== screen\n').slice(1).map((rows) => rows.replace(/\n$/, ''));
  assert.equal(terminal.length, steps.length, printed);

  const page = await watchLink(linkOf(fs.readFileSync(file)));
  try {
    await waitForStatus(page, 'menus');
    for (const [i, [, keys]] of steps.entries()) {
      for (const key of keys) await page.keyboard.press(key);
      if (i === 0) continue;  // paused wherever the run was
      await waitForScreen(page, terminal[i]);
    }
    assert.ok(terminal[steps.length - 1].includes('[end]'), terminal[steps.length - 1]);
  } finally {
    await page.close();
  }
});
