// Store chat timings in Debian's Chromium: the longest main-thread task while a 5 MB spreadsheet attachment
// is read (in its worker as the page does, beside the same reading in the page's own thread), and the cost
// of one streamed delta through the bounded reader with its masking. Not part of CI.
//   node e2e/bench/storeChat.bench.mjs
import * as XLSX from '@e965/xlsx';
import { benchRow, budgetRow } from './benchRow.mjs';
import { serveBuiltPage } from './builtPage.mjs';
import { launchBenchChromium } from './chromium.mjs';

const LONGEST_TASK_BUDGET_MS = 50;
const DELTA_BUDGET_MS = 2;
const DELTAS = 5_000;

// 200 rows of 30 columns of random text: near 5 MB, within the archive's bounds, all of it parsed.
function sheetOfFiveMegabytes() {
  const random = () => Math.random().toString(36).slice(2);
  const cell = () => Array.from({ length: 100 }, random).join('').slice(0, 830);
  const rows = Array.from({ length: 200 }, () => Array.from({ length: 30 }, cell));
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), 'Data');
  return Buffer.from(XLSX.write(book, { type: 'buffer', bookType: 'xlsx' }));
}

const sheet = sheetOfFiveMegabytes();
const { origin, close } = await serveBuiltPage('store-chat', 'lumaro-store-chat-bench-', { '/sheet.xlsx': sheet });
const browser = await launchBenchChromium();
try {
  const page = await browser.newPage();
  await page.goto(origin);
  await page.waitForFunction(() => 'readSheet' in window);
  console.log(`Chromium ${browser.version()}, a spreadsheet of ${(sheet.length / 1_048_576).toFixed(2)} MB`);
  const inWorker = await page.evaluate(() => window.readSheet('worker'));
  // Again, once the worker's code is in the cache: what is left is the reading itself.
  const warm = await page.evaluate(() => window.readSheet('worker'));
  console.log(`read in its worker again: ${warm.ms.toFixed(0)} ms, longest main-thread task ${warm.longestTaskMs.toFixed(0)} ms`);
  const inPage = await page.evaluate(() => window.readSheet('page'));
  console.log(`read in its worker: ${inWorker.ms.toFixed(0)} ms, longest main-thread task ${inWorker.longestTaskMs.toFixed(0)} ms`);
  console.log(`read in the page:   ${inPage.ms.toFixed(0)} ms, longest main-thread task ${inPage.longestTaskMs.toFixed(0)} ms`);
  budgetRow('store chat: longest main-thread task while a 5 MB spreadsheet is read', inWorker.longestTaskMs, LONGEST_TASK_BUDGET_MS);
  benchRow({
    figure: 'store chat: longest task with the worker / without it',
    value: `${inWorker.longestTaskMs.toFixed(0)} ms`,
    reference: `${inPage.longestTaskMs.toFixed(0)} ms in the page`,
    ratio: inPage.longestTaskMs > 0 ? inWorker.longestTaskMs / inPage.longestTaskMs : null,
    goal: '< 1.0x',
    met: inWorker.longestTaskMs < inPage.longestTaskMs,
  });
  const stream = await page.evaluate((count) => window.streamDeltas(count), DELTAS);
  console.log(`${DELTAS} deltas: ${stream.msPerDelta.toFixed(3)} ms a delta`);
  budgetRow('store chat: one streamed delta read, parsed and masked', stream.msPerDelta, DELTA_BUDGET_MS);
} finally {
  await browser.close();
  close();
}
