// Sends the queued changes of the open store one by one, in the order they were made, then downloads
// the copy afresh. A call while a run is going joins it.
import { activeStoreId, currentStoreScope, openUserId, readStoreRecord, refreshOfflineStatus, statusOfRecord, type StoreScope } from '../account';
import { UNCHANGED, updateOfflineRecord } from '../database';
import { withDataLock } from '../lock';
import { freshStoreRecord } from '../records';
import { offlineStatus, setOfflineStatus } from '../status';
import { applySyncResult } from './applyResult';
import { downloadOfflineData } from './download';
import { failureText, lostOnTheWay, noteFailure, NOT_REACHABLE_TEXT } from './failure';
import { probeApi } from './probe';
import { announceProductId, productIdChangeOf, type ProductIdChange } from '../productIds';
import { sendQueuedMutation, SyncError } from './send';

export { NOT_REACHABLE_TEXT };

export const CHOOSE_ONLINE_TEXT = 'Pilih mode online sebelum sync. Antrean lokal tetap tersimpan.';
export const SCOPE_CHANGED_DURING_SYNC_TEXT = 'Akun/toko berubah. Sync dihentikan.';

let running: Promise<number> | null = null;

function publish(scope: StoreScope, record: Parameters<typeof statusOfRecord>[0]): void {
  if (openUserId() === scope.userId && activeStoreId() === scope.storeId) setOfflineStatus(statusOfRecord(record));
}

async function sendAll(scope: StoreScope): Promise<number> {
  if (offlineStatus.snapshot().forceOffline) throw new Error(CHOOSE_ONLINE_TEXT);
  if (!(await probeApi())) throw new Error(NOT_REACHABLE_TEXT);
  setOfflineStatus({ syncing: true, error: null });
  let sent = 0;
  try {
    let record = await readStoreRecord(scope.recordKey);
    for (;;) {
      if (openUserId() !== scope.userId || activeStoreId() !== scope.storeId) throw new Error(SCOPE_CHANGED_DURING_SYNC_TEXT);
      const entry = record.queue[0];
      if (!entry) return sent;
      try {
        const row = await sendQueuedMutation(entry, scope.storeId, scope.token);
        let renamed: ProductIdChange | null = null;
        record = await updateOfflineRecord(scope.recordKey, freshStoreRecord, (stored) => {
          const queued = stored.queue.find((candidate) => candidate.key === entry.key);
          renamed = queued ? productIdChangeOf(queued, row) : null;
          return queued ? applySyncResult(stored, queued, row) : UNCHANGED;
        });
        if (renamed) announceProductId(renamed);
      } catch (caught) {
        const error = lostOnTheWay(caught) ? new SyncError(failureText(entry, caught)) : caught;
        const kept = await updateOfflineRecord(scope.recordKey, freshStoreRecord, (stored) => {
          const queued = stored.queue.find((candidate) => candidate.key === entry.key);
          if (!queued) return UNCHANGED;
          noteFailure(queued, caught, Date.now());
        }).catch(() => null);
        if (kept) publish(scope, kept);
        throw error;
      }
      sent += 1;
      publish(scope, record);
    }
  } finally {
    setOfflineStatus({ syncing: false });
  }
}

async function sendThenDownload(): Promise<number> {
  const scope = currentStoreScope();
  const sent = await withDataLock(scope.recordKey, () => sendAll(scope));
  // The download takes the lock again, after the run has left it.
  await downloadOfflineData();
  return sent;
}

export function syncOfflineQueue(): Promise<number> {
  if (running) return running;
  // Begun on a later tick: a scope that fails at once must still find the run here to forget.
  const run = Promise.resolve()
    .then(sendThenDownload)
    .finally(async () => {
      if (running === run) running = null;
      await refreshOfflineStatus().catch(() => undefined);
    });
  running = run;
  return run;
}

export function syncRunning(): boolean {
  return running !== null;
}
