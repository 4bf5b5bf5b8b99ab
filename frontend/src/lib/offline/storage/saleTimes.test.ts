// @vitest-environment jsdom
// The sale times stored beside the rows: a page of sales read from them answers what the copy in memory
// answers, after device writes, a download and both upgrades, and the first read does not wait for the copy.
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Transaction } from '@/lib/api/records';
import { json, scriptNetwork } from '@/lib/session/testSupport';
import { apiFetch } from '@/lib/api/api';
import { forgetRememberedRecords, readOfflineRecord, rememberedStore, updateOfflineRecord } from '../database';
import { freshStoreRecord, storeKey, type StoreRecord } from '../records';
import { localPage, readPageQuery } from '../reads/localPage';
import { DEFAULT_LIST_LIMIT, plainList } from '../reads/plainList';
import { HOUR_SLICE, storedSales, storedSalesPage } from '../reads/storedSales';
import { downloadOfflineData } from '../sync/download';
import {
  api,
  goOffline,
  product,
  RECORD_KEY,
  sale,
  startOfflineWorld,
  stopOfflineWorld,
  storedRecord,
  USER,
} from '../testSupport/offlineWorld';
import { applyLocalMutation } from '../writes/mutation';
import { dropRow, touchRow } from './rowChanges';
import { compareSaleTimes, saleTimeOf, type SaleHour, type SaleTime } from './saleTimes';
import { upgradeOfflineDatabase } from './schema';
import { META_STORE, OFFLINE_DB_NAME, QUEUE_STORE, ROWS_STORE, SALE_TIMES_STORE, COMPLETED_STORE, RECORDS_STORE } from './stores';

afterEach(stopOfflineWorld);

// Each in an hour of its own, over forty days: more hours than one request reads.
const DOWNLOADED = HOUR_SLICE + 16;
const line = (price: number) => [{ product_id: 1, quantity: 1, price }];

// Ties in time (ordered by id), an undated and an unreadable time, another zone, a voided sale and device sales.
function sales(): Transaction[] {
  return [
    sale(-2, '2025-03-03T09:00:00.000Z', line(4_000)),
    sale(-1, '2025-03-02T10:00:00.000Z', line(3_000)),
    sale(1, '2025-03-01T00:00:00.000Z', line(10_000)),
    sale(2, '2025-03-01T23:59:59.999Z', line(20_000), { voided_at: '2025-03-02T00:00:00.000Z' }),
    sale(3, '2025-03-02T10:00:00.000Z', line(30_000)),
    sale(4, '2025-03-02T08:00:00+07:00', line(40_000), { profit: null }),
    sale(5, null as never, line(50_000)),
    sale(6, 'bukan tanggal', line(60_000)),
    sale(7, '2025-03-03T00:00:00.000Z', line(70_000)),
  ];
}

const QUERIES = [
  '',
  'start_date=2025-03-02',
  'end_date=2025-03-02',
  'start_date=2025-03-02&end_date=2025-03-02',
  'start_date=2025-03-01T12:00:00%2B07:00&end_date=2025-03-02T10:00:00.000Z',
  'offset=2&limit=3',
  'offset=8&limit=5',
  'offset=40',
  'start_date=2026-01-01',
];

// The page and the plain list from the stored times, read with nothing in memory, beside those of the copy
// in memory.
async function bothWays(query: string, key = RECORD_KEY) {
  forgetRememberedRecords();
  const params = new URLSearchParams(query);
  const q = readPageQuery(params)!;
  const stored = await storedSalesPage(key, q);
  const list = await storedSales(key, q.range, q.offset, Number(params.get('limit') ?? DEFAULT_LIST_LIMIT));
  const record = (await readOfflineRecord<StoreRecord>(key))!;
  return {
    stored: stored?.page,
    memory: localPage(record, 'transactions', params),
    storedList: list?.rows,
    memoryList: plainList(record, 'transactions', params),
  };
}

async function expectSamePages(key = RECORD_KEY) {
  for (const query of QUERIES) {
    const { stored, memory, storedList, memoryList } = await bothWays(query, key);
    expect(stored, query).toEqual(memory);
    expect(storedList, query).toEqual(memoryList);
  }
}

