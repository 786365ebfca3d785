// What the browser tests share: the page folder served by a small static
// server on loopback, Debian's Chromium driven by Playwright, and the
// terminal widget's screen read back as text and colours.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const sourceDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const { chromium } = require(path.join(sourceDir, 'web/node_modules/playwright-core'));

export const pageDir = process.env.QBX_PAGE_DIR || path.join(sourceDir, 'build/web/page');
export const artifactDir = process.env.QBX_ARTIFACT_DIR || path.join(sourceDir, 'build/web-screenshots');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.txt': 'text/plain',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png', '.map': 'application/json',
};

// Serves `dir`, plus `extra` files (name -> body; null: not found) as if
// they lay in it; `slowly` names files sent in parts over that many ms.
export async function serve(dir, extra = {}, slowly = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const send = (body) => {
      response.writeHead(200, {
        'content-type': TYPES[path.extname(name)] || 'application/octet-stream', 'content-length': body.length,
      });
      if (!(name in slowly)) return response.end(body);
      const PARTS = 20;
      const size = Math.ceil(body.length / PARTS);
      let part = 0;
      const timer = setInterval(() => {
        response.write(body.subarray(part * size, (part + 1) * size));
        if (++part === PARTS) clearInterval(timer), response.end();
      }, slowly[name] / PARTS);
    };
    if (name in extra) return extra[name] === null ? response.writeHead(404).end() : send(Buffer.from(extra[name]));
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir)) return response.writeHead(403).end();
    fs.readFile(file, (error, body) => (error ? response.writeHead(404).end() : send(body)));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => { server.close(); server.closeAllConnections(); },
  };
}

export function chromiumPath() {
  if (process.env.QBX_CHROMIUM) return process.env.QBX_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  return null;
}

// A browser for contexts of their own (touch devices, viewports).
export async function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: BROWSER_ARGS });
}

const BROWSER_ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                      '--disable-component-update', '--disable-sync'];

export async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', 'qbx-chromium-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath(),
    headless: true,
    args: BROWSER_ARGS,
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// Opens the page without waiting for the game.
export async function openPage(context, url) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(url);
  return page;
}

// Opens the game and waits for the sign-in.
export async function openGame(context, url) {
  const page = await openPage(context, url);
  await waitForText(page, '初始存档码');
  return page;
}

// The widget's rows as text, trailing blanks cut (a wide glyph once).
export async function screen(page) {
  return page.evaluate(() => {
    const buffer = window.qbxPage.term.buffer.active;
    const rows = [];
    for (let y = 0; y < window.qbxPage.term.rows; ++y)
      rows.push(buffer.getLine(buffer.viewportY + y).translateToString(true));
    return rows.join('\n');
  });
}

// The foreground colour (ANSI palette index, -1 for the default) of the
// first cell of `text` on the screen.
export async function colourOf(page, text) {
  return page.evaluate((text) => {
    const term = window.qbxPage.term;
    const buffer = term.buffer.active;
    for (let y = 0; y < term.rows; ++y) {
      const line = buffer.getLine(buffer.viewportY + y);
      const at = line.translateToString(false).indexOf(text);
      if (at < 0) continue;
      // translateToString gives a wide glyph once; find its cell.
      let x = 0;
      for (let seen = 0; seen < at; ++x) if (line.getCell(x).getWidth() > 0) ++seen;
      while (line.getCell(x).getWidth() === 0) ++x;
      const cell = line.getCell(x);
      return cell.isFgDefault() ? -1 : cell.getFgColor();
    }
    return null;
  }, text);
}

// Waits until the screen shows `text` (up to `ms`), and returns it.
export async function waitForText(page, text, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const shown = await screen(page);
    if (shown.includes(text)) return shown;
    if (Date.now() > end) throw new Error(`screen never showed "${text}"; it shows:\n${shown}`);
    await page.waitForTimeout(50);
  }
}

// The row under the first one that shows `text`: where a line typed at
// that prompt is echoed.
export async function rowAfter(page, text) {
  const rows = (await screen(page)).split('\n');
  return rows[rows.findIndex((row) => row.includes(text)) + 1];
}

