// How long the web edition takes to show its sign-in prompt on slow
// networks, on a first (cold) and a later (warm) visit, with the CPU slowed
// 4x, served plain and precompressed by a throttling server of our own
// (Chromium's network emulation does not slow a service worker's fetches);
// and what the first visit sent. Prints figures; asserts nothing.
//   node bench/web_start.mjs [PAGE_DIR]
import fs from 'node:fs';
import path from 'node:path';

import * as h from '../tests/web/page_harness.mjs';
import { serveSite } from '../tests/web/site_server.mjs';

const pageDir = path.resolve(process.argv[2] || h.pageDir);
const NETWORKS = [
  ['slow 4G', { roundTripMs: 562, bitsPerSecond: 1.44e6 }],
  ['3G', { roundTripMs: 2000, bitsPerSecond: 400e3 }],
];
const CPU_SLOWDOWN = 4;
// Warm visits in a row: their median is printed (a busy machine jitters).
const WARM_VISITS = 5;
const GOAL_WARM_MS = 1000;

// Milliseconds from navigation to the sign-in prompt on the screen.
async function visit(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  await page.goto(page.url() === 'about:blank' ? page.baseUrl : page.url(), { waitUntil: 'commit' });
  await page.waitForFunction(() => window.promptShownAt !== undefined, null, { timeout: 180000, polling: 100 });
  const ms = await page.evaluate(() => window.promptShownAt);
  await cdp.detach();
  return ms;
}

async function run(browser, label, network, precompressed) {
  const site = await serveSite(pageDir, { network, precompressed });
  const context = await browser.newContext();
  await context.addInitScript(() => {
    const look = () => {
      const term = window.qbxPage && window.qbxPage.term;
      const buffer = term && term.buffer.active;
      for (let y = 0; buffer && y < term.rows; ++y) {
        if (buffer.getLine(y).translateToString(true).includes('初始存档码')) {
          window.promptShownAt = performance.now();
          return;
        }
      }
      setTimeout(look, 10);
    };
    look();
  });
  try {
    const page = await context.newPage();
    page.baseUrl = site.url;
    const cold = await visit(page);
    const sent = site.log.filter((entry) => entry.status === 200);
    const bytes = sent.reduce((sum, entry) => sum + entry.bytes, 0);
    // The worker keeps the page once the game has loaded.
    await page.evaluate(async () => {
      const ready = await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller || ready.installing) await new Promise((r) => setTimeout(r, 100));
    });
    const firstVisit = site.log.filter((entry) => entry.status === 200);
    const firstBytes = firstVisit.reduce((sum, entry) => sum + entry.bytes, 0);
    const warms = [];
    for (let i = 0; i < WARM_VISITS; ++i) warms.push(await visit(page));
    const warm = warms.sort((a, b) => a - b)[Math.floor(WARM_VISITS / 2)];
    console.log(`${label.padEnd(8)} ${precompressed ? 'br/gzip' : 'plain  '}  cold ${(cold / 1000).toFixed(1)} s` +
                `  warm ${(warm / 1000).toFixed(2)} s (median of ${WARM_VISITS}; goal: <= ${GOAL_WARM_MS / 1000} s)` +
                `  first visit: ${firstVisit.length} responses, ${Math.round(firstBytes / 1024)} KiB` +
                ` (${Math.round(bytes / 1024)} KiB before the prompt)`);
  } finally {
    await context.close();
    site.close();
  }
}

if (!h.chromiumPath() || !fs.existsSync(path.join(pageDir, 'qbx.wasm'))) {
  console.log(`skipped: no Chromium, or no web build in ${pageDir} (make web)`);
  process.exit(0);
}
const files = fs.readdirSync(pageDir).filter((name) => !/\.(br|gz|map)$/.test(name));
const size = files.reduce((sum, name) => sum + fs.statSync(path.join(pageDir, name)).size, 0);
console.log(`page: ${files.length} files, ${Math.round(size / 1024)} KiB; CPU slowed ${CPU_SLOWDOWN}x`);
const browser = await h.launchBrowser();
try {
  for (const [label, network] of NETWORKS)
    for (const precompressed of [false, true]) await run(browser, label, network, precompressed);
} finally {
  await browser.close();
}
