// The page's icons, drawn from one small maze: icon.svg (favicon) and the
// PNG sizes an installed page needs.
//   node page_icons.mjs OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// # wall, . floor, P the player, D the door.
const MAZE = [
  '############',
  '#P...#.....#',
  '###.##.###.#',
  '#.....#....#',
  '#.###.#.####',
  '#...#...#..#',
  '###.###.#.##',
  '#.....#....#',
  '#.###.####.#',
  '#...#.....##',
  '##.....#..D#',
  '############',
];
const COLOURS = { '#': [0x80, 0x80, 0x80], '.': [0, 0, 0], P: [0xff, 0xff, 0x00], D: [0x00, 0xff, 0x00] };
const CELLS = MAZE.length;

function svg() {
  const rects = [];
  MAZE.forEach((row, y) => [...row].forEach((c, x) => {
    if (c === '.') return;
    const [r, g, b] = COLOURS[c];
    rects.push(`<rect x="${x}" y="${y}" width="1" height="1" fill="rgb(${r},${g},${b})"/>`);
  }));
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${CELLS} ${CELLS}" shape-rendering="crispEdges">` +
         `<rect width="${CELLS}" height="${CELLS}" fill="#000"/>${rects.join('')}</svg>\n`;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// The maze scaled to whole pixels per cell, centred on black.
function png(size) {
  const scale = Math.floor(size / CELLS);
  const margin = Math.floor((size - scale * CELLS) / 2);
  const rows = [];
  for (let y = 0; y < size; ++y) {
    const row = Buffer.alloc(1 + size * 3);  // filter byte 0: none
    for (let x = 0; x < size; ++x) {
      const cy = Math.floor((y - margin) / scale);
      const cx = Math.floor((x - margin) / scale);
      const c = MAZE[cy] && MAZE[cy][cx];
      const rgb = c ? COLOURS[c] : COLOURS['.'];
      row.set(rgb, 1 + x * 3);
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);  // 8-bit RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(Buffer.concat(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const out = process.argv[2];
fs.mkdirSync(out, { recursive: true });
fs.writeFileSync(path.join(out, 'icon.svg'), svg());
for (const size of [192, 512]) fs.writeFileSync(path.join(out, `icon-${size}.png`), png(size));
