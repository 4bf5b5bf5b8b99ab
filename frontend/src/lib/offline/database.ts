// The IndexedDB database of the offline copy: one transaction per operation, and a decoded copy of the
// latest records in memory, so device reads do not deserialise a whole store for every answer. Account
// records are stored whole; a store's copy is stored as records of its own (storage/), and a write stores
// only what its change touched.
import type { Transaction } from '@/lib/api/records';
import { RecordMemory } from './recordMemory';
import type { OfflineResource, StoreRecord, StoreRows } from './records';
import { BUNDLE_ROWS, deleteRows, inIdOrder, putBundles, type Row } from './storage/rowBundles';
import { beginRowChanges, endRowChanges } from './storage/rowChanges';
import { addSaleTimes, deleteSaleTimes } from './storage/saleTimes';
import { upgradeOfflineDatabase } from './storage/schema';
import {
  baselineOf,
  loadStore,
  markStaged,
  otherRowsKey,
  putStoreChanges,
  putWholeStore,
  rowsKeyOf,
  type StoreMeta,
} from './storage/storeLayout';
import {
  META_STORE,
  OFFLINE_DB_NAME,
  OFFLINE_DB_VERSION,
  RECORDS_STORE,
  ROW_BUNDLES_STORE,
  SALE_TIMES_STORE,
  STORE_LAYOUT,
  isStoreKey,
} from './storage/stores';

export { OFFLINE_DB_NAME, OFFLINE_DB_VERSION, RECORDS_STORE };

export const STORAGE_UNAVAILABLE_TEXT = 'Penyimpanan lokal tidak tersedia. Data belum disimpan.';
export const STORAGE_BLOCKED_TEXT = 'Tutup jendela Lumaro lain untuk membuka penyimpanan lokal.';
export const STORAGE_FAILED_TEXT = 'Penyimpanan lokal penuh atau gagal. Data belum disimpan.';

// How long an open or a transaction may wait for the database to take it up. Its own work is not timed
// (a large copy takes long to write); a wait this long means something else holds the records.
export const STORAGE_WAIT_MS = 20_000;

const memory = new RecordMemory();
// Writes that took a record's copy out of memory to change it; each ends once the copy is back or forgotten.
const writesInFlight = new Map<string, Promise<void>>();

// The transactions of this page still running. A page frozen into the back/forward cache would keep
// them open for ever (the engine commits a transaction only when its page goes on running), and every
// change of the next page, whose records overlap, would wait behind them: they end when the page hides.
const running = new Set<IDBTransaction>();

function tracked(tx: IDBTransaction): IDBTransaction {
  running.add(tx);
  const done = () => running.delete(tx);
  tx.addEventListener('complete', done);
  tx.addEventListener('abort', done);
  return tx;
}

function abortQuietly(tx: IDBTransaction): void {
  try {
    tx.abort();
  } catch {
    // Finished meanwhile.
  }
}

function abortRunning(): void {
  for (const tx of [...running]) {
    running.delete(tx);
    abortQuietly(tx);
  }
}

if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', (event) => {
    // A page that is unloaded has its transactions ended by the engine; one kept for going back has not,
    // and its connection would hold another page's upgrade or deletion of the database.
    if ((event as PageTransitionEvent).persisted) {
      abortRunning();
      closeOfflineDatabase();
    }
  });
}

// Rejects with `text` and calls `expired` unless `settle` was called within the wait.
function waitLimit(text: string, reject: (error: Error) => void, expired: () => void): () => void {
  const timer = setTimeout(() => {
    expired();
    reject(new Error(text));
  }, STORAGE_WAIT_MS);
  return () => clearTimeout(timer);
}

