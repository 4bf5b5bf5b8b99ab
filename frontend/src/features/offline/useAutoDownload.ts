// The desktop edition downloads the store's copy by itself: after the sign-in and after a store switch,
// while online with no changes waiting, in the background (the sync status shows it), so the first
// outage finds the till ready. One try per store and connection: a failed download is tried again once
// the connection came back or another store was chosen (or by the user's button), never in a loop.
import { useEffect, useRef } from 'react';
import { downloadOfflineData, type OfflineStatus } from '@/lib/offline';

export function useAutoDownload(status: OfflineStatus, storeId: string | null, busy: boolean): void {
  // The store whose download was started while the connection lasted.
  const started = useRef<string | null>(null);
  const online = status.connected && !status.forceOffline;

  useEffect(() => {
    if (!online) started.current = null;
  }, [online]);

  useEffect(() => {
    if (!storeId || !online || busy || status.readyAt !== null || status.pending > 0) return;
    if (started.current === storeId) return;
    started.current = storeId;
    // The cashier page says the copy is not ready and offers to try again.
    void downloadOfflineData().catch(() => undefined);
  }, [storeId, online, busy, status.readyAt, status.pending]);
}
