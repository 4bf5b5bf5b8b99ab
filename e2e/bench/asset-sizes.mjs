// Brotli sizes of the built web application: the entry module with what the index document
// loads with it, and the whole asset set. Prints the entry's share of its budget.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';

const DIST = fileURLToPath(new URL('../../frontend/dist/', import.meta.url));
const ENTRY_BUDGET_BYTES = 250 * 1024;
const HEAVY_LIBRARIES = [/\bxlsx\b|SheetJS/, /echarts/, /jspdf|jsPDF/, /recharts/];

const brotli = (bytes) => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

const html = readFileSync(join(DIST, 'index.html'), 'utf8');
const loaded = [...html.matchAll(/<(?:script|link)\b[^>]*(?:src|href)="(\/assets\/[^"]+)"/g)].map((match) => match[1]);
const entryBytes = loaded.reduce((sum, path) => sum + brotli(readFileSync(join(DIST, path))), 0);
const entryScripts = loaded.filter((path) => path.endsWith('.js')).map((path) => readFileSync(join(DIST, path), 'utf8'));
const heavy = HEAVY_LIBRARIES.filter((pattern) => entryScripts.some((text) => pattern.test(text)));

let rawTotal = 0;
let brotliTotal = 0;
for (const path of files(DIST)) {
  const bytes = readFileSync(path);
  rawTotal += bytes.length;
  brotliTotal += brotli(bytes);
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
console.log(`entry and its preloads (${loaded.map((path) => relative('/assets', path)).join(', ')}): ${kb(entryBytes)} brotli`);
console.log(`entry / budget ${kb(ENTRY_BUDGET_BYTES)}: ${(entryBytes / ENTRY_BUDGET_BYTES).toFixed(2)}`);
console.log(`heavy libraries in the entry: ${heavy.length ? heavy.map(String).join(', ') : 'none'}`);
console.log(`whole asset set: ${kb(rawTotal)} raw, ${kb(brotliTotal)} brotli (${(brotliTotal / rawTotal).toFixed(2)} of raw)`);
