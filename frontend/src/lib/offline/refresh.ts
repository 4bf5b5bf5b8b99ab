// After a change made online, the device's copy of the changed row is brought up to date.
import type { Transaction } from '@/lib/api/records';
import { activeStoreId, openUserId, type StoreScope } from './account';
import { updateOfflineRecord } from './database';
import { replaceLocalTransaction } from './localStock';
import { networkFetch } from './network';
import { freshStoreRecord, isOfflineResource, type OfflineResource } from './records';
import { dropRow, touchRow } from './storage/rowChanges';
import { setOfflineStatus } from './status';

export const REFRESH_FAILED_TEXT = 'Perubahan berhasil disimpan. Gunakan Sync manual untuk memperbarui data offline.';

interface ChangedRow {
  resource: OfflineResource;
  id: number;
  deletion: boolean;
}

function changedRow(url: URL, method: string, body: unknown): ChangedRow | null {
  const segments = url.pathname.split('/').filter(Boolean);
  let resource: OfflineResource;
  let id: number;
  if (segments[0] === 'inventory') {
    resource = 'products';
    id = Number((body as { product_id?: unknown } | null)?.product_id);
  } else if (isOfflineResource(segments[0]) && segments.length >= 2 && /^-?\d+$/.test(segments[1])) {
    resource = segments[0];
    id = Number(segments[1]);
  } else return null;
  if (!Number.isInteger(id) || id === 0) return null;
  return { resource, id, deletion: method === 'DELETE' && segments.length === 2 };
}

// Never throws: a failure leaves the copy as it was and says so in the status.
export async function refreshChangedRecord(scope: StoreScope, url: URL, method: string, body: unknown, headers: Headers): Promise<void> {
  const changed = changedRow(url, method, body);
  if (!changed) return;
  const sameScope = () => openUserId() === scope.userId && activeStoreId() === scope.storeId;
  try {
    let row: { id?: unknown } | null = null;
    if (!changed.deletion) {
      const answer = await networkFetch(`${url.origin}/${changed.resource}/${changed.id}`, { headers });
      if (!answer.ok) return;
      row = (await answer.json()) as { id?: unknown } | null;
      if (row?.id !== changed.id) return;
    }
    if (!sameScope()) return;
    await updateOfflineRecord(scope.recordKey, freshStoreRecord, (record) => {
      // Queued changes are sent before the copy is downloaded again; the copy is left for that download.
      if (record.queue.length > 0) return;
      const list = record.rows[changed.resource] as { id: number }[];
      const at = list.findIndex((entry) => entry.id === changed.id);
      if (changed.deletion) {
        if (at >= 0) list.splice(at, 1);
        dropRow(record, changed.resource, changed.id);
      } else if (changed.resource === 'transactions') {
        // A sale edited or voided online gives its old units back and takes its new ones on the device too.
        replaceLocalTransaction(record, row as Transaction);
      } else {
        if (at >= 0) list[at] = row as { id: number };
        else list.push(row as { id: number });
        touchRow(record, changed.resource, row as { id: number });
      }
    });
  } catch {
    setOfflineStatus({ error: REFRESH_FAILED_TEXT });
  }
}
