// @vitest-environment jsdom
// The download of a store's copy stores its rows in batches beside the copy's own, shows how many arrived,
// and lets the old rows go only when it is adopted whole; one cut short leaves the copy as it was.
import { afterEach, describe, expect, it } from 'vitest';
import { apiFetch, apiUrl } from '@/lib/api/api';
import { json, scriptNetwork } from '@/lib/session/testSupport';
import { downloadOfflineData } from '../sync/download';
import { offlineStatus } from '../status';
import { product, startOfflineWorld, stopOfflineWorld, storedRecord } from '../testSupport/offlineWorld';
import type { RowBundle } from './rowBundles';
import { OFFLINE_DB_NAME, ROW_BUNDLES_STORE, ROWS_STORE } from './stores';

afterEach(stopOfflineWorld);

const GREETING = { message: 'Pelvin API' };
const catalog = (count: number, first = 1) => Array.from({ length: count }, (_, i) => product(first + i));

// Products from the given list, 100 a page; `failAt` answers that offset with a server error.
function shop(products: unknown[], failAt?: number) {
  return scriptNetwork((sent) => {
    const url = new URL(sent.url);
    if (url.pathname === '/') return json(GREETING);
    const offset = Number(url.searchParams.get('offset'));
    if (url.pathname !== '/products') return json([]);
    if (offset === failAt) return json({ error: 'x' }, 500);
    return json(products.slice(offset, offset + Number(url.searchParams.get('limit'))));
  });
}

// Every row the database holds, single or in a bundle, of any store and either rows key.
async function storedRowCount(): Promise<number> {
  const db = await new Promise<IDBDatabase>((resolve) => {
    const request = indexedDB.open(OFFLINE_DB_NAME);
    request.onsuccess = () => resolve(request.result);
  });
  const tx = db.transaction([ROWS_STORE, ROW_BUNDLES_STORE]);
  const singles = tx.objectStore(ROWS_STORE).count();
  const bundles = tx.objectStore(ROW_BUNDLES_STORE).getAll();
  await new Promise((resolve) => (tx.oncomplete = resolve));
  db.close();
  return singles.result + (bundles.result as RowBundle[]).reduce((sum, bundle) => sum + bundle.rows.length, 0);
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
