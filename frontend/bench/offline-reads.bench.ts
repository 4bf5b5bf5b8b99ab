// Device reads of a large offline copy (10,000 products, 100,000 sales): pages of 40 rows, searches and the
// 90-day summary, median and p95, in WebKitGTK (the desktop edition's engine: MiniBrowser through
// WebKitWebDriver under Xvfb) and, as the reference of the same run, in Chromium; plus the JS heap that
// repeated reads keep (Chromium; a WebKitGTK page cannot read its heap, so its process's resident set is
// shown). Budgets: a page ≤ 50 ms, the 90-day summary ≤ 200 ms, and reads that keep nothing of their own.
// Run from the repository root: scripts/bench-offline.sh
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ENGINES, measureInEngines } from './offline/benchPage';
import type { EngineSession, Memory } from './offline/engines';
import type { Samples } from './offline/readsPage';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const PAGE_GLOBAL = 'offlineBench';
const SIZE = { products: 10_000, sales: 100_000, expenses: 1_000 };
const RUNS = 30;
const REPEAT_ROUNDS = 100;
const SETTLE_MS = 2_000;
const PAGE_BUDGET_MS = 50;
const SUMMARY_BUDGET_MS = 200;
// What repeated reads may add to the heap that holds the copy: their sorted views and search texts are
// built before, so nothing should stay; a read that kept a clone would add a whole copy.
const KEPT_BUDGET_SHARE = 0.05;
const NO_HEAP_TEXT = 'a WebKitGTK page can neither read its JS heap nor ask for a collection';
const MB = 1024 * 1024;

const JUDGED: [string, string, number][] = [
  ['products_page_40', 'products page of 40 rows', PAGE_BUDGET_MS],
  ['sales_page_40_90_days', 'sales page of 40 rows in 90 days', PAGE_BUDGET_MS],
  ['catalog_search', 'catalogue search (12 rows)', PAGE_BUDGET_MS],
  ['sales_search', 'sales search by number (40 rows)', PAGE_BUDGET_MS],
  ['summary_90_days', 'summary of 90 days', SUMMARY_BUDGET_MS],
  // The page a sales list shows after every checkout: the new record's sorted views are built first.
  ['first_page_after_change', 'first sales page after a change', PAGE_BUDGET_MS],
  ['first_page_after_online_sale', 'first sales page after an online sale', PAGE_BUDGET_MS],
];
const SHOWN: [string, string][] = [
  ['write_copy', 'copy written to IndexedDB'],
  ['cold_read', 'copy read from IndexedDB'],
];

interface EngineResult {
  samples: Samples;
  copyBytes: number;
  before: Memory;
  after: Memory;
  reads: number;
}

async function measure(session: EngineSession): Promise<EngineResult> {
  try {
    const prepared = await session.run<{ samples: Samples; copyBytes: number }>('prepare', SIZE);
    const readSamples = await session.run<Samples>('reads', RUNS);
    // Left idle a moment, the engine collects what the setup left behind before the memory is read.
    await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
    const before = await session.memory();
    const reads = await session.run<number>('repeat', REPEAT_ROUNDS);
    const after = await session.memory();
    const changeSamples = await session.run<Samples>('changes', null);
    await session.run('cleanup', null);
    return { samples: { ...prepared.samples, ...readSamples, ...changeSamples }, copyBytes: prepared.copyBytes, before, after, reads };
  } finally {
    await session.stop();
  }
}

const sorted = (values: number[]) => [...values].sort((a, b) => a - b);
const median = (values: number[]) => sorted(values)[Math.floor(values.length / 2)];
const p95 = (values: number[]) => sorted(values)[Math.max(0, Math.ceil(values.length * 0.95) - 1)];
const ms = (value: number) => `${value.toFixed(1)} ms`;
const mb = (bytes: number) => `${(bytes / MB).toFixed(1)} MB`;
const load = () =>
  os
    .loadavg()
    .map((value) => value.toFixed(2))
    .join(' ');

