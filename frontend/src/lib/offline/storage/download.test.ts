// @vitest-environment jsdom
// The download of a store's copy stores its rows in batches beside the copy's own, shows how many arrived,
// and lets the old rows go only when it is adopted whole; one cut short leaves the copy as it was.
import { afterEach, describe, expect, it } from 'vitest';
import { apiFetch, apiUrl } from '@/lib/api/api';
import { json, scriptNetwork } from '@/lib/session/testSupport';
import { downloadOfflineData } from '../sync/download';
import { offlineStatus } from '../status';
import { product, RECORD_KEY, startOfflineWorld, stopOfflineWorld, storedRecord } from '../testSupport/offlineWorld';
import type { RowBundle } from './rowBundles';
import { OFFLINE_DB_NAME, ROW_BUNDLES_STORE, ROWS_STORE } from './stores';

afterEach(stopOfflineWorld);

const GREETING = { message: 'Pelvin API' };
const catalog = (count: number, first = 1) => Array.from({ length: count }, (_, i) => product(first + i));

// Products from the given list, 100 a page; `failAt` answers that offset of `failing` with a server error.
function shop(products: unknown[], failAt?: number, failing = '/products') {
  return scriptNetwork((sent) => {
    const url = new URL(sent.url);
    if (url.pathname === '/') return json(GREETING);
    const offset = Number(url.searchParams.get('offset'));
    if (url.pathname === failing && offset === failAt) return json({ error: 'x' }, 500);
    if (url.pathname !== '/products') return json([]);
    return json(products.slice(offset, offset + Number(url.searchParams.get('limit'))));
  });
}

// The records under the store's rows keys, of any store and either rows key: single rows, and each bundle's ids.
async function storedLayout(): Promise<{ singles: number; bundles: number[][] }> {
  const db = await new Promise<IDBDatabase>((resolve) => {
    const request = indexedDB.open(OFFLINE_DB_NAME);
    request.onsuccess = () => resolve(request.result);
  });
  const tx = db.transaction([ROWS_STORE, ROW_BUNDLES_STORE]);
  const singles = tx.objectStore(ROWS_STORE).count();
  const bundles = tx.objectStore(ROW_BUNDLES_STORE).getAll();
  await new Promise((resolve) => (tx.oncomplete = resolve));
  db.close();
  return { singles: singles.result, bundles: (bundles.result as RowBundle[]).map((bundle) => bundle.rows.map((row) => row.id as number)) };
}

// 450 products whose pages come in name order, which is not their ids' order: later pages hold lower ids.
const unordered = Array.from({ length: 450 }, (_, i) => product(((i * 7) % 450) + 1, { name: `Produk ${String(i).padStart(3, '0')}` }));
const byId = <T extends { id: number }>(rows: T[]) => [...rows].sort((a, b) => a.id - b.id);

// Every row the database holds, single or in a bundle.
async function storedRowCount(): Promise<number> {
  const { singles, bundles } = await storedLayout();
  return singles + bundles.reduce((sum, ids) => sum + ids.length, 0);
}

