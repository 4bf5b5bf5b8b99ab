// Runs in the browser under test, over an on-disk profile: a large store copy kept in the offline database's
// version-2 layout (the app's own functions) or, as the reference of the same run, in version 1's one
// record per store. Times device checkouts, the first read after opening (with the longest gap between the
// page's tasks meanwhile), the rest of the copy loaded in the background after it, a page of sales, the
// 90-day summary, and the upgrade of a version-1 record.
import { apiFetch, apiUrl } from '../../src/lib/api/api';
import { closeOfflineAccount, openOfflineAccount, setActiveStore, setForceOffline } from '../../src/lib/offline/account';
import {
  forgetRememberedRecords,
  OFFLINE_DB_NAME,
  OFFLINE_DB_VERSION,
  readOfflineRecord,
  startRowDownload,
  updateOfflineRecord,
} from '../../src/lib/offline/database';
import { installOfflineStore } from '../../src/lib/offline/install';
import { freshStoreRecord, OFFLINE_RESOURCES, storeKey, type StoreRecord } from '../../src/lib/offline/records';
import { localPage } from '../../src/lib/offline/reads/localPage';
import { localSummary } from '../../src/lib/offline/reads/localSummary';
import { upgradeOfflineDatabase } from '../../src/lib/offline/storage/schema';
import { applyLocalMutation } from '../../src/lib/offline/writes/mutation';
import { loadProtectedEntries, type CredentialBackend } from '../../src/lib/session/protectedStorage';
import { saveAccount } from '../../src/lib/session/savedAccounts';
import { storeCopy, type CopySize } from './storeCopy';

const USER = { id: 'bench-user', email: 'kasir@toko.test', name: 'Kasir' };
const STORE = 'bench-store';
const KEY = storeKey(USER.id, STORE);
const V1_RECORDS = 'records';
const CART_PRODUCTS = [2, 3, 4, 5, 6];
const NINETY_DAYS = 'start_date=2025-04-02&end_date=2025-06-30';
const SALES_PAGE = `/transactions?offset=0&limit=40&${NINETY_DAYS}`;

export type Samples = Record<string, number[]>;

function memoryCredentials(): CredentialBackend {
  const entries = new Map<string, string>();
  return {
    get: async (name) => entries.get(name) ?? null,
    set: async (name, value) => void entries.set(name, value),
    delete: async (name) => void entries.delete(name),
  };
}

const done = (request: IDBRequest | IDBTransaction) =>
  new Promise<void>((resolve, reject) => {
    if ('oncomplete' in request) {
      request.oncomplete = () => resolve();
      request.onabort = () => reject(request.error);
    } else {
      request.onsuccess = () => resolve();
      request.onerror = () => reject(request.error);
    }
  });

function deleteDatabase(): Promise<void> {
  return new Promise((resolve) => {
    const request = indexedDB.deleteDatabase(OFFLINE_DB_NAME);
    request.onsuccess = request.onerror = request.onblocked = () => resolve();
  });
}

function openAt(version: number, upgrade: (request: IDBOpenDBRequest, oldVersion: number) => void): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(OFFLINE_DB_NAME, version);
    request.onupgradeneeded = (event) => upgrade(request, event.oldVersion);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function timed(runs: number, task: (run: number) => Promise<unknown>): Promise<number[]> {
  const times: number[] = [];
  for (let run = 0; run < runs; run++) {
    const started = performance.now();
    await task(run);
    times.push(performance.now() - started);
  }
  return times;
}

// The longest time the page's thread was held while `work` ran, seen as the gap between ticks of a timer.
async function longestBlock<T>(work: () => Promise<T>): Promise<{ value: T; ms: number; longest: number }> {
  let longest = 0;
  let last = performance.now();
  let ticking = true;
  const tick = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (ticking) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
  const started = performance.now();
  const value = await work();
  const ms = performance.now() - started;
  ticking = false;
  tick();
  return { value, ms, longest };
}

// A busy shop's pace, a sale every 36 s (100 an hour): the hour's record of sale times, which every
// checkout stores again, holds as many sales as it would in such a shop, however many checkouts run.
const SALE_EVERY_MS = 36_000;
let nextSaleAt = Date.now();

const cartBody = () => ({
  items: CART_PRODUCTS.map((id, i) => ({ product_id: id, quantity: 1 + (i % 2) })),
  payment_method: 'cash',
  idempotency_key: crypto.randomUUID(),
  created_at: new Date((nextSaleAt += SALE_EVERY_MS)).toISOString(),
});

let layout: 'v1' | 'v2' = 'v2';
// Version 1's copy in memory, as its store kept one after every write.
let v1Copy: StoreRecord | null = null;
let v1Db: IDBDatabase | null = null;

function built(size: CopySize): StoreRecord {
  const record = storeCopy(size);
  for (const product of record.rows.products) if (CART_PRODUCTS.includes(product.id)) product.stock = 10_000_000;
  return record;
}

// The copy as a download leaves it: every list stored in bundles beside an empty copy, then adopted.
async function prepareV2(size: CopySize): Promise<void> {
  const record = built(size);
  await updateOfflineRecord(KEY, freshStoreRecord, () => ({ ...freshStoreRecord(), readyAt: record.readyAt }));
  const into = await startRowDownload(KEY, () => freshStoreRecord().rows);
  for (const resource of OFFLINE_RESOURCES) {
    into.add(resource, record.rows[resource] as { id: unknown }[]);
    await into.store(resource, async () => undefined);
  }
  await updateOfflineRecord<StoreRecord>(KEY, freshStoreRecord, (stored) => {
    stored.rows = into.rows;
    stored.nextId = record.nextId;
  });
  (window as unknown as { __LUMARO_DESKTOP__: boolean }).__LUMARO_DESKTOP__ = true;
  await loadProtectedEntries(memoryCredentials());
  await saveAccount(USER, 'bench-token');
  installOfflineStore();
  await openOfflineAccount(USER.id);
  await setActiveStore(STORE);
  await setForceOffline(true);
}

