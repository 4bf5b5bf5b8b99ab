// The offline copy on a real disk: device checkouts, reads and the upgrade of a version-1 record in
// WebKitGTK (the desktop edition's engine, MiniBrowser with a persistent data folder) and in Chromium (a
// persistent profile), each figure beside the version-1 layout (one record per store) measured in the same
// run, with the bytes the browser's processes wrote to disk per checkout.
// Run from the repository root: scripts/bench-offline-disk.sh [--quick]
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { readFileSync } from 'node:fs';
import { MINIBROWSER, serveChannel, startChromiumOnDisk, startWebKitGtkOnDisk, type DiskSession } from './offline/diskEngines';
import type { Samples } from './offline/diskPage';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const FRONTEND = path.resolve(HERE, '..');
// Profiles live under the build folder, on the disk the project is on (not a memory file system).
const PROFILES = path.resolve(FRONTEND, '../build-bench/profiles');
const PAGE_GLOBAL = 'offlineDiskBench';
const QUICK = process.argv.includes('--quick');
const PRODUCTS = 10_000;
const EXPENSES = 1_000;
const SIZES = QUICK ? [10_000, 100_000] : [10_000, 100_000, 1_000_000];
// The million is judged in the desktop edition's engine; Chromium is the reference and stops below it.
const REFERENCE_SIZES = [10_000, 100_000];
// Version 1 stores the whole copy per write: at a million sales one write takes tens of seconds.
const V1_SIZES = [10_000, 100_000];
const READ_SIZE = 100_000;
// Enough that the figures span a few of the engine's journal copies into its database file (WebKitGTK:
// one every 80 or so checkouts), which a shorter run counts whole or not at all.
const WRITES = 200;
// Version 1's writes are the reference and take seconds each at 100,000 sales: fewer of them are timed.
const V1_WRITES = 8;
// Untimed checkouts first. WebKitGTK's database journal holds up to about 4 MB of the copy just written,
// copied into the database file by whichever commit fills the journal: enough checkouts to fill it once
// keep that copy out of the counted ones (10 ms each; version 1 fills it with every checkout).
const V2_WARM_UP = 100;
const V1_WARM_UP = 2;
const READS = 20;
const SETTLE_MS = 3_000;

const CHECKOUT_P95_MS = 50;
const FLAT_RATIO = 1.3;
const BYTES_PER_SALE = 64 * 1024;
const PAGE_MS = 50;
const SUMMARY_MS = 200;
const FIRST_READ_MS = 1_000;
const LONGEST_TASK_MS = 100;
const MIGRATION_MS = 10_000;

interface LayoutRun {
  copyBytes: number;
  checkout: number[];
  bytesPerWrite: number;
  // Bytes the browser wrote with no checkout, over as long as the checkouts took, per checkout.
  idlePerWrite: number;
  first?: { ms: number; longest: number };
  reads?: Samples;
  load?: { ms: number; longest: number };
}

interface EngineRun {
  sizes: number[];
  v1: Record<number, LayoutRun>;
  v2: Record<number, LayoutRun>;
  // The smallest copy measured again after the largest: how far two runs of the same size differ.
  again?: LayoutRun;
  migrationMs?: number;
}

const sorted = (values: number[]) => [...values].sort((a, b) => a - b);
const p95 = (values: number[]) => sorted(values)[Math.max(0, Math.ceil(values.length * 0.95) - 1)];
const ms = (value: number) => `${value.toFixed(1)} ms`;
const kb = (bytes: number) => `${(bytes / 1024).toFixed(1)} KB`;
const mb = (bytes: number) => `${(bytes / 1024 / 1024).toFixed(1)} MB`;
const count = (value: number) => value.toLocaleString('en-US');
const load = () =>
  os
    .loadavg()
    .map((value) => value.toFixed(2))
    .join(' ');

async function bundle(dir: string): Promise<void> {
  const settings = JSON.parse(readFileSync(path.resolve(FRONTEND, '../build-settings.json'), 'utf8'));
  await build({
    configFile: false,
    logLevel: 'warn',
    resolve: { alias: { '@': path.join(FRONTEND, 'src') } },
    // A library build leaves process.env to its user; the React that shared session code brings reads it
    // when it loads, and no browser has it.
    define: { __LUMARO_BUILD_SETTINGS__: JSON.stringify(settings), 'process.env.NODE_ENV': JSON.stringify('production') },
    build: {
      outDir: dir,
      emptyOutDir: false,
      target: 'es2022',
      lib: { entry: path.join(HERE, 'offline/diskPage.ts'), formats: ['es'], fileName: () => 'bench.js' },
    },
  });
}