function openConnection(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      request = indexedDB.open(OFFLINE_DB_NAME, OFFLINE_DB_VERSION);
    } catch {
      reject(new Error(STORAGE_UNAVAILABLE_TEXT));
      return;
    }
    let late = false;
    const settle = waitLimit(STORAGE_UNAVAILABLE_TEXT, reject, () => {
      late = true;
    });
    request.onupgradeneeded = (event) => {
      // The creation of the database is a transaction too: frozen, it would hold every later open.
      if (request.transaction) tracked(request.transaction);
      upgradeOfflineDatabase(request.result, request.transaction!, event.oldVersion);
    };
    request.onsuccess = () => {
      settle();
      const db = request.result;
      // Opened after its caller gave up: nobody will close it.
      if (late) {
        db.close();
        return;
      }
      resolve(db);
    };
    request.onerror = () => {
      settle();
      reject(new Error(STORAGE_UNAVAILABLE_TEXT));
    };
    request.onblocked = () => {
      settle();
      reject(new Error(STORAGE_BLOCKED_TEXT));
    };
  });
}

// The page's one connection, opened by the first operation and kept: an open for every operation cost a
// request to the engine's storage process, at times tens of ms, on every checkout. It is forgotten as it
// closes, so the next operation opens again; each test's fresh factory gets its own.
let connection: { factory: IDBFactory; db: Promise<IDBDatabase> } | null = null;

function openDatabase(): Promise<IDBDatabase> {
  const factory = typeof indexedDB === 'undefined' ? undefined : indexedDB;
  if (connection && connection.factory === factory) return connection.db;
  closeOfflineDatabase();
  const opened = { factory: factory as IDBFactory, db: openConnection() };
  connection = opened;
  const forget = () => {
    if (connection === opened) connection = null;
  };
  opened.db.then(
    (db) => {
      // A newer version or a deletion asked elsewhere must not wait on this connection.
      db.onversionchange = () => {
        forget();
        db.close();
      };
      // Closed by the engine (its storage cleared or lost).
      db.onclose = forget;
    },
    forget,
  );
  return opened.db;
}

// Lets the page's connection go (the account closed, or the page hides to be kept); the next operation
// opens again.
export function closeOfflineDatabase(): void {
  const open = connection;
  connection = null;
  // Running transactions end first; the engine closes it after them.
  open?.db.then((db) => db.close()).catch(() => undefined);
}

// Beside each record, under this prefix, the version it was last written under: a new random text on every
// write, so a write can tell from this small value alone whether the record in memory is the stored one.
// Records written before versions were kept have none and are read whole.
const VERSION_PREFIX = 'version:';
const versionKey = (key: string) => VERSION_PREFIX + key;
const versionOf = (value: unknown) => (typeof value === 'string' ? value : undefined);

type Loaded<T> = { value: T | undefined; version: string | undefined };

// Reads one key of the records store, or one store's copy from its own stores, inside `tx`; a copy's slices
// give way to other reads while `giveWay` holds.
function readStored<T>(
  tx: IDBTransaction,
  key: string,
  started: () => void,
  done: (loaded: Loaded<T>) => void,
  giveWay?: () => boolean,
): void {
  if (isStoreKey(key)) {
    loadStore(tx, key, started, (loaded) => done({ value: loaded?.record as T | undefined, version: loaded?.version }), giveWay);
    return;
  }
  const store = tx.objectStore(RECORDS_STORE);
  // The small version is asked first: its answer shows the database took the read up, and the record's
  // own decoding, however long, is not timed.
  const versionRequest = store.get(versionKey(key));
  const request = store.get(key);
  versionRequest.onsuccess = started;
  request.onsuccess = () => done({ value: request.result as T | undefined, version: versionOf(versionRequest.result) });
}

const storesOf = (key: string) => (isStoreKey(key) ? STORE_LAYOUT : [RECORDS_STORE]);

// Whole reads under way, by key: a second reader of a large copy waits for the first instead of decoding
// the copy again.
const loading = new Map<string, Promise<unknown>>();

// The database would answer only after a write in flight anyway; its end brings the new copy into memory.
async function afterWrites(key: string): Promise<void> {
  for (let writing = writesInFlight.get(key); writing; writing = writesInFlight.get(key)) await writing;
}

