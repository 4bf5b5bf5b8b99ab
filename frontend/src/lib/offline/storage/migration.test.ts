// @vitest-environment jsdom
// The upgrade from version 1, which kept each store's copy as one record: everything is split into the
// version-2 stores in one upgrade, and an upgrade cut short leaves version 1 as it was.
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { forgetRememberedRecords, readOfflineRecord, updateOfflineRecord } from '../database';
import { accountKey, freshStoreRecord, storeKey, type AccountRecord, type QueueEntry, type StoreRecord } from '../records';
import { expense, product, sale } from '../testSupport/offlineWorld';
import { applyLocalMutation } from '../writes/mutation';
import { upgradeOfflineDatabase } from './schema';
import { OFFLINE_DB_NAME, OFFLINE_DB_VERSION, RECORDS_STORE, STORE_LAYOUT } from './stores';

const KEY = storeKey('u-ana', 'store-1');
const OTHER_KEY = storeKey('u-ana', 'store-2');
const LARGE_KEY = storeKey('u-ana', 'store-3');
const LARGE_SALES = 3_000;
const LARGE_PRODUCTS = 500;
// The copies of the fixture and the large one, with their counters, queues and a record per day of sales.
const MOST_UPGRADE_PUTS = 100;
const ACCOUNT: AccountRecord = { activeOrganization: 'store-1', forceOffline: true, cache: { '/me': { id: 'u-ana' } } };

function entry(key: string, localId: number, body: Record<string, unknown>): QueueEntry {
  return { key, resource: 'transactions', method: 'POST', localId, body, before: {}, result: { id: localId }, error: 'Koneksi belum tersedia.' };
}

// A version-1 copy with device sales queued in the order they were made, and confirmed checkouts.
function oldRecord(): StoreRecord {
  return {
    rows: {
      products: [product(-1, { name: 'Baru' }), product(1), product(2, { stock: 0 })],
      discounts: [],
      expenses: [expense(5, '2025-03-01T00:00:00.000Z', 20_000)],
      transactions: [
        sale(-3, '2025-03-03T00:00:00.000Z', [{ product_id: -1, quantity: 1, price: 10_000 }]),
        sale(-2, '2025-03-02T00:00:00.000Z', [{ product_id: 1, quantity: 2, price: 10_000 }]),
        sale(7, '2025-03-01T00:00:00.000Z', [{ product_id: 1, quantity: 1, price: 10_000 }]),
      ],
    },
    // Out of key order on purpose: the order of the queue is the order the changes were made.
    queue: [
      { key: 'p-new', resource: 'products', method: 'POST', localId: -1, body: { name: 'Baru' }, before: {}, result: { id: -1 } },
      entry('z-sale', -2, { items: [{ product_id: 1, quantity: 2 }] }),
      entry('a-sale', -3, { items: [{ product_id: -1, quantity: 1 }] }),
    ],
    nextId: -4,
    readyAt: '2025-03-01T00:00:00.000Z',
    lastSync: '2025-03-02T00:00:00.000Z',
    completed: { 'k-1': { request: { items: [] }, result: sale(7, '2025-03-01T00:00:00.000Z', []), completedAt: '2025-03-01T00:00:01.000Z' } },
  };
}

function open(version?: number, upgrade?: (request: IDBOpenDBRequest, event: IDBVersionChangeEvent) => void): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = version === undefined ? indexedDB.open(OFFLINE_DB_NAME) : indexedDB.open(OFFLINE_DB_NAME, version);
    request.onupgradeneeded = (event) => upgrade?.(request, event);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// The database as version 1 left it: store copies and their versions beside the account record.
async function writeVersion1(): Promise<void> {
  const db = await open(1, (request) => request.result.createObjectStore(RECORDS_STORE));
  const tx = db.transaction(RECORDS_STORE, 'readwrite');
  const records = tx.objectStore(RECORDS_STORE);
  records.put(oldRecord(), KEY);
  records.put('v-1', `version:${KEY}`);
  // Version 1's download took a row without an id; version 2 cannot key it, and it must not stop the upgrade.
  const other = { ...oldRecord(), queue: [], nextId: -1 };
  other.rows.products.push({ name: 'Tanpa id' } as never);
  records.put(other, OTHER_KEY);
  records.put(ACCOUNT, accountKey('u-ana'));
  await new Promise((resolve) => (tx.oncomplete = resolve));
  db.close();
}

async function allRecords(db: IDBDatabase): Promise<Map<IDBValidKey, unknown>> {
  const tx = db.transaction(RECORDS_STORE, 'readonly');
  const store = tx.objectStore(RECORDS_STORE);
  const keys = store.getAllKeys();
  const values = store.getAll();
  await new Promise((resolve) => (tx.oncomplete = resolve));
  return new Map(keys.result.map((key, i) => [key, values.result[i]]));
}