// Waits until the screen no longer shows `text`.
export async function waitForGone(page, text, ms = 15000) {
  const end = Date.now() + ms;
  while ((await screen(page)).includes(text)) {
    if (Date.now() > end) throw new Error(`screen still shows "${text}"`);
    await page.waitForTimeout(50);
  }
}

// Waits until the screen shows `text` and the game reads a line there.
export async function waitForPrompt(page, text, ms = 15000) {
  await waitForText(page, text, ms);
  await page.waitForFunction(() => window.qbxPage.console.typingLine(), null, { timeout: ms });
}

// The player's hands: on the keyboard, or on the page's on-screen keys.
// Keys are named as Playwright's keyboard names them ('w', '1', 'Control',
// 'Enter'); each hand holds and lets go of them, and types a line at a
// line read.
export function keyboardOf(page) {
  return {
    down: (key) => page.keyboard.down(key),
    up: (key) => page.keyboard.up(key),
    typeLine: (text) => typeLine(page, text),
  };
}

// One finger per on-screen key, through the browser's touch input; a line
// is typed on the soft keyboard and ended with the on-screen Enter.
export async function touchOf(page) {
  const cdp = await page.context().newCDPSession(page);
  const fingers = new Map();  // key -> {x, y, id}
  let nextId = 1;
  const hands = {
    async down(key) {
      const box = await onScreenKey(page, key).boundingBox();
      if (!box) throw new Error(`no on-screen key ${key}`);
      fingers.set(key, { x: box.x + box.width / 2, y: box.y + box.height / 2, id: nextId++ });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [...fingers.values()] });
    },
    // Chromium ends the touch points it is given.
    async up(key) {
      const finger = fingers.get(key);
      fingers.delete(key);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger] });
    },
    async typeLine(text) {
      for (const ch of text) await softKey(page, ch);
      await tap(page, 'Enter', 80, hands);
    },
  };
  return hands;
}

// The on-screen key for a keyboard key name, as its accessible name says
// (the pad's W, A, S, D add their directions).
export function onScreenKey(page, key) {
  const name = key === 'Control' ? 'Ctrl' : key.length === 1 ? key.toUpperCase() : key;
  return page.getByRole('button', { name: new RegExp(`^${name}( [上下左右])?$`) });
}

// One character from a soft keyboard: a key event that names no key
// (keyCode 229), then the text.
export async function softKey(page, text) {
  const cdp = await page.context().newCDPSession(page);
  const unnamed = { key: 'Unidentified', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 };
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...unnamed });
  if (text) await cdp.send('Input.insertText', { text });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...unnamed });
  await cdp.detach();
}

// A key press the game sees held when it polls: down, a moment, up.
export async function tap(page, key, holdMs = 80, hands = keyboardOf(page)) {
  await hands.down(key);
  await page.waitForTimeout(holdMs);
  await hands.up(key);
}

export async function chord(page, letter, hands = keyboardOf(page)) {
  await hands.down('Control');
  await tap(page, letter, 80, hands);
  await hands.up('Control');
}

// Types a line at a line read.
export async function typeLine(page, text) {
  await page.keyboard.type(text, { delay: 20 });
  await page.keyboard.press('Enter');
}

// Signs in with the code of empty progress, no network.
export async function signIn(page, code = 'Q0000', hands = keyboardOf(page)) {
  await hands.typeLine(code);
  await waitForPrompt(page, '是否允许游戏访问您的网络');
  await hands.typeLine('0');
  return waitForText(page, '第一章节');
}

export async function screenshot(page, name) {
  fs.mkdirSync(artifactDir, { recursive: true });
  await page.screenshot({ path: path.join(artifactDir, name) });
}

// A console attribute's foreground (0-15, Windows layout) from the ANSI
// palette index the widget keeps (-1, the default colours, is plain 7).
export function consoleColour(ansi) {
  if (ansi === null) return null;
  if (ansi < 0) return 7;
  return ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2) | (ansi & 8);
}

