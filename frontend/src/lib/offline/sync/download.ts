// Replaces the open store's copy with the server's data, 100 rows a request per resource. A call while
// a download is going joins it.
import { apiUrl } from '@/lib/api/api';
import { pageAtRest } from '@/lib/api/foreground';
import { currentStoreScope, readStoreHead, refreshOfflineStatus, type StoreScope } from '../account';
import { startRowDownload, updateOfflineRecord, type RowDownload } from '../database';
import { withDataLock } from '../lock';
import { networkFetch } from '../network';
import { requestPersistentStorage } from '../persistence';
import { freshStoreRecord, OFFLINE_RESOURCES, type OfflineResource } from '../records';
import { isWorkingOffline, setOfflineStatus } from '../status';
import { lostOnTheWay } from './failure';
import { syncHeaders } from './send';

export const DOWNLOAD_OFFLINE_TEXT = 'Hubungkan internet dan pilih mode online untuk mengunduh data.';
export const SYNC_FIRST_TEXT = 'Sync antrean lokal terlebih dahulu sebelum memperbarui data.';
export const INVALID_SERVER_DATA_TEXT = 'Data server tidak valid.';
export const CHANGED_DURING_DOWNLOAD_TEXT = 'Data berubah saat diunduh. Coba lagi setelah sync.';
export const downloadRefusedText = (resource: string, status: number) => `Data ${resource} belum dapat diunduh (${status}).`;
export const DOWNLOAD_PAGE_SIZE = 100;
// No shop comes near it; a server that keeps answering full pages must not fill the device.
export const MAX_DOWNLOAD_ROWS = 1_000_000;

let downloading: Promise<void> | null = null;

// Each page's new rows are kept as they arrive and the count received so far is shown; the list is stored
// in bundles once its last page is in.
async function downloadResource(scope: StoreScope, resource: OfflineResource, into: RowDownload, counted: { rows: number }): Promise<void> {
  const seen = new Set<unknown>();
  let received = 0;
  for (let offset = 0; ;) {
    // Storing a page takes the page's thread: a search the cashier waits for goes first.
    await pageAtRest();
    const url = apiUrl(`/${resource}?offset=${offset}&limit=${DOWNLOAD_PAGE_SIZE}`);
    const response = await networkFetch(url, { headers: syncHeaders(scope.storeId, scope.token) }).catch((error: unknown) => {
      // A request that never got an answer says so in the shop's language, not in the engine's.
      throw lostOnTheWay(error) ? new Error(DOWNLOAD_OFFLINE_TEXT) : error;
    });
    if (!response.ok) {
      // A cashier may not read the sales: the copy then holds none.
      if (resource === 'transactions' && response.status === 403) return;
      throw new Error(downloadRefusedText(resource, response.status));
    }
    const page: unknown = await response.json().catch(() => null);
    if (!Array.isArray(page)) throw new Error(INVALID_SERVER_DATA_TEXT);
    const added: { id: unknown }[] = [];
    for (const row of page) {
      if (typeof row !== 'object' || row === null) throw new Error(INVALID_SERVER_DATA_TEXT);
      const id = (row as { id?: unknown }).id;
      // The copy keeps each row under its id.
      if (typeof id !== 'number' || !Number.isFinite(id)) throw new Error(INVALID_SERVER_DATA_TEXT);
      // A row recorded elsewhere during the download shifts the pages; the row seen first is kept.
      if (seen.has(id)) continue;
      seen.add(id);
      added.push(row as { id: unknown });
    }
    received += added.length;
    if (page.length === DOWNLOAD_PAGE_SIZE && (added.length === 0 || received > MAX_DOWNLOAD_ROWS))
      throw new Error(INVALID_SERVER_DATA_TEXT);
    into.add(resource, added);
    counted.rows += added.length;
    setOfflineStatus({ downloaded: counted.rows });
    if (page.length < DOWNLOAD_PAGE_SIZE) break;
    offset += page.length;
  }
  // Storing a batch takes the page's thread too.
  await into.store(resource, pageAtRest);
}

async function download(scope: StoreScope): Promise<void> {
  if (isWorkingOffline()) throw new Error(DOWNLOAD_OFFLINE_TEXT);
  if ((await readStoreHead(scope.recordKey)).queue.length > 0) throw new Error(SYNC_FIRST_TEXT);
  setOfflineStatus({ preparing: true });
  try {
    const into = await startRowDownload(scope.recordKey, () => freshStoreRecord().rows);
    const counted = { rows: 0 };
    for (const resource of OFFLINE_RESOURCES) await downloadResource(scope, resource, into, counted);
    await updateOfflineRecord(scope.recordKey, freshStoreRecord, (record) => {
      if (record.queue.length > 0) throw new Error(CHANGED_DURING_DOWNLOAD_TEXT);
      record.rows = into.rows;
      record.readyAt = new Date().toISOString();
    });
    await requestPersistentStorage();
  } finally {
    setOfflineStatus({ preparing: false, downloaded: 0 });
  }
}

async function downloadInScope(): Promise<void> {
  const scope = currentStoreScope();
  await withDataLock(scope.recordKey, () => download(scope));
}

export function downloadOfflineData(): Promise<void> {
  if (downloading) return downloading;
  // Begun on a later tick: a scope that fails at once must still find the download here to forget.
  const run = Promise.resolve()
    .then(downloadInScope)
    .finally(async () => {
      if (downloading === run) downloading = null;
      await refreshOfflineStatus().catch(() => undefined);
    });
  downloading = run;
  return run;
}
