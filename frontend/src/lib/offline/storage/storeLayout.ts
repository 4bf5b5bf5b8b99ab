// One store's copy in the version-2 stores: read back in slices, written whole, or written as the few
// records a change touched. Every function works inside a transaction it is given, through callbacks, so
// the transaction stays active from one request to the next.
import type { Transaction } from '@/lib/api/records';
import { OFFLINE_RESOURCES, type CompletedCheckout, type OfflineResource, type QueueEntry, type StoreRecord } from '../records';
import { onlyAppendedToQueue, type RowChanges } from './rowChanges';
import { deleteSaleTimes, putSaleTimes, replaceSaleTime } from './saleTimes';
import { deleteRows, dropStoredRow, putList, readList } from './rowBundles';
import { COMPLETED_STORE, META_STORE, QUEUE_STORE, ROWS_STORE, storeRange } from './stores';

// Lists the device reads newest first. Stored by id, they come back with the device's rows first (negative
// ids, the newest most negative) and then the server's oldest first (ids rise with time); the server's part
// turned round gives the order the lists had when they were made, and their views need no sort.
const NEWEST_FIRST: readonly OfflineResource[] = ['transactions', 'expenses'];

function newestFirst(rows: { id: number }[]): void {
  let devices = 0;
  while (devices < rows.length && rows[devices].id < 0) devices += 1;
  const server = rows.splice(devices).reverse();
  for (const row of server) rows.push(row);
}

export interface StoreMeta {
  nextId: number;
  readyAt: string | null;
  lastSync: string | null;
  // A new random text on every write, so a write can tell whether the copy in memory is the stored one.
  version: string;
  // The first part of the rows' keys: the store key, or its other name while a download fills the other.
  rowsKey?: string;
}

const STAGED_SUFFIX = '#download';

export const rowsKeyOf = (key: string, meta: StoreMeta | undefined) => meta?.rowsKey ?? key;
// Where a download puts the rows it receives: beside the copy's rows, never over them.
export const otherRowsKey = (key: string, current: string) => (current === key ? key + STAGED_SUFFIX : key);

// Lists of rows that a download already stored under a rows key: the write that adopts them stores none.
const stagedRows = new WeakMap<object, string>();

export function markStaged(rows: StoreRecord['rows'], rowsKey: string): void {
  stagedRows.set(rows, rowsKey);
}

// Where each queue entry is stored, and its stored text: an entry changed in place is found by its text.
const queuePlaces = new WeakMap<QueueEntry, { position: number; text: string }>();

// The parts of a copy that a write compares with what the change left.
export interface StoreBaseline {
  lists: Record<OfflineResource, { list: unknown[]; length: number }>;
  queue: QueueEntry[];
  completed: Record<string, CompletedCheckout>;
}

export function baselineOf(record: StoreRecord): StoreBaseline {
  const lists = {} as StoreBaseline['lists'];
  for (const resource of OFFLINE_RESOURCES) lists[resource] = { list: record.rows[resource], length: record.rows[resource].length };
  return { lists, queue: [...record.queue], completed: { ...record.completed } };
}

type Done<T> = (value: T) => void;

function readKeyed<T>(tx: IDBTransaction, name: string, key: string, done: Done<{ keys: IDBValidKey[]; values: T[] }>): void {
  const store = tx.objectStore(name);
  const keys = store.getAllKeys(storeRange(key));
  const values = store.getAll(storeRange(key));
  values.onsuccess = () => done({ keys: keys.result, values: values.result as T[] });
}

// The stored copy and its version, or undefined when the store has none. `started` is called at the first answer;
// the lists' slices give way to other reads while `giveWay` holds.
export function loadStore(
  tx: IDBTransaction,
  key: string,
  started: () => void,
  done: Done<{ record: StoreRecord; version: string } | undefined>,
  giveWay?: () => boolean,
): void {
  const metaRequest = tx.objectStore(META_STORE).get(key);
  metaRequest.onsuccess = () => {
    started();
    const meta = metaRequest.result as StoreMeta | undefined;
    if (!meta) return done(undefined);
    const record: StoreRecord = {
      rows: { products: [], discounts: [], expenses: [], transactions: [] },
      queue: [],
      nextId: meta.nextId,
      readyAt: meta.readyAt,
      lastSync: meta.lastSync,
      completed: {},
    };
    let waiting = OFFLINE_RESOURCES.length + 2;
    const partDone = () => {
      waiting -= 1;
      if (waiting > 0) return;
      for (const resource of NEWEST_FIRST) newestFirst(record.rows[resource]);
      done({ record, version: meta.version });
    };
    for (const resource of OFFLINE_RESOURCES) readList(tx, rowsKeyOf(key, meta), resource, record.rows[resource], partDone, giveWay);
    readKeyed<QueueEntry>(tx, QUEUE_STORE, key, ({ keys, values }) => {
      values.forEach((entry, i) => queuePlaces.set(entry, { position: (keys[i] as [string, number])[1], text: JSON.stringify(entry) }));
      record.queue = values;
      partDone();
    });
    readKeyed<CompletedCheckout>(tx, COMPLETED_STORE, key, ({ keys, values }) => {
      values.forEach((entry, i) => (record.completed[(keys[i] as [string, string])[1]] = entry));
      partDone();
    });
  };
}

function putMeta(tx: IDBTransaction, key: string, record: StoreRecord, version: string, rowsKey: string): void {
  const meta: StoreMeta = { nextId: record.nextId, readyAt: record.readyAt, lastSync: record.lastSync, version };
  if (rowsKey !== key) meta.rowsKey = rowsKey;
  tx.objectStore(META_STORE).put(meta, key);
}