// Presses Ctrl+Z until the screen shows `text`: a story told is skipped.
// Each press is shorter than the delay before a held key repeats: a repeat
// would end the wait that follows the story, and leave the level.
export async function skipStory(page, text, hands = keyboardOf(page)) {
  const end = Date.now() + 30000;
  for (;;) {
    await hands.down('Control');
    await tap(page, 'z', 150, hands);
    await hands.up('Control');
    const shown = await screen(page);
    if (shown.includes(text)) return shown;
    if (Date.now() > end) throw new Error(`screen never showed "${text}"; it shows:\n${shown}`);
  }
}

// From the main menu into a level: the chapter's key, the level's once the
// chapter lists `listed`, then its story skipped up to `storyEnd`.
export async function enterLevel(page, { chapter, listed, level, storyEnd }, hands = keyboardOf(page)) {
  await tap(page, chapter, 80, hands);
  await waitForText(page, listed);
  await tap(page, level, 80, hands);
  return skipStory(page, storyEnd, hands);
}

// Level 1 from its first turn to its clear and back to the main menu: to
// the door, which throws the player back, then straight back to it.
export async function clearLevel1(page, hands = keyboardOf(page)) {
  await waitForText(page, '尝试着使用W,A,S,D控制角色进入大门吧!');
  for (const key of 'sssdddddsddssaaasaaaa') await tap(page, key, 60, hands);
  await waitForText(page, '你没有钥匙打不开门');
  for (const key of 'saaaa') await tap(page, key, 60, hands);
  await skipStory(page, '恭喜获得:[金币]x10', hands);
  await tap(page, 'Enter', 80, hands);
  return waitForText(page, '第二章节:暂未解锁(1/7)');
}

// Text from an input method: composed, then committed.
export async function compose(page, text) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  if (text) await cdp.send('Input.insertText', { text });
  await cdp.detach();
}

// The pipe run's frame: distance and the player's row in the 15-row view.
async function pipeFrame(page) {
  const text = await screen(page);
  const lines = text.split('\n');
  const at = lines.findIndex((line) => line.startsWith('累计里程:'));
  if (at < 0) return { text };
  const row = lines.slice(at + 1, at + 16).findIndex((line) => line.includes('我'));
  return { text, distance: parseInt(lines[at].slice('累计里程:'.length), 10), row };
}

// From the main menu of a cleared chapter one into the pipe run: W held
// until the player is high must rise two rows a column, and from a frame
// or two after letting go only sink, down to the floor.
export async function flyPipeRun(page, hands = keyboardOf(page)) {
  await enterLevel(page, {
    chapter: '2', listed: '第八关:计算小能手(冒险中)', level: '4', storyEnd: '累计里程:0',
  }, hands);
  await tap(page, 'Enter', 80, hands);

  // (distance, row) of every frame seen; W held until the player is high.
  const seen = [];
  let releasedAfter = -1;
  await hands.down('w');
  for (const end = Date.now() + 10000; Date.now() < end;) {
    const frame = await pipeFrame(page);
    if (frame.text.includes('你一头撞在了墙壁上')) break;
    if (frame.distance === undefined || frame.row < 0) continue;
    const last = seen[seen.length - 1];
    if (!last || last.distance !== frame.distance) seen.push(frame);
    if (releasedAfter < 0 && frame.row <= 5) {
      await hands.up('w');
      releasedAfter = seen.length;
    }
    if (releasedAfter >= 0 && frame.row === 13) break;  // on the floor
  }
  if (releasedAfter < 0) await hands.up('w');
  const steps = seen.slice(1).map((frame, i) => ({
    columns: frame.distance - seen[i].distance, rows: frame.row - seen[i].row, after: i + 1 >= releasedAfter,
  })).filter((step) => step.columns === 1);
  const trace = JSON.stringify(seen.map((f) => [f.distance, f.row]));
  assert.ok(releasedAfter > 0, `never rose high: ${trace}`);
  assert.ok(steps.some((s) => !s.after && s.rows === -2), `no rise while held: ${trace}`);
  // From a frame or two after the release on, only sinking.
  const afterRelease = steps.filter((s) => s.after);
  assert.ok(afterRelease.slice(2).every((s) => s.rows === 1), `not sinking once let go: ${trace}`);
  assert.equal(seen[seen.length - 1].row, 13, trace);
}
