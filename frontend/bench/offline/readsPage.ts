// Runs in the browser under test: writes a large store copy into IndexedDB with the app's own functions and
// times the device's answers (page, search, summary) as the router hands them to a caller.
import { forgetRememberedRecords, OFFLINE_DB_NAME, readOfflineRecord, updateOfflineRecord } from '../../src/lib/offline/database';
import { localResponse } from '../../src/lib/offline/network';
import { freshStoreRecord, storeKey, type StoreRecord } from '../../src/lib/offline/records';
import { localPage } from '../../src/lib/offline/reads/localPage';
import { localSummary } from '../../src/lib/offline/reads/localSummary';
import { storeCopy, type CopySize } from './storeCopy';

const KEY = storeKey('bench-user', 'bench-store');
const NINETY_DAYS = 'start_date=2025-04-02&end_date=2025-06-30';
const CHANGES = 15;

export type Samples = Record<string, number[]>;

async function copy(): Promise<StoreRecord> {
  return (await readOfflineRecord<StoreRecord>(KEY))!;
}

// What a caller of the router gets: the answer made on the device, written out and read back as JSON.
async function answer(value: unknown): Promise<unknown> {
  return localResponse(value).json();
}

// The device reads the bench times; each takes the run number so that a search changes as typing does.
const READS: Record<string, (run: number) => Promise<unknown>> = {
  products_page_40: async (run) => answer(localPage(await copy(), 'products', new URLSearchParams(`offset=${(run % 5) * 40}&limit=40`))),
  sales_page_40_90_days: async (run) =>
    answer(localPage(await copy(), 'transactions', new URLSearchParams(`offset=${(run % 5) * 40}&limit=40&${NINETY_DAYS}`))),
  catalog_search: async (run) =>
    answer(localPage(await copy(), 'products', new URLSearchParams(`offset=0&limit=12&view=catalog&search=produk 0${run % 10}`))),
  sales_search: async (run) =>
    answer(localPage(await copy(), 'transactions', new URLSearchParams(`offset=0&limit=40&search=${700 + (run % 100)}`))),
  summary_90_days: async () => answer(localSummary(await copy(), new URLSearchParams(NINETY_DAYS))),
};

async function timed(runs: number, task: (run: number) => Promise<unknown>): Promise<number[]> {
  const times: number[] = [];
  for (let run = 0; run < runs; run++) {
    const started = performance.now();
    await task(run);
    times.push(performance.now() - started);
  }
  return times;
}

function deleteDatabase(): Promise<void> {
  return new Promise((resolve) => {
    const request = indexedDB.deleteDatabase(OFFLINE_DB_NAME);
    request.onsuccess = request.onerror = request.onblocked = () => resolve();
  });
}

// Builds the copy, stores it and reads it back from IndexedDB; once this returns, only the decoded copy stays.
async function prepare(size: CopySize): Promise<{ samples: Samples; copyBytes: number }> {
  await deleteDatabase();
  forgetRememberedRecords();
  const built = storeCopy(size);
  const copyBytes = new Blob([JSON.stringify(built)]).size;
  const write = await timed(1, () => updateOfflineRecord(KEY, freshStoreRecord, () => built));
  const cold = await timed(3, async () => {
    forgetRememberedRecords();
    await copy();
  });
  return { samples: { write_copy: write, cold_read: cold }, copyBytes };
}

// Each steady read once untimed (to warm the engine and build the record's sorted views), then `runs` timed.
async function reads(runs: number): Promise<Samples> {
  const samples: Samples = {};
  for (const [name, read] of Object.entries(READS)) {
    await read(runs);
    samples[name] = await timed(runs, read);
  }
  return samples;
}

// The first read after a change, which finds a new record and builds its sorted views again.
async function changes(): Promise<Samples> {
  const samples: Samples = {};
  // After a change the router holds a new record: its sorted views are built again by the first read.
  samples.first_page_after_change = await timed(CHANGES, async () => {
    const record = await copy();
    await answer(localPage({ ...record }, 'transactions', new URLSearchParams(`offset=0&limit=40&${NINETY_DAYS}`)));
  });
  // A sale recorded online is refreshed into the copy at the end of its list, out of time order.
  samples.first_page_after_online_sale = [];
  for (let change = 0; change < CHANGES; change++) {
    const record = await copy();
    const [newest, ...older] = record.rows.transactions;
    const refreshed = { ...record, rows: { ...record.rows, transactions: [...older, newest] } };
    const started = performance.now();
    await answer(localPage(refreshed, 'transactions', new URLSearchParams(`offset=0&limit=40&${NINETY_DAYS}`)));
    samples.first_page_after_online_sale.push(performance.now() - started);
  }
  return samples;
}

// The reads again and again, for the memory they keep or need on the way.
async function repeat(rounds: number): Promise<number> {
  const names = Object.keys(READS);
  for (let round = 0; round < rounds; round++) for (const name of names) await READS[name](round);
  return rounds * names.length;
}

async function cleanup(): Promise<void> {
  forgetRememberedRecords();
  await deleteDatabase();
}

(window as unknown as { offlineBench: unknown }).offlineBench = { prepare, reads, repeat, changes, cleanup };
