// Brotli sizes of the built web application: the entry module with what the index document
// loads with it, and the whole asset set. Prints the entry's share of its budget, and which chunks
// hold the chart library (only the summary dashboard's may, or chunks that only it loads).
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { basename, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';
import { benchRow, budgetRow } from './benchRow.mjs';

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

// ECharts leaves this attribute name in its code; a chunk that holds the library holds the name.
const ECHARTS_MARK = '_echarts_instance_';
const DASHBOARD_CHUNK = /^RingkasanPage-[\w-]+\.js$/;
const scripts = files(join(DIST, 'assets'))
  .filter((path) => path.endsWith('.js'))
  .map((path) => ({ name: basename(path), text: readFileSync(path, 'utf8') }));
const staticImporters = (name) =>
  scripts.filter(
    (chunk) => chunk.name !== name && new RegExp(`(?:from|import)\\s*["']\\./${name.replace(/[.$]/g, '\\$&')}["']`).test(chunk.text),
  );
// A chunk is the dashboard's when it is the page's own or only dashboard chunks import it statically.
const dashboardOnly = (name, seen = new Set()) => {
  if (DASHBOARD_CHUNK.test(name)) return true;
  if (seen.has(name)) return true;
  seen.add(name);
  const importers = staticImporters(name);
  return importers.length > 0 && importers.every((chunk) => dashboardOnly(chunk.name, seen));
};
const chartChunks = scripts.filter((chunk) => chunk.text.includes(ECHARTS_MARK)).map((chunk) => chunk.name);
const chartsContained = chartChunks.length > 0 && chartChunks.every((name) => dashboardOnly(name));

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
console.log(`ECharts in: ${chartChunks.join(', ') || 'no chunk'}; only the summary dashboard loads it: ${chartsContained ? 'yes' : 'NO'}`);
console.log(`whole asset set: ${kb(rawTotal)} raw, ${kb(brotliTotal)} brotli (${(brotliTotal / rawTotal).toFixed(2)} of raw)`);
budgetRow('entry and its preloads, brotli', entryBytes / 1024, ENTRY_BUDGET_BYTES / 1024, 'KB');
benchRow({
  figure: 'chart library only in the dashboard',
  value: chartsContained ? 'yes' : 'no',
  reference: '',
  ratio: null,
  goal: 'yes',
  met: chartsContained,
});