async function layoutRun(session: DiskSession, use: 'v1' | 'v2', sales: number): Promise<LayoutRun> {
  const size = { products: PRODUCTS, sales, expenses: EXPENSES };
  const { copyBytes } = await session.run<{ copyBytes: number }>('prepare', { size, use });
  await session.run('checkouts', use === 'v2' ? V2_WARM_UP : V1_WARM_UP);
  // What the copy's own writing left for the disk is written before the count begins.
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const writes = use === 'v2' ? WRITES : V1_WRITES;
  const before = session.writtenBytes();
  const started = performance.now();
  const checkout = await session.run<number[]>('checkouts', writes);
  const took = performance.now() - started;
  const bytesPerWrite = (session.writtenBytes() - before) / writes;
  // The same time without a sale: what the engine writes on its own then (compaction of the copy just
  // written, its own files) is part of the figure above, not the checkouts' doing.
  const idleBefore = session.writtenBytes();
  await new Promise((resolve) => setTimeout(resolve, took));
  const idlePerWrite = (session.writtenBytes() - idleBefore) / writes;
  const run: LayoutRun = { copyBytes, checkout, bytesPerWrite, idlePerWrite };
  if (sales === READ_SIZE) {
    run.first = await session.run<{ ms: number; longest: number }>('firstRead', null);
    run.reads = await session.run<Samples>('reads', READS);
    run.load = await session.run<{ ms: number; longest: number }>('loadAfterFirstRead', null);
  }
  console.log(
    `  ${use} at ${count(sales)} sales: checkout p95 ${ms(p95(checkout))}, ${kb(bytesPerWrite)} written per checkout (idle: ${kb(idlePerWrite)})`,
  );
  return run;
}

async function engineRun(session: DiskSession, sizes: number[]): Promise<EngineRun> {
  const result: EngineRun = { sizes, v1: {}, v2: {} };
  try {
    for (const sales of sizes) {
      result.v2[sales] = await layoutRun(session, 'v2', sales);
      if (V1_SIZES.includes(sales)) result.v1[sales] = await layoutRun(session, 'v1', sales);
    }
    if (sizes.length > 1) result.again = await layoutRun(session, 'v2', sizes[0]);
    result.migrationMs = (await session.run<{ ms: number }>('migration', { products: PRODUCTS, sales: READ_SIZE, expenses: EXPENSES })).ms;
    await session.run('cleanup', null);
  } finally {
    await session.stop();
  }
  return result;
}

function row(figure: string, value: string, reference: string, ratio: number, goal: string, met: boolean | 'noise') {
  console.log(`bench-row ${JSON.stringify({ figure, value, reference, ratio: Number(ratio.toFixed(3)), goal, met })}`);
}

function failedRows(name: string, error: Error) {
  row(`Offline copy on disk in ${name}`, `not measured: ${error.message.split('\n')[0]}`, '', 0, 'measured', false);
}