// The stored value (nothing when absent). The answer may be the shared in-memory copy: never change it.
export async function readOfflineRecord<T>(key: string): Promise<T | undefined> {
  await afterWrites(key);
  const remembered = memory.get<T>(key);
  if (remembered.found) return remembered.value;
  const running = loading.get(key);
  if (running) {
    // What it read is remembered unless a write came meanwhile; then this read starts afresh.
    await running.catch(() => undefined);
    return readOfflineRecord<T>(key);
  }
  const load = loadRecord<T>(key);
  loading.set(key, load);
  try {
    return await load;
  } finally {
    if (loading.get(key) === load) loading.delete(key);
  }
}

// The copy of a store when memory holds the stored one; nothing is read.
export function rememberedStore(key: string): StoreRecord | undefined {
  if (writesInFlight.has(key)) return undefined;
  const remembered = memory.get<StoreRecord>(key);
  return remembered.found ? remembered.value : undefined;
}

// Reads of a few records under way (a page of sales before the copy is in memory, the status): a copy being
// loaded whole holds its next slice back for them, so they answer at once instead of after its slices. Not
// while this page writes: a write waits for the load's transaction to end, and reads after it for the write.
// A request's reads come one after the other (its status, then its rows): the load waits a moment after one
// ends for the next.
const PART_READ_GAP_MS = 50;
let partReads = 0;
let lastPartRead = Number.NEGATIVE_INFINITY;
let writesWaiting = 0;
const partReadsWaiting = () => (partReads > 0 || performance.now() - lastPartRead < PART_READ_GAP_MS) && writesWaiting === 0;

// A few records of one store's copy, read in one read-only transaction after the writes in flight: `work`
// gets the store's counters (none when it has no copy) and calls `done` with its answer.
export async function readStoreParts<T>(
  key: string,
  work: (tx: IDBTransaction, meta: StoreMeta | undefined, done: (value: T) => void) => void,
): Promise<T> {
  partReads += 1;
  try {
    return await readPartsInTransaction(key, work);
  } finally {
    partReads -= 1;
    lastPartRead = performance.now();
  }
}

async function readPartsInTransaction<T>(
  key: string,
  work: (tx: IDBTransaction, meta: StoreMeta | undefined, done: (value: T) => void) => void,
): Promise<T> {
  await afterWrites(key);
  const db = await openDatabase();
  return new Promise<T>((resolve, reject) => {
    const tx = tracked(db.transaction(STORE_LAYOUT, 'readonly'));
    const started = waitLimit(STORAGE_UNAVAILABLE_TEXT, reject, () => abortQuietly(tx));
    let answer: T;
    const request = tx.objectStore(META_STORE).get(key);
    request.onsuccess = () => {
      started();
      try {
        work(tx, request.result as StoreMeta | undefined, (value) => (answer = value));
      } catch {
        abortQuietly(tx);
      }
    };
    tx.oncomplete = () => resolve(answer);
    tx.onerror = () => reject(new Error(STORAGE_UNAVAILABLE_TEXT));
    tx.onabort = () => {
      started();
      reject(new Error(STORAGE_UNAVAILABLE_TEXT));
    };
  });
}

async function loadRecord<T>(key: string): Promise<T | undefined> {
  const stamp = memory.stamp(key);
  const db = await openDatabase();
  const { value, version } = await new Promise<Loaded<T>>((resolve, reject) => {
    const tx = tracked(db.transaction(storesOf(key), 'readonly'));
    const started = waitLimit(STORAGE_UNAVAILABLE_TEXT, reject, () => abortQuietly(tx));
    let loaded: Loaded<T> = { value: undefined, version: undefined };
    readStored<T>(tx, key, started, (answer) => (loaded = answer), partReadsWaiting);
    tx.oncomplete = () => resolve(loaded);
    tx.onerror = () => reject(new Error(STORAGE_UNAVAILABLE_TEXT));
    tx.onabort = () => {
      started();
      reject(new Error(STORAGE_UNAVAILABLE_TEXT));
    };
  });
  memory.remember(key, value, stamp, version);
  return value;
}

// Answered by a change that leaves the record as it is: nothing is written.
export const UNCHANGED = Symbol('unchanged');

interface Outcome<T> {
  value: T;
  version: string | undefined;
  written: boolean;
}

interface StoreBase {
  // The rows object before the change: a change that replaced it replaced the copy.
  rows: StoreRows;
  baseline: ReturnType<typeof baselineOf>;
  changes: ReturnType<typeof beginRowChanges>;
}