// Rows come back by id; the copy's lists are compared in that order.
const byId = (record: StoreRecord) => ({
  ...record,
  rows: Object.fromEntries(Object.entries(record.rows).map(([resource, rows]) => [resource, [...rows].sort((a, b) => a.id - b.id)])),
});

beforeEach(async () => {
  globalThis.indexedDB = new IDBFactory();
  forgetRememberedRecords();
  await writeVersion1();
});

describe('the upgrade from version 1', () => {
  it('splits every store copy, keeping each row, the queue order, the local ids and the confirmed checkouts', async () => {
    expect(byId((await readOfflineRecord<StoreRecord>(KEY))!)).toEqual(byId(oldRecord()));
    expect(byId((await readOfflineRecord<StoreRecord>(OTHER_KEY))!)).toEqual(byId({ ...oldRecord(), queue: [], nextId: -1 }));
    expect(await readOfflineRecord<AccountRecord>(accountKey('u-ana'))).toEqual(ACCOUNT);

    const db = await open();
    expect(db.version).toBe(OFFLINE_DB_VERSION);
    // The old whole-record copies are gone; only the account record stays in the records store.
    expect([...(await allRecords(db)).keys()]).toEqual([accountKey('u-ana')]);
    db.close();

    // A sale made after the upgrade takes the next id and queues behind the migrated changes.
    await updateOfflineRecord<StoreRecord>(KEY, freshStoreRecord, (record) => {
      applyLocalMutation(record, 'transactions', 'POST', null, { items: [{ product_id: 1, quantity: 1 }], payment_method: 'cash' });
    });
    forgetRememberedRecords();
    const after = (await readOfflineRecord<StoreRecord>(KEY))!;
    expect(after.queue.map((queued) => [queued.key.length > 10 ? 'new' : queued.key, queued.localId])).toEqual([
      ['p-new', -1],
      ['z-sale', -2],
      ['a-sale', -3],
      ['new', -4],
    ]);
    expect(after.rows.products.find((row) => row.id === 1)?.stock).toBe(9);
  });

  it('stores a large copy as bundles of rows, not one record per row, and reads it back whole', async () => {
    const large: StoreRecord = {
      ...freshStoreRecord(),
      readyAt: '2025-03-01T00:00:00.000Z',
      rows: {
        products: Array.from({ length: LARGE_PRODUCTS }, (_, i) => product(i + 1)),
        discounts: [],
        expenses: [],
        transactions: Array.from({ length: LARGE_SALES }, (_, i) =>
          sale(LARGE_SALES - i, new Date(Date.UTC(2025, 0, 1) + (LARGE_SALES - i) * 30_000).toISOString(), [
            { product_id: 1 + (i % LARGE_PRODUCTS), quantity: 1, price: 10_000 },
          ]),
        ),
      },
    };
    const old = await open(1);
    const tx = old.transaction(RECORDS_STORE, 'readwrite');
    tx.objectStore(RECORDS_STORE).put(large, LARGE_KEY);
    await new Promise((resolve) => (tx.oncomplete = resolve));
    old.close();

    const put = vi.spyOn(IDBObjectStore.prototype, 'put');
    const upgraded = await readOfflineRecord<StoreRecord>(LARGE_KEY);
    const puts = put.mock.calls.length;
    vi.restoreAllMocks();
    expect(puts).toBeLessThan(MOST_UPGRADE_PUTS);
    expect(byId(upgraded!)).toEqual(byId(large));
  });

  it('leaves version 1 whole when the upgrade is cut short', async () => {
    const old = await open(1);
    const before = await allRecords(old);
    old.close();
    await expect(
      open(2, (request, event) => {
        const tx = request.transaction!;
        upgradeOfflineDatabase(request.result, tx, event.oldVersion);
        // Cut short once the first copy was split: the request is answered after the cursor's first step.
        tx.objectStore(RECORDS_STORE).count().onsuccess = () => tx.abort();
      }),
    ).rejects.toBeTruthy();

    const db = await open();
    expect(db.version).toBe(1);
    expect([...db.objectStoreNames]).toEqual([RECORDS_STORE]);
    expect(STORE_LAYOUT.some((name) => db.objectStoreNames.contains(name))).toBe(false);
    expect(await allRecords(db)).toEqual(before);
    db.close();
    // The next open upgrades as if nothing had happened.
    expect(byId((await readOfflineRecord<StoreRecord>(KEY))!)).toEqual(byId(oldRecord()));
  });
});
