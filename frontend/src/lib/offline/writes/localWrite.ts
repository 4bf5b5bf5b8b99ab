// A change made on the device: checked and applied to the copy and queued in one store update under the
// store's lock, then sent at once when it is the only change waiting and the API can be reached.
import { activeStoreId, currentStoreScope, openUserId, statusOfRecord, type StoreScope } from '../account';
import { UNCHANGED, updateOfflineRecord } from '../database';
import { withDataLock } from '../lock';
import { localResponse } from '../network';
import { freshStoreRecord, type OfflineResource, type QueueEntry, type QueueMethod, type StoreRecord } from '../records';
import { applySyncResult } from '../sync/applyResult';
import { failureText, noteFailure } from '../sync/failure';
import { announceProductId, productIdChangeOf, type ProductIdChange } from '../productIds';
import { isRetryableSyncError, sendQueuedMutation } from '../sync/send';
import { isWorkingOffline, offlineStatus, setOfflineStatus } from '../status';
import { assertSameCheckout } from './checkout';
import { applyLocalMutation } from './mutation';
import { undoLocalMutation } from './undo';

export const WAIT_BEFORE_SAVING_TEXT = 'Tunggu proses data selesai sebelum menyimpan perubahan.';
export const SCOPE_CHANGED_TEXT = 'Akun/toko berubah.';
export const SAVED_LOCALLY_PREFIX = 'Perubahan disimpan lokal. ';

// Refusals that will not change on a retry: an online user would have seen them at once.
const DEFINITE_REFUSALS = [400, 404, 409, 410, 422];

const STATUS_OF: Record<QueueMethod, number> = { POST: 201, PATCH: 200, DELETE: 204 };

type Outcome = { completed: unknown } | { entry: QueueEntry; added: boolean };

function publish(record: StoreRecord, scope: StoreScope): void {
  if (openUserId() === scope.userId && activeStoreId() === scope.storeId) setOfflineStatus(statusOfRecord(record));
}

const statusOf = (error: unknown) => (error as { status?: number } | null)?.status;

async function sendAtOnce(scope: StoreScope, entry: QueueEntry, added: boolean): Promise<Response> {
  const status = STATUS_OF[entry.method];
  try {
    const row = await sendQueuedMutation(entry, scope.storeId, scope.token);
    let renamed: ProductIdChange | null = null;
    const record = await updateOfflineRecord(scope.recordKey, freshStoreRecord, (stored) => {
      const queued = stored.queue.find((candidate) => candidate.key === entry.key);
      renamed = queued ? productIdChangeOf(queued, row) : null;
      return queued ? applySyncResult(stored, queued, row) : UNCHANGED;
    });
    if (renamed) announceProductId(renamed);
    publish(record, scope);
    return localResponse(row ?? entry.result, status);
  } catch (error) {
    const text = failureText(entry, error);
    const refusal = statusOf(error);
    if (added && refusal !== undefined && DEFINITE_REFUSALS.includes(refusal)) {
      // Nothing else waits behind it: take the change back and answer as the server did.
      const record = await updateOfflineRecord(scope.recordKey, freshStoreRecord, (stored) => {
        const queued = stored.queue.find((candidate) => candidate.key === entry.key);
        if (!queued || stored.queue.length !== 1) return UNCHANGED;
        undoLocalMutation(stored, queued);
      });
      publish(record, scope);
      if (!record.queue.some((queued) => queued.key === entry.key)) return localResponse({ error: text }, refusal);
    }
    const record = await updateOfflineRecord(scope.recordKey, freshStoreRecord, (stored) => {
      const queued = stored.queue.find((candidate) => candidate.key === entry.key);
      if (!queued) return UNCHANGED;
      noteFailure(queued, error, Date.now());
    });
    publish(record, scope);
    if (!isRetryableSyncError(error)) setOfflineStatus({ error: SAVED_LOCALLY_PREFIX + text });
    return localResponse(entry.result, status);
  }
}

export async function localWrite(resource: OfflineResource, method: QueueMethod, id: number | null, body: unknown): Promise<Response> {
  const { syncing, preparing } = offlineStatus.snapshot();
  if (syncing || preparing) throw new Error(WAIT_BEFORE_SAVING_TEXT);
  const scope = currentStoreScope();
  return withDataLock(scope.recordKey, async () => {
    if (openUserId() !== scope.userId || activeStoreId() !== scope.storeId) throw new Error(SCOPE_CHANGED_TEXT);
    setOfflineStatus({ writing: true });
    try {
      const given = (typeof body === 'object' && body !== null ? body : {}) as Record<string, unknown>;
      const key = typeof given.idempotency_key === 'string' ? given.idempotency_key : null;
      let outcome!: Outcome;
      const record = await updateOfflineRecord(scope.recordKey, freshStoreRecord, (stored) => {
        const confirmed = key === null ? undefined : stored.completed[key];
        if (confirmed) {
          assertSameCheckout(given, confirmed.request);
          outcome = { completed: confirmed.result };
          return UNCHANGED;
        }
        const queued = key === null ? undefined : stored.queue.find((entry) => entry.key === key);
        if (queued) {
          assertSameCheckout(given, queued.body);
          outcome = { entry: queued, added: false };
          return UNCHANGED;
        }
        outcome = { entry: applyLocalMutation(stored, resource, method, id, body), added: true };
      });
      if ('completed' in outcome) return localResponse(outcome.completed, 201);
      publish(record, scope);
      if (!isWorkingOffline() && record.queue.length === 1) return await sendAtOnce(scope, outcome.entry, outcome.added);
      return localResponse(outcome.entry.result, STATUS_OF[outcome.entry.method]);
    } finally {
      setOfflineStatus({ writing: false });
    }
  });
}
