// The backup file of the open store's copy, and the way out of a change the server refuses for good.
import { currentStoreScope, readStoreRecord, refreshOfflineStatus } from '../account';
import { updateOfflineRecord } from '../database';
import { withDataLock } from '../lock';
import { freshStoreRecord, type QueueEntry, type StoreRecord } from '../records';
import { refusedForGood } from './failure';
import { announceProductId } from '../productIds';
import { backupPieces } from './backupText';

export const BACKUP_TYPE = 'application/json';
export const NOTHING_TO_DISCARD_TEXT = 'Perubahan ini sudah tidak ada di antrean.';
export const QUEUE_CHANGED_TEXT = 'Antrean berubah. Periksa lagi perubahan yang akan dibuang.';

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

// The first queued change when the server refused it for good, so that it blocks every change behind it.
export function refusedChange(record: StoreRecord): QueueEntry | null {
  const head = record.queue[0];
  return head && refusedForGood(head) ? head : null;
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

// The refused change with what would leave the queue with it: the sales among them are named by count
// and total before the user confirms.
export interface RefusedChangeView {
  entry: QueueEntry;
  // The refused change first, then the later ones that name its row.
  leaving: string[];
  sales: number;
  salesTotal: number;
}

const saleTotal = (entry: QueueEntry) => {
  const total = (entry.result as { total_amount?: unknown } | null)?.total_amount;
  return typeof total === 'number' && Number.isFinite(total) ? total : 0;
};

function leavingWith(record: StoreRecord, refused: QueueEntry): QueueEntry[] {
  return [refused, ...record.queue.slice(1).filter((later) => namesRow(later, refused))];
}

export function refusedChangeView(record: StoreRecord): RefusedChangeView | null {
  const refused = refusedChange(record);
  if (!refused) return null;
  const leaving = leavingWith(record, refused);
  const sales = leaving.filter((entry) => entry.resource === 'transactions' && entry.method === 'POST');
  return { entry: refused, leaving: leaving.map((entry) => entry.key), sales: sales.length, salesTotal: sales.reduce((sum, entry) => sum + saleTotal(entry), 0) };
}

// Removes the refused change and the later changes that name its row; answers how many left the queue.
// `shown` holds the changes the user saw leave: when more would go now (a sale queued meanwhile), nothing goes.
export async function discardRefusedChange(key: string, shown: readonly string[]): Promise<number> {
  const scope = currentStoreScope();
  let removed = 0;
  let dropped: number | null = null;
  await withDataLock(scope.recordKey, () =>
    updateOfflineRecord(scope.recordKey, freshStoreRecord, (record) => {
      const refused = refusedChange(record);
      if (!refused || refused.key !== key) throw new Error(NOTHING_TO_DISCARD_TEXT);
      const leaving = new Set(leavingWith(record, refused).map((entry) => entry.key));
      if ([...leaving].some((leaver) => !shown.includes(leaver))) throw new Error(QUEUE_CHANGED_TEXT);
      record.queue = record.queue.filter((entry) => !leaving.has(entry.key));
      removed = leaving.size;
      dropped = refused.resource === 'products' && refused.method === 'POST' && refused.localId < 0 ? refused.localId : null;
    }),
  );
  if (dropped !== null) announceProductId({ from: dropped, to: null });
  await refreshOfflineStatus();
  return removed;
}

// The refused change of the open store, if any (for the screens).
export async function readRefusedChange(): Promise<RefusedChangeView | null> {
  let scope;
  try {
    scope = currentStoreScope();
  } catch {
    return null;
  }
  return refusedChangeView(await readStoreRecord(scope.recordKey));
}
