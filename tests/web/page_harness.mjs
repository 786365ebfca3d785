// What the browser tests share: the page folder served by a small static
// server on loopback, Debian's Chromium driven by Playwright, and the
// terminal widget's screen read back as text and colours.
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
};

// Serves `dir`, plus `extra` files (name -> body) as if they lay in it.
export async function serve(dir, extra = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const send = (body) => {
      response.writeHead(200, { 'content-type': TYPES[path.extname(name)] || 'application/octet-stream' });
      response.end(body);
    };
    if (name in extra) return send(extra[name]);
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir)) return response.writeHead(403).end();
    fs.readFile(file, (error, body) => (error ? response.writeHead(404).end() : send(body)));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export function chromiumPath() {
  if (process.env.QBX_CHROMIUM) return process.env.QBX_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  return null;
}

export async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', 'qbx-chromium-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// Opens the game and waits for the sign-in.
export async function openGame(context, url) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(url);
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

// A key press the game sees held when it polls: down, a moment, up.
export async function tap(page, key, holdMs = 80) {
  await page.keyboard.down(key);
  await page.waitForTimeout(holdMs);
  await page.keyboard.up(key);
}

export async function chord(page, letter) {
  await page.keyboard.down('Control');
  await tap(page, letter);
  await page.keyboard.up('Control');
}

// Types a line at a line read.
export async function typeLine(page, text) {
  await page.keyboard.type(text, { delay: 20 });
  await page.keyboard.press('Enter');
}

// Signs in with the code of empty progress, no network.
export async function signIn(page, code = 'Q0000') {
  await typeLine(page, code);
  await waitForText(page, '是否允许游戏访问您的网络');
  await typeLine(page, '0');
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

// Holds Ctrl+Z until the screen shows `text`: a story told is skipped.
export async function skipStory(page, text) {
  await page.keyboard.down('Control');
  await page.keyboard.down('z');
  try {
    return await waitForText(page, text, 30000);
  } finally {
    await page.keyboard.up('z');
    await page.keyboard.up('Control');
  }
}

// From the main menu into a level: the chapter's key, the level's once the
// chapter lists `listed`, then its story skipped up to `storyEnd`.
export async function enterLevel(page, { chapter, listed, level, storyEnd }) {
  await tap(page, chapter);
  await waitForText(page, listed);
  await tap(page, level);
  return skipStory(page, storyEnd);
}

// Text from an input method: composed, then committed.
export async function compose(page, text) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  await cdp.send('Input.insertText', { text });
  await cdp.detach();
}