// Version 1 as it stored a copy: one record per store, and its version beside it.
async function writeV1(record: StoreRecord): Promise<void> {
  v1Db = await openAt(1, (request) => request.result.createObjectStore(V1_RECORDS));
  const tx = v1Db.transaction(V1_RECORDS, 'readwrite');
  tx.objectStore(V1_RECORDS).put(record, KEY);
  tx.objectStore(V1_RECORDS).put(crypto.randomUUID(), `version:${KEY}`);
  await done(tx);
}

async function prepare({ size, use }: { size: CopySize; use: 'v1' | 'v2' }): Promise<{ copyBytes: number }> {
  closeOfflineAccount();
  forgetRememberedRecords();
  v1Db?.close();
  v1Db = null;
  v1Copy = null;
  await deleteDatabase();
  layout = use;
  if (use === 'v2') await prepareV2(size);
  else {
    v1Copy = built(size);
    await writeV1(v1Copy);
  }
  const copy = use === 'v2' ? (await readOfflineRecord<StoreRecord>(KEY))! : v1Copy!;
  return { copyBytes: new Blob([JSON.stringify(copy)]).size };
}

// Version 1's device write when its copy in memory was current: the version read, the sale made on the
// copy, and the whole record stored again with a new version, in one transaction.
async function v1Checkout(): Promise<void> {
  const tx = v1Db!.transaction(V1_RECORDS, 'readwrite');
  const store = tx.objectStore(V1_RECORDS);
  const version = store.get(`version:${KEY}`);
  version.onsuccess = () => {
    applyLocalMutation(v1Copy!, 'transactions', 'POST', null, cartBody());
    store.put(v1Copy, KEY);
    store.put(crypto.randomUUID(), `version:${KEY}`);
  };
  await done(tx);
}

async function v2Checkout(): Promise<void> {
  const answer = await apiFetch(apiUrl('/transactions'), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(cartBody()),
  });
  if (!answer.ok) throw new Error(`checkout: ${answer.status} ${await answer.text()}`);
  await answer.json();
}

async function checkouts(runs: number): Promise<number[]> {
  return timed(runs, layout === 'v2' ? v2Checkout : v1Checkout);
}

async function v2Get(path: string): Promise<unknown> {
  const answer = await apiFetch(apiUrl(path));
  if (!answer.ok) throw new Error(`${path}: ${answer.status}`);
  return answer.json();
}

// Version 1's first read: the one record decoded, then the same answer made on it.
async function v1FirstPage(): Promise<unknown> {
  const tx = v1Db!.transaction(V1_RECORDS, 'readonly');
  const request = tx.objectStore(V1_RECORDS).get(KEY);
  await done(request);
  const record = request.result as StoreRecord;
  return localPage(record, 'transactions', new URLSearchParams(SALES_PAGE.split('?')[1]));
}

async function firstRead(): Promise<{ ms: number; longest: number }> {
  forgetRememberedRecords();
  const { ms, longest } = await longestBlock(() => (layout === 'v2' ? v2Get(SALES_PAGE) : v1FirstPage()));
  return { ms, longest };
}

// The first read and then the rest of the copy loaded in the background, as the window's first minutes
// after opening go: how long until memory holds the whole copy, and the longest block meanwhile. In version
// 1 the first read decoded the whole record already.
async function loadAfterFirstRead(): Promise<{ ms: number; longest: number }> {
  forgetRememberedRecords();
  const work = async () => {
    if (layout === 'v1') return v1FirstPage();
    await v2Get(SALES_PAGE);
    return readOfflineRecord<StoreRecord>(KEY);
  };
  const { ms, longest } = await longestBlock(work);
  return { ms, longest };
}

async function reads(runs: number): Promise<Samples> {
  if (layout === 'v1') {
    const query = new URLSearchParams(SALES_PAGE.split('?')[1]);
    return {
      sales_page: await timed(runs, async () => localPage(v1Copy!, 'transactions', query)),
      summary_90_days: await timed(runs, async () => localSummary(v1Copy!, new URLSearchParams(NINETY_DAYS))),
    };
  }
  await v2Get(SALES_PAGE);
  return {
    sales_page: await timed(runs, () => v2Get(SALES_PAGE)),
    summary_90_days: await timed(runs, () => v2Get(`/summary?${NINETY_DAYS}`)),
  };
}

// The upgrade of a version-1 record of this size to the current version, alone: the open that runs it.
async function migration(size: CopySize): Promise<{ ms: number }> {
  closeOfflineAccount();
  forgetRememberedRecords();
  v1Db?.close();
  v1Db = null;
  await deleteDatabase();
  await writeV1(built(size));
  v1Db!.close();
  v1Db = null;
  const started = performance.now();
  const db = await openAt(OFFLINE_DB_VERSION, (request, oldVersion) =>
    upgradeOfflineDatabase(request.result, request.transaction!, oldVersion),
  );
  const ms = performance.now() - started;
  db.close();
  return { ms };
}

async function cleanup(): Promise<void> {
  closeOfflineAccount();
  forgetRememberedRecords();
  v1Db?.close();
  v1Db = null;
  v1Copy = null;
  await deleteDatabase();
}

(window as unknown as { offlineDiskBench: unknown }).offlineDiskBench = {
  ready: async () => true,
  prepare,
  checkouts,
  firstRead,
  reads,
  loadAfterFirstRead,
  migration,
  cleanup,
};
