// The page for a screen reader and for eyes that need contrast: its own
// live region tells each screen once and a story line by line, a toggle
// (remembered, or `?reader=1`) turns it on, axe-core finds nothing wrong
// on the game's main screens, and every colour the game draws stands out from black in its own hue.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { createRequire } from 'node:module';

import * as h from './page_harness.mjs';
import { DESKTOP, withDevice } from './devices.mjs';

const require = createRequire(import.meta.url);
const sourceDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const axePath = require.resolve(path.join(sourceDir, 'web/node_modules/axe-core/axe.min.js'));

let browser;
before(async () => { browser = await h.launchBrowser(); });
after(async () => { await browser.close(); });

// What the live region has told, entry by entry, as the accessibility tree has it.
async function told(page) {
  const tree = await page.getByRole('log').ariaSnapshot();
  return tree.split('\n').map((line) => /^\s*- paragraph: (.*)$/.exec(line)).filter(Boolean)
    .map((m) => m[1].replace(/^"(.*)"$/, '$1'));
}

async function waitForTold(page, text) {
  for (const end = Date.now() + 15000; ; await page.waitForTimeout(100)) {
    const entries = await told(page);
    if (entries.some((entry) => entry.includes(text))) return entries;
    assert.ok(Date.now() < end, `never told "${text}"; told:\n${entries.join('\n---\n')}`);
  }
}

const readerOn = (context, url) => h.openGame(context, `${url}?reader=1`);

test('the live region tells the sign-in, the main menu once, and a story line by line', () =>
  withDevice(browser, DESKTOP, async (page) => {
    const signIn = await waitForTold(page, '初始存档码');
    assert.ok(signIn.some((entry) => entry.includes('请输入读档码')), signIn.join('\n---\n'));
    await h.signIn(page);
    await waitForTold(page, '第一章节:矩阵探秘(冒险中)');
    const menu = await waitForTold(page, '已是最新版本');  // the row under the cursor, once the menu is still
    await page.waitForTimeout(1000);  // the menu waits: nothing more is told
    assert.deepEqual(await told(page), menu);
    assert.equal(menu.filter((entry) => entry.includes('第一章节:矩阵探秘')).length, 1);

    await h.tap(page, '1');
    await h.waitForText(page, '开始冒险吧!');
    await h.tap(page, '4');
    const line = '你重重摔落在地上,你环顾四周,发现自己身处在一个黑暗且潮湿的通道中';
    const story = await waitForTold(page, '你不禁联想到');
    const pieces = story.filter((entry) => line.includes(entry) || entry.includes(line.slice(0, 4)));
    assert.deepEqual(pieces, [line], story.join('\n---\n'));
  }, { open: readerOn }));

test('the reader toggle is off at first, and remembered once pressed', () =>
  withDevice(browser, DESKTOP, async (page) => {
    const toggle = page.getByRole('button', { name: '读屏模式' });
    assert.equal(await toggle.getAttribute('aria-pressed'), 'false');
    assert.deepEqual(await told(page), []);
    await toggle.click();
    await waitForTold(page, '初始存档码');
    await page.reload();
    await h.waitForText(page, '初始存档码');
    assert.equal(await toggle.getAttribute('aria-pressed'), 'true');
    await waitForTold(page, '初始存档码');
  }));

async function axeViolations(page) {
  await page.addScriptTag({ path: axePath });
  const found = await page.evaluate(async () => (await window.axe.run(document)).violations.map((v) => ({
    id: v.id, nodes: v.nodes.slice(0, 3).map((n) => `${n.target.join(' ')}: ${n.failureSummary}`),
  })));
  return found;
}

test('axe-core finds nothing wrong at the sign-in, the main menu, level 1 and the pipe run', async (t) => {
  const rows = [
    // where          how to get there
    ['the sign-in', async () => {}],
    ['the main menu', async (page) => h.signIn(page)],
    ['level 1', async (page) => {
      await h.signIn(page);
      await h.enterLevel(page, {
        chapter: '1', listed: '开始冒险吧!', level: '4', storyEnd: '按任意键继续游戏',
      });
      await h.tap(page, 'Enter');
      await h.waitForText(page, '尝试着使用W,A,S,D控制角色进入大门吧!');
    }],
    ['the pipe run', async (page) => {
      await h.signIn(page, 'Qg000');
      await h.enterLevel(page, {
        chapter: '2', listed: '第八关:计算小能手(冒险中)', level: '4', storyEnd: '累计里程:0',
      });
    }],
  ];
  for (const [where, reach] of rows) {
    for (const mode of ['', '?reader=1']) {
      await t.test(`${where}${mode}`, () => withDevice(browser, DESKTOP, async (page) => {
        await reach(page);
        assert.deepEqual(await axeViolations(page), []);
      }, { open: (context, url) => h.openGame(context, url + mode) }));
    }
  }
});

test('every colour of the game stands out from black in the hue of the console it was made for', () =>
  withDevice(browser, DESKTOP, async (page) => {
    const theme = await page.evaluate(() => window.qbxPage.term.options.theme);
    const CONSOLE = {
      red: '#800000', green: '#008000', yellow: '#808000', blue: '#000080', magenta: '#800080', cyan: '#008080',
      white: '#c0c0c0', brightBlack: '#808080', brightRed: '#ff0000', brightGreen: '#00ff00',
      brightYellow: '#ffff00', brightBlue: '#0000ff', brightMagenta: '#ff00ff', brightCyan: '#00ffff',
      brightWhite: '#ffffff',
    };
    const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255);
    const luminance = (hex) => {
      const [r, g, b] = rgb(hex).map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const hue = (hex) => {
      const [r, g, b] = rgb(hex);
      const max = Math.max(r, g, b);
      const span = max - Math.min(r, g, b);
      if (span === 0) return null;
      const h = max === r ? (g - b) / span : max === g ? 2 + (b - r) / span : 4 + (r - g) / span;
      return (h * 60 + 360) % 360;
    };
    for (const [name, original] of Object.entries(CONSOLE)) {
      const contrast = (luminance(theme[name]) + 0.05) / 0.05;
      const bright = name.startsWith('bright') && name !== 'brightBlack';
      assert.ok(contrast >= (bright ? 4.5 : 3), `${name} ${theme[name]}: ${contrast.toFixed(2)}:1`);
      assert.equal(hue(theme[name]) === null, hue(original) === null, name);
      if (hue(original) !== null)
        assert.ok(Math.abs(hue(theme[name]) - hue(original)) < 10, `${name} ${theme[name]} changed its hue`);
    }
  }));
