// The devices the browser tests emulate, and a game opened on one.
import * as h from './page_harness.mjs';

export const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const PHONE_ON_ITS_SIDE = { ...PHONE, viewport: { width: 640, height: 360 } };
export const TABLET = { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
export const NARROW_WINDOW = { viewport: { width: 400, height: 300 } };
export const LAPTOP = { viewport: { width: 1366, height: 683 } };
export const DESKTOP = { viewport: { width: 1280, height: 800 } };

// Runs `body(page, {context, server})` on a fresh origin in a context of
// its own for `device`.
export async function withDevice(browser, device, body, { extra = {}, slowly = {}, open = h.openGame } = {}) {
  const server = await h.serve(h.pageDir, extra, slowly);
  const context = await browser.newContext(device);
  try {
    const page = await open(context, server.url);
    await body(page, { context, server });
  } finally {
    await context.close();
    server.close();
  }
}
