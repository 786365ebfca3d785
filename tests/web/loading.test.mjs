// How the page arrives: every file it asks for is there (icons and the
// manifest of an installable page included), a line counts the download,
// a missing or broken game file is said to be one, and after one visit the
// page starts again without a network.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import * as h from './page_harness.mjs';
import { DESKTOP, PHONE, withDevice } from './devices.mjs';

let browser;
before(async () => { browser = await h.launchBrowser(); });
after(async () => { await browser.close(); });

test('no file the page asks for is missing, and it can be installed', () => withDevice(browser, PHONE, async (page) => {
  const failed = [];
  page.on('response', (response) => { if (response.status() >= 400) failed.push(`${response.status()} ${response.url()}`); });
  page.on('console', (message) => { if (message.type() === 'error') failed.push(message.text()); });
  await page.reload();
  await h.waitForText(page, '初始存档码');
  await h.signIn(page, 'Q0000', await h.touchOf(page));
  assert.deepEqual(failed, []);

  const manifest = await page.evaluate(async () => {
    const response = await fetch(document.querySelector('link[rel=manifest]').href);
    return response.json();
  });
  assert.equal(manifest.name, '新·奇葩闯关记');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  const sizes = manifest.icons.map((icon) => icon.sizes);
  for (const size of ['192x192', '512x512']) assert.ok(sizes.includes(size), sizes.join());
  const icons = [...manifest.icons.map((icon) => icon.src), await page.getAttribute('link[rel=icon]', 'href')];
  for (const icon of icons) {
    const shown = await page.evaluate((src) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(image.naturalWidth > 0);
      image.onerror = () => resolve(false);
      image.src = src;
    }), icon);
    assert.ok(shown, icon);
  }
}));

test('a line counts the download until the game starts', () => withDevice(browser, DESKTOP, async (page) => {
  const seen = await page.evaluate(() => window.loadingSeen);
  const percents = seen.map((text) => /(\d+)%/.exec(text)).filter(Boolean).map((m) => Number(m[1]));
  assert.ok(percents.length >= 3, seen.join(' | '));
  assert.ok(percents.every((p, i) => p >= 1 && p <= 99 && (i === 0 || p >= percents[i - 1])), seen.join(' | '));
  assert.ok(await page.locator('#loading').isHidden());
}, {
  slowly: { 'qbx.wasm': 2000 },
  open: async (context, url) => {
    await context.addInitScript(() => {
      window.loadingSeen = [];
      document.addEventListener('DOMContentLoaded', () => {
        const line = document.getElementById('loading');
        new MutationObserver(() => window.loadingSeen.push(line.textContent))
          .observe(line, { childList: true, characterData: true, subtree: true });
      });
    });
    return h.openGame(context, url);
  },
}));

test('a game file that does not arrive is said to be one, not the browser\'s fault', async (t) => {
  const rows = [
    // what the server does with qbx.wasm    what the page says
    ['not there', null, /qbx\.wasm:HTTP 404/],
    ['not WebAssembly', 'this is no wasm', /qbx\.wasm:文件已损坏/],
  ];
  for (const [what, body, said] of rows) {
    await t.test(what, () => withDevice(browser, DESKTOP, async (page) => {
      const notice = page.locator('#notice');
      await notice.waitFor({ state: 'visible' });
      const text = await notice.textContent();
      assert.match(text, /本页没能载入游戏/);
      assert.match(text, said);
      assert.doesNotMatch(text, /浏览器/);
      assert.ok(await page.locator('#loading').isHidden());
    }, { extra: { 'qbx.wasm': body }, open: h.openPage }));
  }
});

test('after one visit the page starts again offline', () => withDevice(browser, PHONE, async (page, { context, server }) => {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    // Kept once the worker holds every file.
    for (;;) {
      const names = await caches.keys();
      const keys = names.length ? await (await caches.open(names[0])).keys() : [];
      if (keys.some((request) => request.url.endsWith('/qbx.wasm'))) return;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  });
  server.close();
  await context.setOffline(true);
  await page.reload();
  await h.waitForText(page, '初始存档码');
  await h.signIn(page, 'Q0000', await h.touchOf(page));
}));

test('every file of the page is kept for offline play, as this build made it', () => {
  const worker = fs.readFileSync(path.join(h.pageDir, 'service_worker.js'), 'utf8');
  const kept = JSON.parse(/^var FILES = (\{.*\});$/m.exec(worker)[1]);
  const needless = (name) => name === 'service_worker.js' || /\.(map|br|gz)$/.test(name) || name.startsWith('.');
  const files = fs.readdirSync(h.pageDir).filter((name) => !needless(name));
  const sha256 = (name) => crypto.createHash('sha256').update(fs.readFileSync(path.join(h.pageDir, name)))
    .digest('hex');
  assert.deepEqual(Object.keys(kept).sort(), ['./', ...files].sort());
  for (const name of files) assert.equal(kept[name], sha256(name), name);
  assert.equal(kept['./'], kept['index.html']);
});
