// Every frame of the recorded read-back sessions, painted as the page's
// backend paints for its widget (xterm.js, with synchronized output), fed
// into the widget the page ships, in headless Chromium, and read back from
// its buffer once the widget has parsed the frame (the write callback):
// each must show the model, glyphs, colours and cursor, while the window
// changes size every few frames. The frames come from the native
// painted_frames (tests/real_terminal), which tells what each must show.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import * as h from './page_harness.mjs';

const sourceDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const xterm = path.join(sourceDir, 'web/node_modules/@xterm/xterm');
// Those of the other read-back tests, but that xterm.js keeps two columns at least.
const SIZES = ['24x80', '30x100', '12x40', '24x80', '3x7', '1x2', '40x132'];

// Reads the widget's screen as painted_frames gives a screen (glyphs and
// two look characters a column per row, the cursor or null), in the page.
function installReader() {
  const digit = (index) => (index < 16 ? index.toString(16) : '?');
  const colour = (cell, part) => {
    if (cell[`is${part}Default`]()) return part === 'Fg' ? 'F' : 'B';
    return cell[`is${part}Palette`]() ? digit(cell[`get${part}Color`]()) : '?';
  };
  let answers = '';
  window.term.onData((data) => { answers += data; });
  window.screenNow = async () => {
    const term = window.term;
    answers = '';
    // The widget answers whether its cursor shows (DECRQM 25) as it parses the question.
    await new Promise((done) => term.write('\x1b[?25$p', done));
    const shown = /\x1b\[\?25;(\d)\$y/.exec(answers);
    // The screen the widget parses into: its last rows. (The rows it
    // displays start at viewportY, which xterm.js leaves a row off the
    // screen after a shrink that rewraps rows with no scrollback: it then
    // displays the screen's rows rotated, whatever was sent.)
    const buffer = term.buffer.active;
    const text = [];
    const looks = [];
    for (let y = 0; y < term.rows; ++y) {
      const line = buffer.getLine(buffer.baseY + y);
      let glyphs = '';
      let rowLooks = '';
      for (let x = 0; x < term.cols; ++x) {
        const cell = line.getCell(x);
        if (cell.getWidth() === 0) {  // the right half of a wide glyph
          rowLooks += rowLooks.slice(-2);
          continue;
        }
        const glyph = cell.getChars() || ' ';
        let [ink, paper] = [colour(cell, 'Fg'), colour(cell, 'Bg')];
        if (cell.isInverse()) [ink, paper] = [paper, ink];
        glyphs += glyph;
        rowLooks += (glyph === ' ' ? '-' : ink) + paper;
      }
      text.push(glyphs);
      looks.push(rowLooks);
    }
    const cursor = shown && shown[1] === '1' ? [buffer.cursorY, buffer.cursorX] : shown ? null : 'no answer';
    return { text, looks, cursor };
  };
}

// Where the widget's screen differs from the model's, a few lines.
function differences(model, shown) {
  const lines = [];
  for (let r = 0; r < Math.max(model.text.length, shown.text.length); ++r)
    for (const what of ['text', 'looks'])
      if (model[what][r] !== shown[what][r])
        lines.push(`row ${r} ${what}: the model ${JSON.stringify(model[what][r])}\n` +
                   `          xterm.js ${JSON.stringify(shown[what][r])}`);
  if (JSON.stringify(model.cursor) !== JSON.stringify(shown.cursor))
    lines.push(`cursor: the model ${JSON.stringify(model.cursor)}, xterm.js ${JSON.stringify(shown.cursor)}`);
  return lines.slice(0, 6);
}

test('every frame painted for the page shows the model in its xterm.js, at every window size', async (t) => {
  const tool = process.env.QBX_PAINTED_FRAMES;
  if (!tool || !fs.existsSync(tool)) {
    if (process.env.CI) assert.fail('QBX_PAINTED_FRAMES names the native painted_frames');
    return t.skip('no native painted_frames to paint the frames (QBX_PAINTED_FRAMES)');
  }
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'qbx-xterm-js-frames-'));
  const browser = await h.launchBrowser();
  try {
    const file = path.join(folder, 'frames.jsonl');
    execFileSync(tool, ['xterm.js', file, ...SIZES], { stdio: ['ignore', 'ignore', 'inherit'] });
    const records = fs.readFileSync(file, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line));
    assert.deepEqual(records[0], { terminal: 'xterm.js', synchronized_output: true });

    const page = await browser.newPage();
    await page.setContent(`<html><head><style>${fs.readFileSync(path.join(xterm, 'css/xterm.css'), 'utf8')}</style>
      </head><body><div id="terminal"></div></body></html>`);
    await page.addScriptTag({ path: path.join(xterm, 'lib/xterm.js') });
    // As the page sets its widget up (web/page.js), at the first size.
    await page.evaluate(() => {
      window.term = new Terminal({ cols: 80, rows: 24, scrollback: 0, cursorBlink: false, allowProposedApi: false });
      window.term.open(document.getElementById('terminal'));
    });
    await page.evaluate(installReader);

    // A session at a time, fed and read back in the page.
    const failures = [];
    let frames = 0;
    let session = null;
    const flush = async (batch) => {
      const found = await page.evaluate(async (batch) => {
        const term = window.term;
        const out = [];
        let screen = null;  // as last read, while nothing came since
        for (const record of batch) {
          if (record.resize) {
            // After the frames written before it are parsed: writes are queued, a resize is not.
            await new Promise((done) => term.write('', done));
            term.resize(record.resize[1], record.resize[0]);
            screen = null;
          } else if (record.feed) {
            term.write(Uint8Array.from(atob(record.feed), (c) => c.charCodeAt(0)));
            screen = null;
          } else if (record.shows) {
            screen = screen || { size: [term.rows, term.cols], ...await window.screenNow() };
            out.push(screen);
          }
        }
        return out;
      }, batch);
      const models = batch.filter((record) => record.shows);
      assert.equal(found.length, models.length);
      frames += models.length;
      models.forEach((model, i) => {
        const lines = differences(model, found[i]);
        if (lines.length && failures.length < 5)
          failures.push(`${session}, frame ${model.shows} (${found[i].size.join('x')}):\n  ${lines.join('\n  ')}`);
      });
    };
    let batch = [];
    for (const record of records.slice(1)) {
      if (record.session) {
        await flush(batch);
        batch = [];
        session = record.session;
      }
      batch.push(record);
    }
    await flush(batch);
    assert.equal(failures.length, 0, `xterm.js does not show the model:\n${failures.join('\n')}`);
    assert.ok(frames > 100, `only ${frames} frames`);
    console.log(`${frames} frames painted for xterm.js read back from the widget, all as the model`);
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
