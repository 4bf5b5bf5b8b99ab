// List export timings in Debian's Chromium: 10,000 / 50,000 / 100,000 synthetic sales written as CSV, XLSX
// and PDF by the page's own writers (workbook and PDF in their worker), printing the build time, the longest
// main-thread task and the page's JS heap peak beside the goals; then the workbook and PDF built in the page's
// own thread, whose heap peak is the build's (a worker's heap is not visible to the page). Not part of CI.
//   node e2e/bench/exports.bench.mjs [--sizes 10000,50000,100000]
import { parseArgs } from 'node:util';
import { budgetRow } from './benchRow.mjs';
import { serveBuiltPage } from './builtPage.mjs';
import { launchBenchChromium } from './chromium.mjs';

const GOALS = { csv: { ms: 1_500 }, xlsx: { ms: 8_000, heapMb: 600 }, pdf: { longestTaskMs: 200 } };

const { values } = parseArgs({ options: { sizes: { type: 'string', default: '10000,50000,100000' } } });
const SIZES = values.sizes.split(',').map(Number);

const { origin, close } = await serveBuiltPage('exports', 'lumaro-export-bench-');
const browser = await launchBenchChromium(['--enable-precise-memory-info', '--js-flags=--expose-gc']);
const verdict = (value, goal) => (goal === undefined ? '' : value <= goal ? ' (goal met)' : ` (goal ${goal} missed)`);
try {
  console.log(`Chromium ${browser.version()}, ${SIZES.join(' / ')} sales`);
  console.log('format  mode    rows     build ms  longest task ms  heap peak MB  heap growth MB');
  for (const [format, modes] of [
    ['csv', ['writer']],
    ['xlsx', ['writer', 'page']],
    ['pdf', ['writer', 'page']],
  ]) {
    for (const mode of modes) {
      for (const size of SIZES) {
        const context = await browser.newContext({ acceptDownloads: true });
        const page = await context.newPage();
        await page.goto(origin);
        await page.waitForFunction(() => 'runExportBench' in window);
        const figures = await page.evaluate(([f, n, m]) => window.runExportBench(f, n, m), [format, size, mode]);
        const goal = GOALS[format];
        const marks =
          size === 100_000
            ? [
                mode === 'writer' ? verdict(figures.ms, goal.ms) : '',
                mode === 'writer' ? verdict(figures.longestTaskMs, goal.longestTaskMs) : '',
                mode === 'page' ? verdict(figures.peakHeapMb, goal.heapMb) : '',
              ]
            : ['', '', ''];
        console.log(
          `${format.padEnd(8)}${mode.padEnd(8)}${String(size).padEnd(9)}${figures.ms.toFixed(0).padStart(8)}${marks[0]}` +
            `${figures.longestTaskMs.toFixed(0).padStart(17)}${marks[1]}${figures.peakHeapMb.toFixed(0).padStart(14)}${marks[2]}` +
            `${figures.heapGrowthMb.toFixed(0).padStart(16)}`,
        );
        if (size === 100_000) {
          const judged = (label, measured, budget, unit) =>
            budget !== undefined && budgetRow(`export ${format} ${mode}, ${size} rows: ${label}`, measured, budget, unit);
          if (mode === 'writer') judged('build', figures.ms, goal.ms, 'ms');
          if (mode === 'writer') judged('longest main-thread task', figures.longestTaskMs, goal.longestTaskMs, 'ms');
          if (mode === 'page') judged('heap peak', figures.peakHeapMb, goal.heapMb, 'MB');
        }
        await context.close();
      }
    }
  }
} finally {
  await browser.close();
  close();
}
