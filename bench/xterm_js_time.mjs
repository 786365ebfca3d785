// The page's terminal widget (xterm.js, as the page sets it up) in
// headless Chromium: each stream written its number of times, timed until
// the callback of the last write (xterm.js has parsed it then), the
// streams taking turns ROUNDS times. Prints the times in seconds as JSON,
// one list a stream.
// usage: node bench/xterm_js_time.mjs ROUNDS COLUMNS ROWS TIMES:STREAM...
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { chromiumPath } from '../tests/web/page_harness.mjs';

const require = createRequire(import.meta.url);
const sourceDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const { chromium } = require(path.join(sourceDir, 'web/node_modules/playwright-core'));
const xterm = path.join(sourceDir, 'web/node_modules/@xterm/xterm');

const [rounds, columns, rows, ...passes] = process.argv.slice(2);
const page_js = fs.readFileSync(path.join(sourceDir, 'web/page.js'), 'utf8');
// The widget's font as the page gives it; the window is the streams'.
const option = (name) => page_js.match(new RegExp(`var ${name} = ([^;]*);`))[1];

const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: ['--disable-gpu'] });
try {
  const page = await browser.newPage({ viewport: { width: 1600, height: 1200 } });
  await page.setContent(`<html><head><style>${fs.readFileSync(path.join(xterm, 'css/xterm.css'), 'utf8')}</style>
    </head><body><div id="terminal"></div></body></html>`);
  await page.addScriptTag({ path: path.join(xterm, 'lib/xterm.js') });
  await page.evaluate(`
    window.term = new Terminal({ cols: ${Number(columns)}, rows: ${Number(rows)}, scrollback: 0,
      fontFamily: ${option('FONTS').replace(/\n/g, ' ')}, fontSize: ${option('LARGEST_FONT')}, cursorBlink: false });
    window.term.open(document.getElementById('terminal'));`);
  const streams = passes.map((pass) => {
    const [times, file] = [pass.slice(0, pass.indexOf(':')), pass.slice(pass.indexOf(':') + 1)];
    return { times: Number(times), bytes: fs.readFileSync(file).toString('base64') };
  });
  const times = await page.evaluate(async ({ streams, rounds }) => {
    const data = streams.map((s) => ({ times: s.times, bytes: Uint8Array.from(atob(s.bytes), (c) => c.charCodeAt(0)) }));
    const timed = ({ times, bytes }) => new Promise((done) => {
      const start = performance.now();
      for (let i = 0; i < times - 1; ++i) window.term.write(bytes);
      window.term.write(bytes, () => done((performance.now() - start) / 1e3));
    });
    for (const stream of data) await timed(stream);
    const result = data.map(() => []);
    for (let round = 0; round < rounds; ++round) {
      const order = data.map((_, i) => i);
      if (round % 2) order.reverse();
      for (const i of order) result[i].push(await timed(data[i]));
    }
    return result;
  }, { streams, rounds: Number(rounds) });
  process.stdout.write(JSON.stringify(times));
} finally {
  await browser.close();
}