function row(figure: string, value: string, reference: string, ratio: number, met: boolean) {
  const line = { figure, value, reference, ratio: Number(ratio.toFixed(3)), goal: '≤ 1.0x', met };
  console.log(`bench-row ${JSON.stringify(line)}`);
}

async function main(): Promise<number> {
  const loadBefore = load();
  const results = await measureInEngines({ entry: path.join(HERE, 'offline/readsPage.ts'), global: PAGE_GLOBAL, desktop: false }, measure);

  const measured = ENGINES.filter(([key]) => !(results[key] instanceof Error));
  const copyBytes = measured.length ? (results[measured[0][0]] as EngineResult).copyBytes : 0;
  console.log(
    `Offline copy: ${SIZE.products} products (a tenth with variations), ${SIZE.sales} sales over a year (1 to 3 lines), ` +
      `${SIZE.expenses} expenses; ${mb(copyBytes)} as JSON. ${RUNS} timed runs per read, after one untimed.`,
  );
  console.log(`Machine: ${os.cpus().length} cores, load average ${loadBefore} at the start, ${load()} at the end.`);
  console.log("WebKitGTK's page clock counts whole milliseconds; a read under one shows as 0 or 1 ms.");
  for (const [key, name] of ENGINES)
    if (results[key] instanceof Error) console.log(`${name}: not measured: ${(results[key] as Error).message}`);
  const header = ['read'.padEnd(36), ...measured.map(([, name]) => `${name} p50 / p95`.padStart(26)), 'budget'.padStart(9)];
  console.log(header.join(''));
  const cells = (key: string) =>
    measured.map(([engine]) => {
      const values = (results[engine] as EngineResult).samples[key];
      return `${ms(median(values))} / ${ms(p95(values))}`.padStart(26);
    });
  for (const [key, label, budget] of JUDGED) console.log([label.padEnd(36), ...cells(key), `${budget} ms`.padStart(9)].join(''));
  for (const [key, label] of SHOWN) console.log([label.padEnd(36), ...cells(key)].join(''));
  for (const [key, name] of measured) {
    const { before, after, reads } = results[key] as EngineResult;
    const figures = [
      before.heap === null ? null : `JS heap ${mb(before.heap)} with the copy, ${mb(after.heap!)} after ${reads} more reads`,
      before.resident === null
        ? null
        : `process resident set ${mb(before.resident)} with the copy, ${mb(after.resident!)} after ${reads} more reads`,
    ];
    console.log(`${name}: ${figures.filter(Boolean).join('; ')}`);
  }
  console.log(`${NO_HEAP_TEXT}; its resident set also holds what no collection has freed yet.`);

  for (const [key, name] of ENGINES) {
    const result = results[key];
    for (const [read, label, budget] of JUDGED) {
      for (const [stat, pick] of [
        ['median', median],
        ['p95', p95],
      ] as const) {
        const figure = `Offline device read in ${name}: ${label}, ${stat}`;
        if (result instanceof Error) row(figure, `not measured: ${result.message}`, `${budget} ms budget`, 0, false);
        else {
          const value = pick(result.samples[read]);
          row(figure, ms(value), `${budget} ms budget`, value / budget, value <= budget);
        }
      }
    }
    const figure = `Offline device reads in ${name}: JS heap kept after repeated reads`;
    const shareText = `${KEPT_BUDGET_SHARE * 100}% of the heap holding the copy`;
    if (result instanceof Error) row(figure, `not measured: ${result.message}`, `${shareText} budget`, 0, false);
    else if (result.before.heap === null) row(figure, `not measured: ${NO_HEAP_TEXT}`, `${shareText} budget`, 0, false);
    else {
      const budget = result.before.heap * KEPT_BUDGET_SHARE;
      const kept = Math.max(0, result.after.heap! - result.before.heap);
      row(figure, `${mb(kept)} after ${result.reads} reads`, `${mb(budget)} budget (${shareText})`, kept / budget, kept <= budget);
    }
  }
  return measured.length === ENGINES.length ? 0 : 1;
}

process.exitCode = await main();
