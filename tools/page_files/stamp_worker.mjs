// The service worker of a built page: the template with the page's files
// and the SHA-256 of each filled in, so that the worker checks what it
// keeps and a new build is a new worker (the browser installs it).
//   node stamp_worker.mjs TEMPLATE PAGE_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [template, pageDir] = process.argv.slice(2);
if (!template || !pageDir) {
  console.error('usage: node stamp_worker.mjs TEMPLATE PAGE_DIR');
  process.exit(2);
}
const WORKER = 'service_worker.js';
// Asked for only by a browser's developer tools, or served beside a file
// (precompressed copies): nothing a start needs.
const needless = (name) => name === WORKER || name.startsWith('.') || /\.(map|br|gz)$/.test(name);

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
// The folder's address first: the page is fetched by it.
const files = { './': null };
for (const name of fs.readdirSync(pageDir).sort()) {
  if (needless(name) || !fs.statSync(path.join(pageDir, name)).isFile()) continue;
  files[name] = sha256(fs.readFileSync(path.join(pageDir, name)));
}
if (!files['index.html']) {
  console.error(`${pageDir} holds no index.html`);
  process.exit(1);
}
files['./'] = files['index.html'];

const source = fs.readFileSync(template, 'utf8');
const MARK = /^var FILES = \{\};.*$/m;
if (!MARK.test(source)) {
  console.error(`${template} has no "var FILES = {};" line to fill in`);
  process.exit(1);
}
const listed = JSON.stringify(files, null, 1).replace(/\n\s*/g, ' ');
const version = sha256(listed).slice(0, 16);
const stamped = source.replace(MARK, `var FILES = ${listed};\nvar VERSION = '${version}';`);
const out = path.join(pageDir, WORKER);
fs.writeFileSync(`${out}.tmp`, stamped);
fs.renameSync(`${out}.tmp`, out);
