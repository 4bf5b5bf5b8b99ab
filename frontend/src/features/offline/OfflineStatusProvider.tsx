// The offline provider of the shell edition: it watches the connection, asks to sync when the API is back
// or changes wait, and reports the result; it downloads the store's copy by itself while online.
import { useMemo, type ReactNode } from 'react';
import { OfflineContext, type OfflineContextValue } from './offlineContext';
import { SyncDialog } from './SyncDialog';
import { SyncResultDialog } from './SyncResultDialog';
import { useOfflineSync } from './useOfflineSync';
import { prepareOfflineCopy } from './prepareOfflineCopy';
import { useAutoDownload } from './useAutoDownload';

export function OfflineStatusProvider({ children }: { children: ReactNode }) {
  const sync = useOfflineSync();
  const { status, notice, busy, local, manual, toggle, backup, refused, backupSaved, discard } = sync;
  useAutoDownload(status, sync.storeId, busy);
  const value = useMemo<OfflineContextValue>(
    () => ({ status, notice, busy, local, manual, toggle, backup, refused, backupSaved, discard, prepare: prepareOfflineCopy }),
    [status, notice, busy, local, manual, toggle, backup, refused, backupSaved, discard],
  );
  return (
    <OfflineContext.Provider value={value}>
      {children}
      <SyncDialog
        open={sync.dialogOpen}
        storeName={sync.storeName}
        pending={status.pending}
        forceOffline={status.forceOffline}
        error={status.error}
        onLater={sync.closeDialog}
        onConfirm={() => void sync.confirm()}
      />
      <SyncResultDialog result={sync.result} onClose={sync.closeResult} />
    </OfflineContext.Provider>
  );
}
