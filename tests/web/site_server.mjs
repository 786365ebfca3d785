// A static web server as sites run them, on loopback: files dated by
// Last-Modified (and answered 304 when unchanged) without Cache-Control,
// the precompressed .br/.gz copy sent where the browser takes it, the
// folder it serves switchable (a site update at the same address), and
// optionally a slow network: a round trip per request and one link of
// limited speed that all responses share. It logs every response.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.txt': 'text/plain',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png', '.map': 'application/json',
};
const PART = 16 * 1024;

// `network`: { roundTripMs, bitsPerSecond } or null for loopback speed.
export async function serveSite(dir, { network = null, precompressed = false } = {}) {
  let folder = path.resolve(dir);
  let stalled = false;
  const log = [];  // {name, status, bytes, encoding}
  let linkFreeAt = 0;
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // Each part waits for the shared link, then takes it for its own time.
  async function sendOver(response, body) {
    if (!network) return response.end(body);
    for (let at = 0; at < body.length; at += PART) {
      const part = body.subarray(at, at + PART);
      const start = Math.max(Date.now(), linkFreeAt);
      linkFreeAt = start + (part.length * 8 * 1000) / network.bitsPerSecond;
      await sleep(linkFreeAt - Date.now());
      if (response.destroyed) return;
      response.write(part);
    }
    response.end();
  }

  async function answer(request, response) {
    if (stalled) return;
    if (network) await sleep(network.roundTripMs);
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(folder, path.normalize(name));
    const entry = { name, status: 404, bytes: 0, encoding: null };
    log.push(entry);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile())
      return response.writeHead(404).end();
    const modified = new Date(Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000);
    const since = Date.parse(request.headers['if-modified-since'] || '');
    if (!Number.isNaN(since) && modified.getTime() <= since) {
      entry.status = 304;
      return response.writeHead(304, { 'last-modified': modified.toUTCString() }).end();
    }
    const accepted = request.headers['accept-encoding'] || '';
    const headers = { 'content-type': TYPES[path.extname(name)] || 'application/octet-stream',
                      'last-modified': modified.toUTCString() };
    let sent = file;
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (!precompressed || !accepted.includes(encoding) || !fs.existsSync(file + suffix)) continue;
      sent = file + suffix;
      headers['content-encoding'] = entry.encoding = encoding;
      headers.vary = 'Accept-Encoding';
      break;
    }
    const body = fs.readFileSync(sent);
    headers['content-length'] = body.length;
    entry.status = 200;
    entry.bytes = body.length;
    response.writeHead(200, headers);
    await sendOver(response, body);
  }

  const server = http.createServer((request, response) => {
    answer(request, response).catch(() => response.destroy());
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    log,
    serveFolder: (next) => { folder = path.resolve(next); },
    stall: (on) => { stalled = on; },
    close: () => { server.close(); server.closeAllConnections(); },
  };
}