// Stores the outcome of a change: a store's copy as the records the change touched when the change kept the
// stored copy's rows, else whole; any other record whole, with its new version beside it.
function storeOutcome(tx: IDBTransaction, key: string, next: unknown, version: string, base: StoreBase | null, rowsKey: string): void {
  if (!isStoreKey(key)) {
    const store = tx.objectStore(RECORDS_STORE);
    store.put(next, key);
    store.put(version, versionKey(key));
  } else if (base && (next as StoreRecord).rows === base.rows) {
    putStoreChanges(tx, key, next as StoreRecord, base.baseline, base.changes, version, rowsKey);
  } else putWholeStore(tx, key, next as StoreRecord, version, rowsKey);
}

// The version stored for `key`, and where a store's rows are kept: small values, read before anything large.
function readVersion(tx: IDBTransaction, key: string, done: (version: string | undefined, rowsKey: string) => void): void {
  if (isStoreKey(key)) {
    const request = tx.objectStore(META_STORE).get(key);
    request.onsuccess = () => {
      const meta = request.result as StoreMeta | undefined;
      done(meta?.version, rowsKeyOf(key, meta));
    };
    return;
  }
  const request = tx.objectStore(RECORDS_STORE).get(versionKey(key));
  request.onsuccess = () => done(versionOf(request.result), key);
}

// Read, change and store one record in one read-write transaction. `change` runs inside the transaction,
// so it must be synchronous; it may edit the record in place or answer a replacement. A change to a store's
// copy that edits a row in place names it with touchRow (storage/rowChanges.ts), as it names rows it takes
// out with dropRow; only those rows are stored again. When it throws, the transaction is aborted and its
// error passed on.
// The record is decoded from the database only when the copy in memory is not the stored version: the
// version is read first, in the same transaction.
export async function updateOfflineRecord<T>(key: string, fresh: () => T, change: (record: T) => T | void | typeof UNCHANGED): Promise<T> {
  writesWaiting += 1;
  try {
    return await updateInTransaction(key, fresh, change);
  } finally {
    writesWaiting -= 1;
  }
}

async function updateInTransaction<T>(key: string, fresh: () => T, change: (record: T) => T | void | typeof UNCHANGED): Promise<T> {
  const db = await openDatabase();
  let ended: Promise<void> | null = null;
  let end = () => {};
  try {
    const outcome = await new Promise<Outcome<T>>((resolve, reject) => {
      let changeError: unknown = null;
      let result: Outcome<T>;
      let rowsKey = key;
      const tx = tracked(db.transaction(storesOf(key), 'readwrite'));
      const started = waitLimit(STORAGE_FAILED_TEXT, reject, () => abortQuietly(tx));
      const apply = (current: T, version: string | undefined, fromMemory: boolean, stored: boolean) => {
        const copy = isStoreKey(key) && stored ? (current as unknown as StoreRecord) : null;
        const base = copy ? { rows: copy.rows, baseline: baselineOf(copy), changes: beginRowChanges(copy) } : null;
        try {
          const changed = change(current);
          if (changed === UNCHANGED) {
            result = { value: current, version, written: false };
            return;
          }
          let next = changed ?? current;
          // A record changed in place is answered as a new object, so views built for the old one are not reused.
          if (fromMemory && next === current && typeof next === 'object' && next !== null) next = { ...next };
          const nextVersion = crypto.randomUUID();
          storeOutcome(tx, key, next, nextVersion, base, rowsKey);
          result = { value: next, version: nextVersion, written: true };
        } catch (error) {
          changeError = error;
          tx.abort();
        } finally {
          if (copy) endRowChanges(copy);
        }
      };
      readVersion(tx, key, (version, storedRowsKey) => {
        started();
        rowsKey = storedRowsKey;
        const kept = memory.take<T>(key, version);
        if (kept.found && kept.value !== undefined) {
          ended = new Promise<void>((resolve) => (end = resolve));
          writesInFlight.set(key, ended);
          apply(kept.value, version, true, true);
          return;
        }
        readStored<T>(
          tx,
          key,
          () => undefined,
          (loaded) => apply(loaded.value ?? fresh(), loaded.version, false, loaded.value !== undefined),
        );
      });
      tx.oncomplete = () => resolve(result);
      tx.onabort = () => {
        started();
        reject(changeError ?? new Error(STORAGE_FAILED_TEXT));
      };
      tx.onerror = (event) => {
        // The abort that follows reports it; stop the error from reaching the window as well.
        event.preventDefault();
      };
    });
    if (outcome.written) memory.written(key, outcome.value, outcome.version);
    else memory.remember(key, outcome.value, memory.stamp(key), outcome.version);
    return outcome.value;
  } catch (error) {
    // A failed change may have edited the value it was given; the next read comes from the database.
    memory.forget(key);
    throw error;
  } finally {
    if (writesInFlight.get(key) === ended) writesInFlight.delete(key);
    end();
  }
}

