// @vitest-environment jsdom
// A device write on a large copy stores only the records it changes, not the whole copy again.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { apiFetch } from '@/lib/api/api';
import { api, goOffline, product, RECORD_KEY, sale, startOfflineWorld, stopOfflineWorld, storedRecord } from '../testSupport/offlineWorld';

vi.hoisted(() => {
  (window as unknown as { __LUMARO_DESKTOP__: boolean }).__LUMARO_DESKTOP__ = true;
});

afterEach(() => {
  vi.restoreAllMocks();
  stopOfflineWorld();
});

const SALES = 2_000;
// A sale, its queue entry, two products and the store's counters, with room to spare; the copy is ~1 MB.
const MOST_WRITTEN_BYTES = 16 * 1024;
const BUSY_DAY_SALES = 1_000;

const send = (method: string, path: string, body: unknown) =>
  apiFetch(api(path), { method, headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });

// The text size of every value put while `work` runs.
async function bytesPut(work: () => Promise<unknown>): Promise<number[]> {
  const sizes: number[] = [];
  const put = IDBObjectStore.prototype.put;
  vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(function (this: IDBObjectStore, value, key) {
    sizes.push(JSON.stringify(value)?.length ?? 0);
    return put.call(this, value, key);
  });
  await work();
  vi.restoreAllMocks();
  return sizes;
}

describe('a device write on a large copy', () => {
  it.each([
    ['a checkout', 'POST', '/transactions', { items: [{ product_id: 1, quantity: 2 }, { product_id: 2, quantity: 1 }], payment_method: 'cash' }],
    ['a product edit', 'PATCH', '/products/2', { name: 'Kopi Susu', price: 12_000 }],
  ])('stores %s and its queue entry alone, and the copy reads back whole', async (_name, method, path, body) => {
    const sales = Array.from({ length: SALES }, (_, i) =>
      sale(i + 1, new Date(Date.UTC(2025, 0, 1) + i * 3_600_000).toISOString(), [{ product_id: 1 + (i % 2), quantity: 1, price: 10_000 }]),
    );
    await startOfflineWorld({ rows: { products: [product(1, { stock: 50 }), product(2, { stock: 50 })], transactions: sales } });
    goOffline();
    const sizes = await bytesPut(async () => expect((await send(method, path, body)).ok).toBe(true));
    expect(sizes.reduce((sum, size) => sum + size, 0)).toBeLessThan(MOST_WRITTEN_BYTES);

    const stored = await storedRecord();
    expect(stored.rows.transactions).toHaveLength(method === 'POST' ? SALES + 1 : SALES);
    expect(stored.queue.map((entry) => [entry.method, entry.resource])).toEqual([[method, path.split('/')[1]]]);
    if (method === 'POST') expect(stored.rows.products.map((row) => row.stock)).toEqual([48, 49]);
    else expect(stored.rows.products.find((row) => row.id === 2)?.name).toBe('Kopi Susu');
  });

  it('keeps the queue in order across checkouts made offline and an edit of an earlier entry between them', async () => {
    await startOfflineWorld({ rows: { products: [product(1, { stock: 50 })] } });
    goOffline();
    const checkout = (quantity: number) => send('POST', '/transactions', { items: [{ product_id: 1, quantity }], payment_method: 'cash' });
    for (const quantity of [1, 2, 3]) expect((await checkout(quantity)).ok).toBe(true);
    // A change that edits an entry in place, as a failed send notes its error, after changes that only added.
    const { updateOfflineRecord } = await import('../database');
    const { freshStoreRecord } = await import('../records');
    await updateOfflineRecord(RECORD_KEY, freshStoreRecord, (record) => void (record.queue[1].error = 'Koneksi belum tersedia.'));
    expect((await checkout(4)).ok).toBe(true);

    const stored = await storedRecord();
    expect(stored.queue.map((entry) => (entry.body as { items: { quantity: number }[] }).items[0].quantity)).toEqual([1, 2, 3, 4]);
    expect(stored.queue.map((entry) => entry.error ?? null)).toEqual([null, 'Koneksi belum tersedia.', null, null]);
    expect(stored.rows.products[0].stock).toBe(40);
  });

  it('stores a checkout late on a busy day no larger than one at its start', async () => {
    // A thousand sales over the day's twelve open hours, and the checkout in its last hour.
    const sales = Array.from({ length: BUSY_DAY_SALES }, (_, i) =>
      sale(i + 1, new Date(Date.UTC(2025, 5, 30, 0) + i * 43_000).toISOString(), [{ product_id: 1, quantity: 1, price: 10_000 }]),
    );
    await startOfflineWorld({ rows: { products: [product(1, { stock: 50 })], transactions: sales } });
    goOffline();
    const body = { items: [{ product_id: 1, quantity: 1 }], payment_method: 'cash', created_at: '2025-06-30T11:59:00.000Z' };
    const sizes = await bytesPut(async () => expect((await send('POST', '/transactions', body)).ok).toBe(true));
    expect(sizes.reduce((sum, size) => sum + size, 0)).toBeLessThan(MOST_WRITTEN_BYTES);
  });
});
