// The backup file of the open store's copy, and the way out of a change the server refuses for good.
import { currentStoreScope, readStoreRecord, refreshOfflineStatus } from '../account';
import { UNCHANGED, updateOfflineRecord } from '../database';
import { withDataLock } from '../lock';
import { freshStoreRecord, type QueueEntry, type StoreRecord } from '../records';
import { backupPieces } from './backupText';

export const BACKUP_TYPE = 'application/json';
export const NOTHING_TO_DISCARD_TEXT = 'Perubahan ini sudah tidak ada di antrean.';

export interface OfflineBackup {
  fileName: string;
  type: string;
  // The file's text in pieces, for a Blob; `text` joins them.
  parts: string[];
  readonly text: string;
  // The queued changes the file holds.
  queueKeys: string[];
}

// The file holds the whole store record; it never holds a token.
export async function exportOfflineBackup(): Promise<OfflineBackup> {
  const scope = currentStoreScope();
  const record = await readStoreRecord(scope.recordKey);
  const parts = await backupPieces({ user_id: scope.userId, organization_id: scope.storeId, data: record });
  return {
    fileName: `lumaro-offline-${scope.storeId}.json`,
    type: BACKUP_TYPE,
    parts,
    get text() {
      return parts.join('');
    },
    queueKeys: record.queue.map((entry) => entry.key),
  };
}

// Statuses a retry may get past: the session, access, a time-out or a rate limit.
const PASSING_REFUSALS = [401, 403, 408, 429];

// The first queued change when the server refused it for good, so that it blocks every change behind it.
export function refusedChange(record: StoreRecord): QueueEntry | null {
  const head = record.queue[0];
  const status = head?.errorStatus;
  if (!head || status === undefined || status < 400 || status >= 500 || PASSING_REFUSALS.includes(status)) return null;
  return head;
}

function namesRow(later: QueueEntry, refused: QueueEntry): boolean {
  if (later.resource === refused.resource && later.localId === refused.localId) return true;
  // A row made on this device that the server never took: what refers to it can never be sent either.
  if (refused.resource !== 'products' || refused.method !== 'POST' || refused.localId >= 0) return false;
  const id = refused.localId;
  const lines = (value: unknown) => (Array.isArray(value) ? value : []) as { product_id?: unknown }[];
  const receipt = later.body.offline_receipt as { items?: unknown } | undefined;
  return (
    later.body.product_id === id || lines(later.body.items).some((line) => line?.product_id === id) || lines(receipt?.items).some((line) => line?.product_id === id)
  );
}

// Removes the refused change and the later changes that name its row; answers how many left the queue.
export async function discardRefusedChange(key: string): Promise<number> {
  const scope = currentStoreScope();
  let removed = 0;
  await withDataLock(scope.recordKey, () =>
    updateOfflineRecord(scope.recordKey, freshStoreRecord, (record) => {
      const refused = refusedChange(record);
      if (!refused || refused.key !== key) throw new Error(NOTHING_TO_DISCARD_TEXT);
      const kept = record.queue.slice(1).filter((later) => !namesRow(later, refused));
      removed = record.queue.length - kept.length;
      record.queue = kept;
      return removed > 0 ? record : UNCHANGED;
    }),
  );
  await refreshOfflineStatus();
  return removed;
}

// The refused change of the open store, if any (for the screens).
export async function readRefusedChange(): Promise<QueueEntry | null> {
  let scope;
  try {
    scope = currentStoreScope();
  } catch {
    return null;
  }
  return refusedChange(await readStoreRecord(scope.recordKey));
}