function putResource(tx: IDBTransaction, key: string, resource: OfflineResource, list: { id: unknown }[]): void {
  putList(tx, key, resource, list);
  if (resource === 'transactions') putSaleTimes(tx, key, list as Transaction[]);
}

function putQueue(tx: IDBTransaction, key: string, queue: QueueEntry[]): void {
  const store = tx.objectStore(QUEUE_STORE);
  store.delete(storeRange(key));
  queue.forEach((entry, i) => {
    const text = JSON.stringify(entry);
    store.put(entry, [key, i + 1]);
    queuePlaces.set(entry, { position: i + 1, text });
  });
}

// Replaces everything stored for the store with `record`; rows a download already stored beside the copy's
// are adopted by their key, and the copy's rows let go.
export function putWholeStore(tx: IDBTransaction, key: string, record: StoreRecord, version: string, rowsKey = key): void {
  const staged = stagedRows.get(record.rows);
  if (staged !== undefined && staged !== rowsKey) {
    deleteRows(tx, rowsKey);
    deleteSaleTimes(tx, rowsKey);
    putMeta(tx, key, record, version, staged);
  } else {
    putMeta(tx, key, record, version, rowsKey);
    for (const resource of OFFLINE_RESOURCES) putResource(tx, rowsKey, resource, record.rows[resource] as { id: unknown }[]);
  }
  putQueue(tx, key, record.queue);
  const completed = tx.objectStore(COMPLETED_STORE);
  completed.delete(storeRange(key));
  for (const [checkoutKey, entry] of Object.entries(record.completed)) completed.put(entry, [key, checkoutKey]);
}

function putRowChanges(tx: IDBTransaction, rowsKey: string, record: StoreRecord, baseline: StoreBaseline, changes: RowChanges): void {
  const rows = tx.objectStore(ROWS_STORE);
  for (const resource of OFFLINE_RESOURCES) {
    const list = record.rows[resource] as { id: unknown }[];
    const before = baseline.lists[resource];
    const named = changes.get(resource);
    // A list replaced whole, or one whose length changed without a row named, is stored whole.
    if (list !== before.list || (!named && list.length !== before.length)) {
      putResource(tx, rowsKey, resource, list);
      continue;
    }
    for (const [id, row] of named ?? []) {
      if (resource === 'transactions') replaceSaleTime(tx, rowsKey, id as IDBValidKey, row as Transaction | null);
      if (row === null) dropStoredRow(tx, rowsKey, resource, id);
      else rows.put(row, [rowsKey, resource, id as IDBValidKey]);
    }
  }
}

// The queue keeps its positions: entries that left are deleted, new ones take the next positions, and
// only entries whose text changed are stored again. A queue whose order changed is stored afresh.
function putQueueChanges(tx: IDBTransaction, key: string, record: StoreRecord, baseline: StoreBaseline, appended: boolean): void {
  const before = new Set(baseline.queue);
  let last = 0;
  for (const entry of baseline.queue) {
    const place = queuePlaces.get(entry);
    if (!place) return putQueue(tx, key, record.queue);
    last = Math.max(last, place.position);
  }
  if (appended && baseline.queue.every((entry, i) => record.queue[i] === entry)) {
    const store = tx.objectStore(QUEUE_STORE);
    for (const entry of record.queue.slice(baseline.queue.length)) {
      last += 1;
      store.put(entry, [key, last]);
      queuePlaces.set(entry, { position: last, text: JSON.stringify(entry) });
    }
    return;
  }
  const writes: { entry: QueueEntry; position: number; text: string }[] = [];
  let previous = 0;
  for (const entry of record.queue) {
    const place = before.has(entry) ? queuePlaces.get(entry) : undefined;
    const text = JSON.stringify(entry);
    if (place) {
      if (place.position <= previous) return putQueue(tx, key, record.queue);
      previous = place.position;
      if (place.text !== text) writes.push({ entry, position: place.position, text });
    } else {
      last += 1;
      previous = last;
      writes.push({ entry, position: last, text });
    }
  }
  const after = new Set(record.queue);
  const store = tx.objectStore(QUEUE_STORE);
  for (const entry of baseline.queue) if (!after.has(entry)) store.delete([key, queuePlaces.get(entry)!.position]);
  for (const { entry, position, text } of writes) {
    store.put(entry, [key, position]);
    queuePlaces.set(entry, { position, text });
  }
}

function putCompletedChanges(tx: IDBTransaction, key: string, record: StoreRecord, baseline: StoreBaseline): void {
  const store = tx.objectStore(COMPLETED_STORE);
  for (const [checkoutKey, entry] of Object.entries(record.completed))
    if (baseline.completed[checkoutKey] !== entry) store.put(entry, [key, checkoutKey]);
  for (const checkoutKey of Object.keys(baseline.completed)) if (!(checkoutKey in record.completed)) store.delete([key, checkoutKey]);
}

// Stores what a change did to a copy that was stored as `baseline`: the counters and the records it touched.
export function putStoreChanges(
  tx: IDBTransaction,
  key: string,
  record: StoreRecord,
  baseline: StoreBaseline,
  changes: RowChanges,
  version: string,
  rowsKey = key,
): void {
  putMeta(tx, key, record, version, rowsKey);
  putRowChanges(tx, rowsKey, record, baseline, changes);
  putQueueChanges(tx, key, record, baseline, onlyAppendedToQueue(changes));
  putCompletedChanges(tx, key, record, baseline);
}
