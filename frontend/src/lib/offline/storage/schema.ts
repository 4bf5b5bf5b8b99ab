// The upgrades of the offline database: the split of version 1's store records, the sale times that
// version 3 keeps beside version 2's rows, and version 4's sale times by hour instead of by day.
import { OFFLINE_RESOURCES, type StoreRecord } from '../records';
import type { Transaction } from '@/lib/api/records';
import { putSaleTimes, regroupSaleTimes } from './saleTimes';
import { UPGRADE_ROW_SLICE } from './rowBundles';
import { putWholeStore, rowsKeyOf, type StoreMeta } from './storeLayout';
import { META_STORE, OLD_VERSION_PREFIX, RECORDS_STORE, ROWS_STORE, STORE_LAYOUT, STORE_PREFIX, isStoreKey, resourceRange } from './stores';

function isStoreRecord(value: unknown): value is StoreRecord {
  const record = value as StoreRecord | null;
  return (
    typeof record === 'object' && record !== null && typeof record.rows === 'object' && record.rows !== null && Array.isArray(record.queue)
  );
}

const hasId = (row: unknown) => typeof (row as { id?: unknown } | null)?.id === 'number' && Number.isFinite((row as { id: number }).id);

// A version-1 record as version 2 can key it. A list missing (never written so by this application) is
// empty; a row without a numeric id, which no screen could name, is left out rather than let it fail the
// upgrade, which would keep the whole offline copy closed.
function completeRecord(record: StoreRecord): StoreRecord {
  const rows = { ...record.rows };
  for (const resource of OFFLINE_RESOURCES) {
    const list = rows[resource] as unknown[] | undefined;
    (rows as Record<string, unknown[]>)[resource] = Array.isArray(list) ? list.filter(hasId) : [];
  }
  return { ...record, rows, completed: record.completed ?? {} };
}

// Splits every version-1 store record into the version-2 stores, in the upgrade's own transaction: an
// upgrade that fails or is cut short is aborted whole, and the database stays at version 1 as it was.
function splitStoreRecords(tx: IDBTransaction): void {
  const records = tx.objectStore(RECORDS_STORE);
  const cursorRequest = records.openCursor();
  cursorRequest.onsuccess = () => {
    const cursor = cursorRequest.result;
    if (!cursor) return;
    const key = cursor.key;
    if (typeof key === 'string' && key.startsWith(OLD_VERSION_PREFIX + STORE_PREFIX)) cursor.delete();
    else if (typeof key === 'string' && isStoreKey(key) && isStoreRecord(cursor.value)) {
      putWholeStore(tx, key, completeRecord(cursor.value), crypto.randomUUID());
      cursor.delete();
    }
    cursor.continue();
  };
}

// Puts the times and totals of every stored sale beside the rows, copy by copy, reading the sales in slices.
function addSaleTimes(tx: IDBTransaction): void {
  const rows = tx.objectStore(ROWS_STORE);
  const metas = tx.objectStore(META_STORE).openCursor();
  metas.onsuccess = () => {
    const cursor = metas.result;
    if (!cursor) return;
    const rowsKey = rowsKeyOf(cursor.key as string, cursor.value as StoreMeta);
    const sales: Transaction[] = [];
    const next = (range: IDBKeyRange) => {
      const request = rows.getAll(range, UPGRADE_ROW_SLICE);
      request.onsuccess = () => {
        const slice = request.result as Transaction[];
        for (const sale of slice) sales.push(sale);
        if (slice.length === UPGRADE_ROW_SLICE)
          return next(IDBKeyRange.bound([rowsKey, 'transactions', slice[slice.length - 1].id], [rowsKey, 'transactions', []], true, false));
        putSaleTimes(tx, rowsKey, sales);
        cursor.continue();
      };
    };
    next(resourceRange(rowsKey, 'transactions'));
  };
}

export function upgradeOfflineDatabase(db: IDBDatabase, tx: IDBTransaction, oldVersion: number): void {
  if (!db.objectStoreNames.contains(RECORDS_STORE)) db.createObjectStore(RECORDS_STORE);
  for (const name of STORE_LAYOUT) if (!db.objectStoreNames.contains(name)) db.createObjectStore(name);
  if (oldVersion === 1) splitStoreRecords(tx);
  if (oldVersion === 2) addSaleTimes(tx);
  if (oldVersion === 3) regroupSaleTimes(tx);
}
