// The page served as a site serves it (files dated by Last-Modified, no
// Cache-Control): a first visit downloads each file once, a warm start
// waits for nothing from the network, and a new version at the same address
// is announced on the next visit and runs on the one after, offline too.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import * as h from './page_harness.mjs';
import { serveSite } from './site_server.mjs';

const sourceDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

let browser;
before(async () => { browser = await h.launchBrowser(); });
after(async () => { await browser.close(); });

const worker = fs.readFileSync(path.join(h.pageDir, 'service_worker.js'), 'utf8');
const kept = JSON.parse(/^var FILES = (\{.*\});$/m.exec(worker)[1]);
const keptFiles = Object.keys(kept).filter((name) => name !== './');
const sizeOf = (dir, name) => fs.statSync(path.join(dir, name)).size;

// Until the worker holds every file and serves the page.
async function keptByWorker(page) {
  await page.evaluate(async (count) => {
    await navigator.serviceWorker.ready;
    for (;;) {
      const names = await caches.keys();
      const keys = names.length === 1 ? await (await caches.open(names[0])).keys() : [];
      if (keys.length === count && navigator.serviceWorker.controller) return;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }, Object.keys(kept).length);
}

// A copy of the built page without its precompressed files, every file
// dated `when`; `change` edits it, and the worker is written for it anew.
function pageCopy(when, change = () => {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qbx-site-'));
  for (const name of fs.readdirSync(h.pageDir).filter((name) => !/\.(br|gz)$/.test(name)))
    fs.copyFileSync(path.join(h.pageDir, name), path.join(dir, name));
  change(dir);
  execFileSync(process.execPath, [path.join(sourceDir, 'tools/page_files/stamp_worker.mjs'),
                                  path.join(sourceDir, 'web/service_worker.js'), dir]);
  for (const name of fs.readdirSync(dir)) fs.utimesSync(path.join(dir, name), when, when);
  return dir;
}

test('a first visit downloads each file once', async (t) => {
  const pageSize = keptFiles.reduce((sum, name) => sum + sizeOf(h.pageDir, name), 0);
  const rows = [
    // served as          precompressed  bytes on the wire at most
    ['the files as they are', false, 1.05 * pageSize],
    ['their .br copies', true, 0.5 * pageSize],
  ];
  for (const [what, precompressed, most] of rows) {
    await t.test(what, async () => {
      const site = await serveSite(h.pageDir, { precompressed });
      const context = await browser.newContext();
      try {
        const page = await h.openGame(context, site.url);
        await keptByWorker(page);
        const sent = site.log.filter((entry) => entry.status === 200);
        const names = sent.map((entry) => entry.name);
        assert.deepEqual(names.filter((name, i) => names.indexOf(name) !== i), [], 'fetched twice');
        const bytes = sent.reduce((sum, entry) => sum + entry.bytes, 0);
        assert.ok(bytes <= most, `${bytes} bytes for ${pageSize} of files: ${names.join(' ')}`);
        if (precompressed) assert.equal(sent.find((entry) => entry.name === 'qbx.wasm').encoding, 'br');
        await h.signIn(page);
      } finally {
        await context.close();
        site.close();
      }
    });
  }
});

test('a warm start waits for nothing from the network', async () => {
  const site = await serveSite(h.pageDir);
  const context = await browser.newContext();
  try {
    const page = await h.openGame(context, site.url);
    await keptByWorker(page);
    site.stall(true);  // the server takes requests and never answers
    await page.reload({ waitUntil: 'commit' });
    await page.waitForFunction(() => window.qbxPage);
    await h.waitForText(page, '初始存档码');
    await h.signIn(page);
  } finally {
    await context.close();
    site.close();
  }
});

test('a new version at the same address: announced on the next visit, run on the one after, offline too', async () => {
  const dayAgo = new Date(Date.now() - 24 * 3600 * 1000);
  const v1 = pageCopy(dayAgo);
  const v2 = pageCopy(new Date(), (dir) => fs.appendFileSync(path.join(dir, 'page.js'), "\nwindow.qbxBuild = 'v2';\n"));
  const site = await serveSite(v1);
  const context = await browser.newContext();
  const build = (page) => page.evaluate(() => window.qbxBuild || 'v1');
  try {
    const page = await h.openGame(context, site.url);
    await keptByWorker(page);
    assert.equal(await build(page), 'v1');

    site.serveFolder(v2);
    await page.reload();
    await h.waitForText(page, '初始存档码');
    assert.equal(await build(page), 'v1');
    await page.evaluate(() => { window.sameGame = true; });
    const notice = page.locator('#notice');
    await notice.waitFor({ state: 'visible', timeout: 30000 });
    assert.match(await notice.textContent(), /新版本.*刷新本页/);
    assert.ok(await page.evaluate(() => window.sameGame), 'the page reloaded itself');
    await h.signIn(page);  // the game goes on

    await page.reload();
    await h.waitForText(page, '初始存档码');
    assert.equal(await build(page), 'v2');
    assert.ok(await page.locator('#notice').isHidden());

    site.close();
    await context.setOffline(true);
    await page.reload();
    await h.waitForText(page, '初始存档码');
    assert.equal(await build(page), 'v2');
    await h.signIn(page);
  } finally {
    await context.close();
    site.close();
    fs.rmSync(v1, { recursive: true, force: true });
    fs.rmSync(v2, { recursive: true, force: true });
  }
});