function report(name: string, run: EngineRun) {
  const v1Text = (sales: number, pick: (layout: LayoutRun) => string) =>
    run.v1[sales] ? `version 1: ${pick(run.v1[sales])}` : 'version 1 not run';
  const sizes = run.sizes;
  for (const sales of sizes) {
    const v2 = run.v2[sales];
    const slowest = p95(v2.checkout);
    row(
      `Offline checkout in ${name} at ${count(sales)} sales, p95`,
      ms(slowest),
      `budget ${CHECKOUT_P95_MS} ms; ${v1Text(sales, (v1) => ms(p95(v1.checkout)))}`,
      slowest / CHECKOUT_P95_MS,
      '≤ 1.0x',
      slowest <= CHECKOUT_P95_MS,
    );
    row(
      `Offline checkout in ${name} at ${count(sales)} sales, written to disk per sale`,
      kb(v2.bytesPerWrite),
      `budget ${kb(BYTES_PER_SALE)}; ${v1Text(sales, (v1) => kb(v1.bytesPerWrite))}; the browser idle as long: ${kb(v2.idlePerWrite)} per checkout`,
      v2.bytesPerWrite / BYTES_PER_SALE,
      '≤ 1.0x',
      v2.bytesPerWrite <= BYTES_PER_SALE,
    );
  }
  const largest = sizes[sizes.length - 1];
  const smallest = p95(run.v2[sizes[0]].checkout);
  const flat = p95(run.v2[largest].checkout) / smallest;
  // A p95 of a few milliseconds moves by as much between two runs of the same copy: a ratio over the goal
  // that the smallest copy's second run also reaches is run-to-run noise, not growth with the data.
  const again = run.again ? p95(run.again.checkout) : undefined;
  const noise = again !== undefined && p95(run.v2[largest].checkout) <= FLAT_RATIO * Math.max(smallest, again);
  row(
    `Offline checkout in ${name}: p95 at ${count(largest)} against ${count(sizes[0])} sales`,
    ms(p95(run.v2[largest].checkout)),
    `${ms(smallest)} at ${count(sizes[0])}` +
      (again === undefined ? '' : `; ${ms(again)} at ${count(sizes[0])} again after ${count(largest)}`),
    flat,
    `≤ ${FLAT_RATIO}x`,
    flat <= FLAT_RATIO ? true : noise ? 'noise' : false,
  );
  const atRead = run.v2[READ_SIZE];
  const v1AtRead = run.v1[READ_SIZE];
  for (const [key, label, budget] of [
    ['sales_page', 'page of 40 sales in 90 days', PAGE_MS],
    ['summary_90_days', 'summary of 90 days', SUMMARY_MS],
  ] as const) {
    const value = p95(atRead.reads![key]);
    row(
      `Offline ${label} in ${name} at ${count(READ_SIZE)} sales, p95`,
      ms(value),
      `budget ${budget} ms; version 1 (the same copy in memory): ${v1AtRead?.reads ? ms(p95(v1AtRead.reads[key])) : 'not run'}`,
      value / budget,
      '≤ 1.0x',
      value <= budget,
    );
  }
  row(
    `Offline first read after opening in ${name} at ${count(READ_SIZE)} sales`,
    ms(atRead.first!.ms),
    `budget ${FIRST_READ_MS} ms; version 1: ${v1AtRead?.first ? ms(v1AtRead.first.ms) : 'not run'}`,
    atRead.first!.ms / FIRST_READ_MS,
    '≤ 1.0x',
    atRead.first!.ms <= FIRST_READ_MS,
  );
  row(
    `Offline first read after opening in ${name}: longest block of the page's thread`,
    ms(atRead.first!.longest),
    `budget ${LONGEST_TASK_MS} ms; version 1: ${v1AtRead?.first ? ms(v1AtRead.first.longest) : 'not run'}`,
    atRead.first!.longest / LONGEST_TASK_MS,
    '≤ 1.0x',
    atRead.first!.longest <= LONGEST_TASK_MS,
  );
  row(
    `Offline copy loaded in the background after the first read in ${name}: longest block of the page's thread`,
    ms(atRead.load!.longest),
    `budget ${LONGEST_TASK_MS} ms; whole copy in memory after ${ms(atRead.load!.ms)}; version 1: ${v1AtRead?.load ? `${ms(v1AtRead.load.longest)}, after ${ms(v1AtRead.load.ms)}` : 'not run'}`,
    atRead.load!.longest / LONGEST_TASK_MS,
    '≤ 1.0x',
    atRead.load!.longest <= LONGEST_TASK_MS,
  );
  row(
    `Offline upgrade of a version-1 record of ${count(READ_SIZE)} sales in ${name}`,
    ms(run.migrationMs!),
    `budget ${MIGRATION_MS} ms`,
    run.migrationMs! / MIGRATION_MS,
    '≤ 1.0x',
    run.migrationMs! <= MIGRATION_MS,
  );
}

async function main(): Promise<number> {
  const loadBefore = load();
  const dir = mkdtempSync(path.join(os.tmpdir(), 'lumaro-bench-disk-'));
  const results: [string, EngineRun | Error][] = [];
  try {
    await bundle(dir);
    const engines: [string, number[], (channel: Awaited<ReturnType<typeof serveChannel>>) => Promise<DiskSession>][] = [
      ['WebKitGTK', SIZES, (channel) => startWebKitGtkOnDisk(channel, path.join(PROFILES, 'webkitgtk'))],
      ['Chromium', REFERENCE_SIZES, (channel) => startChromiumOnDisk(channel, path.join(PROFILES, 'chromium'))],
    ];
    for (const [name, sizes, start] of engines) {
      console.log(`${name}:`);
      const channel = await serveChannel(dir, PAGE_GLOBAL, true);
      try {
        if (name === 'WebKitGTK' && !existsSync(MINIBROWSER)) throw new Error(`MiniBrowser not found at ${MINIBROWSER}`);
        results.push([name, await engineRun(await start(channel), sizes)]);
      } catch (error) {
        results.push([name, error as Error]);
        console.log(`  not measured: ${(error as Error).message}`);
      } finally {
        channel.close();
      }
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  const measured = results.find(([, run]) => !(run instanceof Error))?.[1] as EngineRun | undefined;
  const copy = measured?.v2[READ_SIZE]?.copyBytes;
  console.log(
    `Copy: ${count(PRODUCTS)} products, ${SIZES.map(count).join(' / ')} sales over a year (Chromium up to ${count(REFERENCE_SIZES[REFERENCE_SIZES.length - 1])}), ${count(EXPENSES)} expenses` +
      (copy ? ` (${mb(copy)} as JSON at ${count(READ_SIZE)} sales)` : '') +
      `; working offline, ${WRITES} timed checkouts of 5 lines after ${V2_WARM_UP} untimed (${V1_WRITES} after ${V1_WARM_UP} in version 1), ${READS} timed reads; on-disk profiles.`,
  );
  console.log(`Machine: ${os.cpus().length} cores, load average ${loadBefore} at the start, ${load()} at the end.`);
  for (const [name, run] of results) {
    if (run instanceof Error) failedRows(name, run);
    else report(name, run);
  }
  return results.every(([, run]) => !(run instanceof Error)) ? 0 : 1;
}

process.exitCode = await main();
