// Device writes on a large offline copy (10,000 products, 100,000 sales), offline: a checkout of a 5-line cart
// and a product edit, from the apiFetch call to the resolved answer, median and p95, in WebKitGTK (the desktop
// edition's engine) and, as the reference of the same run, in Chromium. Beside them, one store update taken
// apart: reading and decoding the record, the change, encoding and writing it. A change has to write the
// whole record once, so that write, measured in the same run, is the floor a device write is judged against.
// Run from the repository root: scripts/bench-offline-writes.sh
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ENGINES, measureInEngines } from './offline/benchPage';
import type { EngineSession } from './offline/engines';
import type { Samples } from './offline/writesPage';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const PAGE_GLOBAL = 'offlineWritesBench';
const SIZE = { products: 10_000, sales: 100_000, expenses: 1_000 };
const RUNS = 10;
const PART_RUNS = 5;
// A device write may cost the one whole-record write it needs and a little more for its checks and queue.
const FLOOR_GOAL = 1.25;
// The stress size's checkout target of the offline design notes, on a copy twice as large here.
const CHECKOUT_BUDGET_MS = 1_500;
const MB = 1024 * 1024;

const JUDGED: [string, string][] = [
  ['checkout_5_lines', 'checkout of a 5-line cart'],
  ['product_edit', 'product edit'],
];
const PARTS: [string, string][] = [
  ['read_record', 'read the record'],
  ['decode_record', 'decode it'],
  ['change', 'the change (a 5-line sale)'],
  ['encode_record', 'encode the record (the put call)'],
  ['store_record', 'store it until the commit'],
  ['write_record', 'encode and store: the write'],
  ['clone_in_page', 'structuredClone of the record'],
];

interface EngineResult {
  samples: Samples;
  copyBytes: number;
}

async function measure(session: EngineSession): Promise<EngineResult> {
  try {
    const { copyBytes } = await session.run<{ copyBytes: number }>('prepare', SIZE);
    const written = await session.run<Samples>('writes', RUNS);
    const parts = await session.run<Samples>('parts', PART_RUNS);
    await session.run('cleanup', null);
    return { samples: { ...written, ...parts }, copyBytes };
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

function row(figure: string, value: string, reference: string, ratio: number, goal: string, met: boolean) {
  const line = { figure, value, reference, ratio: Number(ratio.toFixed(3)), goal, met };
  console.log(`bench-row ${JSON.stringify(line)}`);
}

async function main(): Promise<number> {
  const loadBefore = load();
  const results = await measureInEngines({ entry: path.join(HERE, 'offline/writesPage.ts'), global: PAGE_GLOBAL, desktop: true }, measure);

  const measured = ENGINES.filter(([key]) => !(results[key] instanceof Error));
  const copyBytes = measured.length ? (results[measured[0][0]] as EngineResult).copyBytes : 0;
  console.log(
    `Offline copy: ${SIZE.products} products (a tenth with variations), ${SIZE.sales} sales over a year (1 to 3 lines), ` +
      `${SIZE.expenses} expenses; ${mb(copyBytes)} as JSON. Working offline: each change is made on the device and queued. ` +
      `${RUNS} timed runs per write after one untimed; ${PART_RUNS} runs of the parts.`,
  );
  console.log(`Machine: ${os.cpus().length} cores, load average ${loadBefore} at the start, ${load()} at the end.`);
  for (const [key, name] of ENGINES)
    if (results[key] instanceof Error) console.log(`${name}: not measured: ${(results[key] as Error).message}`);
  const header = ['measure'.padEnd(36), ...measured.map(([, name]) => `${name} p50 / p95`.padStart(26))];
  console.log(header.join(''));
  const cells = (key: string) =>
    measured.map(([engine]) => {
      const values = (results[engine] as EngineResult).samples[key];
      return `${ms(median(values))} / ${ms(p95(values))}`.padStart(26);
    });
  for (const [key, label] of JUDGED) console.log([label.padEnd(36), ...cells(key)].join(''));
  console.log('One store update taken apart:');
  for (const [key, label] of PARTS) console.log([`  ${label}`.padEnd(36), ...cells(key)].join(''));

  for (const [key, name] of ENGINES) {
    const result = results[key];
    for (const [write, label] of JUDGED) {
      const floorFigure = `Offline device write in ${name}: ${label}, median against one whole-record write`;
      const budgetFigure = `Offline device write in ${name}: ${label}, p95`;
      if (result instanceof Error) {
        row(floorFigure, `not measured: ${result.message}`, 'whole-record write of the same run', 0, `≤ ${FLOOR_GOAL}x`, false);
        row(budgetFigure, `not measured: ${result.message}`, `${CHECKOUT_BUDGET_MS} ms budget`, 0, '≤ 1.0x', false);
        continue;
      }
      const value = median(result.samples[write]);
      const floor = median(result.samples.write_record);
      row(floorFigure, ms(value), `${ms(floor)} whole-record write`, value / floor, `≤ ${FLOOR_GOAL}x`, value / floor <= FLOOR_GOAL);
      const slowest = p95(result.samples[write]);
      row(
        budgetFigure,
        ms(slowest),
        `${CHECKOUT_BUDGET_MS} ms budget`,
        slowest / CHECKOUT_BUDGET_MS,
        '≤ 1.0x',
        slowest <= CHECKOUT_BUDGET_MS,
      );
    }
  }
  return measured.length === ENGINES.length ? 0 : 1;
}

process.exitCode = await main();
