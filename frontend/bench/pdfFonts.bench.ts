// Time to make a PDF report whose text needs the fallback fonts, beside one the main font draws whole:
// 1,000 products with Latin names, the same with Chinese names (the 4 MB Chinese font embedded), and
// with emoji and signs (the symbol and emoji fonts). Fonts come from the installed packages; the figure
// is the ratio to the Latin report in the same run. Run: npx tsx frontend/bench/pdfFonts.bench.ts
import { jsPDF } from 'jspdf';
import { benchRow } from '../../e2e/bench/benchRow.mjs';
import { PRODUCT_EXPORT } from '../src/features/exports/listColumns';
import { buildPdfReport, tableCodePoints, type PdfTable } from '../src/features/exports/pdfReport';
import { testFontsFor } from '../src/features/exports/testFonts';
import { product } from '../src/features/exports/testRows';

const ROWS = 1_000;
const ROUNDS = 5;
// Goal: a report with Chinese takes at most this many times the Latin one.
const CJK_GOAL = 3;

function table(name: (index: number) => string): PdfTable {
  const rows = Array.from({ length: ROWS }, (_, index) => product({ id: index + 1, name: name(index), description: 'Rp 5.000,50' }));
  return {
    title: PRODUCT_EXPORT.title,
    columns: PRODUCT_EXPORT.pdfColumns,
    rows: rows.map((row) => PRODUCT_EXPORT.pdfColumns.map((column) => column.text(row))),
    exportedAt: '14/12/2026, 10.30.00',
  };
}

const CASES = {
  latin: table((index) => `Kopi Gayo ${index}`),
  chinese: table((index) => `珍珠奶茶 ${index} 茶`),
  symbols: table((index) => `Kopi ☕ ≥ ${index} 😀`),
};

// The median of the rounds, each from the fonts' bytes (already read) to the finished file.
async function median(report: PdfTable): Promise<number> {
  const fonts = testFontsFor(tableCodePoints(report));
  const times: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    const start = performance.now();
    await buildPdfReport(jsPDF, report, fonts);
    times.push(performance.now() - start);
  }
  return times.sort((a, b) => a - b)[Math.floor(ROUNDS / 2)];
}

await median(CASES.latin); // warm-up
const latin = await median(CASES.latin);
for (const [name, report] of Object.entries(CASES)) {
  if (name === 'latin') continue;
  const measured = await median(report);
  const ratio = measured / latin;
  benchRow({
    figure: `PDF of ${ROWS} products, ${name} names`,
    value: `${measured.toFixed(0)} ms`,
    reference: `${latin.toFixed(0)} ms with the main font alone`,
    ratio,
    goal: `≤ ${CJK_GOAL}x`,
    met: ratio <= CJK_GOAL,
    n: ROUNDS,
  });
}