// One transaction on its own stores, answered once it committed.
async function inTransaction(stores: string[], mode: IDBTransactionMode, work: (tx: IDBTransaction) => void, text: string): Promise<void> {
  const db = await openDatabase();
  await new Promise<void>((resolve, reject) => {
    const tx = tracked(db.transaction(stores, mode));
    const started = waitLimit(text, reject, () => abortQuietly(tx));
    try {
      work(tx);
    } catch {
      // A row the database cannot take: nothing of the transaction stays.
      abortQuietly(tx);
    }
    tx.oncomplete = () => {
      started();
      resolve();
    };
    tx.onabort = () => {
      started();
      reject(new Error(text));
    };
    tx.onerror = (event) => event.preventDefault();
  });
}

export interface RowDownload {
  // The rows received so far, in the lists that the change which adopts the download puts in the record.
  rows: StoreRows;
  // Adds a page of rows to its list in `rows`.
  add(resource: OfflineResource, batch: { id: unknown }[]): void;
  // Stores the list received whole as bundles of rows beside the copy's (which stay as they are), a few
  // bundles a transaction; `between` is awaited before each of them.
  store(resource: OfflineResource, between: () => Promise<void>): Promise<void>;
}

// Bundles stored per transaction while a download stores a list: a few MB of sales, so that no write
// holds the page's thread long while it encodes them.
export const DOWNLOAD_BUNDLES_A_WRITE = 25;

// A download of a store's copy, stored under the other rows key; the change that sets the record's rows
// to `rows` adopts them in its own transaction and lets the old rows go. Each list is stored once all its
// pages are in: the server's pages need not come in id order, and bundles must not overlap.
export async function startRowDownload(key: string, empty: () => StoreRows): Promise<RowDownload> {
  let target = key;
  await inTransaction(
    STORE_LAYOUT,
    'readwrite',
    (tx) => {
      const request = tx.objectStore(META_STORE).get(key);
      request.onsuccess = () => {
        target = otherRowsKey(key, rowsKeyOf(key, request.result as StoreMeta | undefined));
        // Rows an earlier download left there, cut short before it was adopted.
        deleteRows(tx, target);
        deleteSaleTimes(tx, target);
      };
    },
    STORAGE_FAILED_TEXT,
  );
  const rows = empty();
  markStaged(rows, target);
  return {
    rows,
    add: (resource, batch) => {
      const list = rows[resource] as unknown[];
      for (const row of batch) list.push(row);
    },
    store: async (resource, between) => {
      const ordered = inIdOrder(rows[resource] as Row[]);
      const step = BUNDLE_ROWS * DOWNLOAD_BUNDLES_A_WRITE;
      for (let from = 0; from < ordered.length; from += step) {
        const part = ordered.slice(from, from + step);
        await between();
        await inTransaction(
          [ROW_BUNDLES_STORE, SALE_TIMES_STORE],
          'readwrite',
          (tx) => {
            putBundles(tx, target, resource, part);
            if (resource === 'transactions') addSaleTimes(tx, target, part as Transaction[]);
          },
          STORAGE_FAILED_TEXT,
        );
      }
    },
  };
}

export function forgetRememberedRecords(): void {
  memory.clear();
}
