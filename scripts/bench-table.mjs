// Reads "<benchmark>\t<row JSON>" lines on standard input and prints them as one aligned table. A row may
// carry its number of samples (n), the load average it ran under (load), and "met": "noise" for a figure
// whose distance from its goal is within its own run-to-run spread: neither met nor missed.
import { createInterface } from 'node:readline';

const COLUMNS = ['benchmark', 'figure', 'value', 'reference', 'ratio', 'n', 'load', 'goal', 'met'];
const verdict = (met) => (met === true ? 'yes' : met === false ? 'NO' : met === 'noise' ? 'within noise' : '–');

const rows = [];
for await (const line of createInterface({ input: process.stdin })) {
  const tab = line.indexOf('\t');
  try {
    const row = JSON.parse(line.slice(tab + 1));
    rows.push([
      line.slice(0, tab),
      row.figure,
      row.value,
      row.reference || '–',
      typeof row.ratio === 'number' ? `${row.ratio.toFixed(2)}x` : '–',
      row.n ?? '–',
      row.load ?? '–',
      row.goal || '–',
      verdict(row.met),
    ]);
  } catch {
    rows.push([line.slice(0, tab), 'unreadable row', line.slice(tab + 1), '–', '–', '–', '–', '–', 'NO']);
  }
}

const widths = COLUMNS.map((title, column) => Math.max(title.length, ...rows.map((row) => String(row[column]).length)));
const print = (cells) => console.log(cells.map((cell, column) => String(cell).padEnd(widths[column])).join('  ').trimEnd());
print(COLUMNS);
print(widths.map((width) => '-'.repeat(width)));
rows.forEach(print);
const met = COLUMNS.indexOf('met');
const judged = rows.filter((row) => row[met] !== '–');
const noise = judged.filter((row) => row[met] === 'within noise').length;
console.log(
  `\n${judged.filter((row) => row[met] === 'yes').length} of ${judged.length} goals met` + (noise ? `, ${noise} within run-to-run noise` : ''),
);