function openDb(version?: number, upgrade?: (request: IDBOpenDBRequest, event: IDBVersionChangeEvent) => void): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = version === undefined ? indexedDB.open(OFFLINE_DB_NAME) : indexedDB.open(OFFLINE_DB_NAME, version);
    request.onupgradeneeded = (event) => upgrade?.(request, event);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// The sale times stored, of every copy and rows key, counted inside their hour records.
async function saleTimeCount(): Promise<number> {
  const db = await openDb();
  const request = db.transaction(SALE_TIMES_STORE).objectStore(SALE_TIMES_STORE).getAll();
  const days = await new Promise<SaleHour[]>((resolve) => (request.onsuccess = () => resolve(request.result)));
  db.close();
  return days.reduce((sum, day) => sum + day.times.length, 0);
}

describe('a page of sales from the stored sale times', () => {
  it('answers every period and slice as the copy in memory does', async () => {
    await startOfflineWorld({ rows: { products: [product(1)], transactions: sales() } });
    await expectSamePages();
    // The fixture reaches every kind of row: undated ones only in the open period, voided ones listed not counted.
    const open = (await bothWays('')).stored!;
    expect(open.data.map((row) => (row as { id: number }).id)).toEqual([-2, 7, 3, -1, 4, 2, 1, 6, 5].slice(0, 30));
    expect(open.summary).toMatchObject({ total: 8 });
  });

  it('follows device sales, a sale changed in place, a sale taken out and a copy replaced whole', async () => {
    await startOfflineWorld({ rows: { products: [product(1, { stock: 50 })], transactions: sales() }, record: { nextId: -3 } });
    const changes: ((record: StoreRecord) => void)[] = [
      (record) => {
        applyLocalMutation(record, 'transactions', 'POST', null, { items: [{ product_id: 1, quantity: 2 }], payment_method: 'cash' });
      },
      (record) => {
        const changed = record.rows.transactions.find((row) => row.id === 3)!;
        changed.voided_at = '2025-03-04T00:00:00.000Z';
        changed.created_at = '2025-02-01T00:00:00.000Z';
        touchRow(record, 'transactions', changed);
      },
      (record) => {
        record.rows.transactions.splice(
          record.rows.transactions.findIndex((row) => row.id === 1),
          1,
        );
        dropRow(record, 'transactions', 1);
      },
    ];
    for (const change of changes) {
      await updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, change);
      await expectSamePages();
    }
    expect(await saleTimeCount()).toBe(9);

    await updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => ({
      ...record,
      rows: { ...record.rows, transactions: [sale(9, '2025-03-05T00:00:00.000Z', line(1_000))] },
    }));
    await expectSamePages();
    expect(await saleTimeCount()).toBe(1);
  });

  // Sales in more hours than a request reads: a period is read in several slices of hours.
  it('follows a download adopted whole, and keeps no times of the rows it replaced', async () => {
    await startOfflineWorld({ rows: { products: [product(1)], transactions: sales() } });
    const downloaded = Array.from({ length: DOWNLOADED }, (_, i) =>
      sale(100 + i, new Date(Date.UTC(2025, 2, 1 + (i % 40), Math.floor(i / 40))).toISOString(), line(1_000 + i)),
    );
    scriptNetwork((sent) => {
      const url = new URL(sent.url);
      if (url.pathname === '/') return json({ message: 'Pelvin API' });
      const offset = Number(url.searchParams.get('offset'));
      const rows = url.pathname === '/transactions' ? downloaded : url.pathname === '/products' ? [product(1)] : [];
      return json(rows.slice(offset, offset + Number(url.searchParams.get('limit'))));
    });
    await downloadOfflineData();
    await expectSamePages();
    expect((await bothWays('limit=100')).stored!.total).toBe(DOWNLOADED);
    expect(await saleTimeCount()).toBe(DOWNLOADED);
  });

  it('answers the first read after opening before the copy is read, which then follows in the background', async () => {
    await startOfflineWorld({ rows: { products: [product(1)], transactions: sales() } });
    goOffline();
    // The background read waits for a timer, so what the answer read is seen before it runs.
    vi.useFakeTimers({ toFake: ['setTimeout'] });
    forgetRememberedRecords();
    const answer = await apiFetch(api('/transactions/page?start_date=2025-03-02'));
    expect(rememberedStore(RECORD_KEY)).toBeUndefined();
    const body = await answer.json();
    expect(body).toEqual(localPage(await storedRecord(), 'transactions', new URLSearchParams('start_date=2025-03-02')));
    // The plain list of sales, its slice read as the copy's own read reads it.
    forgetRememberedRecords();
    const list = await (await apiFetch(api('/transactions?offset=x&limit=2&end_date=2025-03-02'))).json();
    expect(rememberedStore(RECORD_KEY)).toBeUndefined();
    expect(list).toEqual(plainList(await storedRecord(), 'transactions', new URLSearchParams('offset=x&limit=2&end_date=2025-03-02')));
    forgetRememberedRecords();
    await apiFetch(api('/transactions/page'));
    vi.runOnlyPendingTimers();
    vi.useRealTimers();
    // The background load finishes in its own time; a busy machine may take more than a moment.
    await vi.waitFor(() => expect(rememberedStore(RECORD_KEY)?.rows.transactions).toHaveLength(sales().length), {
      timeout: 10_000,
    });
  });
});