describe('the download of the copy', () => {
  it('keeps the copy whole when cut short, then adopts each full download and lets the old rows go', async () => {
    await startOfflineWorld({ rows: { products: [product(1, { name: 'Lama' })] } });
    shop(catalog(250, 1_000), 200);
    await expect(downloadOfflineData()).rejects.toThrow('Data products belum dapat diunduh (500).');
    expect((await storedRecord()).rows.products.map((row) => row.name)).toEqual(['Lama']);

    const shown: number[] = [];
    const stop = offlineStatus.subscribe((status) => {
      if (status.downloaded > 0 && shown.at(-1) !== status.downloaded) shown.push(status.downloaded);
    });
    shop(catalog(150, 2_000));
    await downloadOfflineData();
    stop();
    expect(shown).toEqual([100, 150]);
    expect(offlineStatus.snapshot().downloaded).toBe(0);
    expect((await storedRecord()).rows.products.map((row) => row.id)).toEqual(catalog(150, 2_000).map((row) => row.id));

    shop(catalog(50, 3_000));
    await downloadOfflineData();
    expect((await storedRecord()).rows.products.map((row) => row.id)).toEqual(catalog(50, 3_000).map((row) => row.id));
    // Neither the rows of the download cut short nor those of the copies replaced stay on the disk.
    expect(await storedRowCount()).toBe(50);
  });

  it('stores the rows as bundles in id order, whatever order the pages came in, and reads them back as the server sent them', async () => {
    await startOfflineWorld({ rows: { products: [product(1, { name: 'Lama' })] } });
    shop(unordered);
    await downloadOfflineData();
    const { singles, bundles } = await storedLayout();
    expect(singles).toBe(0);
    expect(bundles.map((ids) => ids.length)).toEqual([200, 200, 50]);
    // Each bundle in id order, and each one's ids above the one before: a row's id names one bundle.
    expect(bundles.flat()).toEqual(byId(unordered).map((row) => row.id));
    expect(byId((await storedRecord()).rows.products)).toEqual(byId(unordered));

    // A device write over the bundles is stored alone and reads back with them.
    const { updateOfflineRecord } = await import('../database');
    const { freshStoreRecord } = await import('../records');
    const { touchRow } = await import('./rowChanges');
    await updateOfflineRecord(RECORD_KEY, freshStoreRecord, (record) => {
      const row = record.rows.products.find((candidate) => candidate.id === 300)!;
      row.stock = 3;
      touchRow(record, 'products', row);
    });
    expect((await storedLayout()).singles).toBe(1);
    const read = byId((await storedRecord()).rows.products);
    expect(read).toEqual(byId(unordered).map((row) => (row.id === 300 ? { ...row, stock: 3 } : row)));
  });

  it.each([
    ['a page of the products', '/products', 300],
    ['the discounts, after the products were stored', '/discounts', 0],
  ])('keeps the old copy whole when %s fails, and leaves nothing of it for the next download', async (_name, failing, offset) => {
    await startOfflineWorld({ rows: { products: [product(1, { name: 'Lama' })] } });
    shop(unordered, offset, failing);
    await expect(downloadOfflineData()).rejects.toThrow(`Data ${failing.slice(1)} belum dapat diunduh (500).`);
    expect((await storedRecord()).rows.products.map((row) => row.name)).toEqual(['Lama']);

    shop(unordered.slice(0, 120));
    await downloadOfflineData();
    expect(byId((await storedRecord()).rows.products)).toEqual(byId(unordered.slice(0, 120)));
    expect(await storedRowCount()).toBe(120);
  });

  it('asks for no page of the copy while a request of the page is on its way', async () => {
    await startOfflineWorld();
    let answerSearch: (answer: Response) => void = () => {};
    const { sent } = scriptNetwork((request) => {
      const url = new URL(request.url);
      if (url.pathname === '/products/page') return new Promise<Response>((resolve) => (answerSearch = resolve));
      if (url.pathname === '/products') return json(catalog(5));
      return json([]);
    });
    const search = apiFetch(apiUrl('/products/page?offset=0&limit=12&search=09'));
    const download = downloadOfflineData();
    await new Promise((resolve) => setTimeout(resolve, 300));
    const copyPages = () => sent.filter((request) => new URL(request.url).pathname === '/products').length;
    expect(copyPages()).toBe(0);
    answerSearch(json({ data: [], total: 0 }));
    await search;
    await download;
    expect(copyPages()).toBe(1);
    expect((await storedRecord()).rows.products.map((row) => row.id)).toEqual(catalog(5).map((row) => row.id));
  });

  it('refuses rows without an id, as it refuses any other bad row, and keeps the copy', async () => {
    await startOfflineWorld({ rows: { products: [product(1)] } });
    shop([{ name: 'Tanpa id' }]);
    await expect(downloadOfflineData()).rejects.toThrow('Data server tidak valid.');
    expect((await storedRecord()).rows.products).toEqual([product(1)]);
  });
});
