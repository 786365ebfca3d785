// Brotli and gzip copies beside each large file of the built page
// (NAME.br, NAME.gz), for a web server that sends them to browsers that
// take them (nginx gzip_static/brotli_static, Caddy's precompressed).
//   node precompress.mjs PAGE_DIR STAMP_FILE
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [pageDir, stamp] = process.argv.slice(2);
if (!pageDir || !stamp) {
  console.error('usage: node precompress.mjs PAGE_DIR STAMP_FILE');
  process.exit(2);
}
// Smaller files fit a packet or two whichever way they are sent; images
// are compressed already.
const SMALLEST = 1024;
const COMPRESSIBLE = /\.(html|js|css|wasm|data|webmanifest|svg|map|txt)$/;

const encoders = {
  br: (bytes) => zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }),
  gz: (bytes) => zlib.gzipSync(bytes, { level: 9 }),
};

const newer = (a, b) => !fs.existsSync(b) || fs.statSync(a).mtimeMs > fs.statSync(b).mtimeMs;
for (const name of fs.readdirSync(pageDir)) {
  const file = path.join(pageDir, name);
  if (!COMPRESSIBLE.test(name) || !fs.statSync(file).isFile() || fs.statSync(file).size < SMALLEST) continue;
  const bytes = fs.readFileSync(file);
  for (const [suffix, encode] of Object.entries(encoders)) {
    const copy = `${file}.${suffix}`;
    if (!newer(file, copy)) continue;
    fs.writeFileSync(`${copy}.tmp`, encode(bytes));
    fs.renameSync(`${copy}.tmp`, copy);
  }
}
fs.writeFileSync(stamp, '');