// Version 2's stores as it made them, with one copy whose rows sit under the other rows key (a download
// adopted) and a second store; version 3's with its sale times a record per day as well.
async function writeOldVersion(version: 2 | 3, copies: [key: string, rowsKey: string, rows: Transaction[]][]): Promise<void> {
  const names = [RECORDS_STORE, META_STORE, ROWS_STORE, QUEUE_STORE, COMPLETED_STORE, ...(version === 3 ? [SALE_TIMES_STORE] : [])];
  const db = await openDb(version, (request) => {
    for (const name of names) request.result.createObjectStore(name);
  });
  const tx = db.transaction(names, 'readwrite');
  for (const [key, rowsKey, rows] of copies) {
    const meta = {
      nextId: -3,
      readyAt: '2025-03-01T00:00:00.000Z',
      lastSync: null,
      version: 'v-2',
      ...(rowsKey !== key ? { rowsKey } : {}),
    };
    tx.objectStore(META_STORE).put(meta, key);
    for (const row of rows) tx.objectStore(ROWS_STORE).put(row, [rowsKey, 'transactions', row.id]);
    tx.objectStore(ROWS_STORE).put(product(1), [rowsKey, 'products', 1]);
    if (version === 2) continue;
    const days = new Map<string, SaleTime[]>();
    for (const time of rows.map(saleTimeOf)) days.set(time.t.slice(0, 10), [...(days.get(time.t.slice(0, 10)) ?? []), time]);
    for (const [day, times] of days) tx.objectStore(SALE_TIMES_STORE).put({ times: times.sort(compareSaleTimes) }, [rowsKey, day]);
  }
  await new Promise((resolve) => (tx.oncomplete = resolve));
  db.close();
}

function freshDatabase(): void {
  globalThis.indexedDB = new IDBFactory();
  forgetRememberedRecords();
}

describe('the upgrade to the stored sale times', () => {
  const OTHER = storeKey(USER.id, 'store-2');

  it('puts the times of every stored sale beside it, for each copy and its rows key', async () => {
    freshDatabase();
    await writeOldVersion(2, [
      [RECORD_KEY, `${RECORD_KEY}#download`, sales()],
      [OTHER, OTHER, sales().slice(0, 3)],
    ]);
    await expectSamePages();
    await expectSamePages(OTHER);
    expect(await saleTimeCount()).toBe(sales().length + 3);
  });

  it("regroups version 3's records of a day by hour, keeping every time", async () => {
    freshDatabase();
    await writeOldVersion(3, [
      [RECORD_KEY, `${RECORD_KEY}#download`, sales()],
      [OTHER, OTHER, sales().slice(0, 3)],
    ]);
    await expectSamePages();
    await expectSamePages(OTHER);
    expect(await saleTimeCount()).toBe(sales().length + 3);
  });

  it('leaves version 2 whole when the upgrade is cut short', async () => {
    freshDatabase();
    await writeOldVersion(2, [[RECORD_KEY, RECORD_KEY, sales()]]);
    await expect(
      openDb(3, (request, event) => {
        const tx = request.transaction!;
        upgradeOfflineDatabase(request.result, tx, event.oldVersion);
        tx.objectStore(SALE_TIMES_STORE).count().onsuccess = () => tx.abort();
      }),
    ).rejects.toBeTruthy();
    const db = await openDb();
    expect(db.version).toBe(2);
    expect(db.objectStoreNames.contains(SALE_TIMES_STORE)).toBe(false);
    db.close();
    await expectSamePages();
  });
});
