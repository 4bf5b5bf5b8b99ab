// The state of the offline provider: the connectivity watch, the sync prompt and the user's actions.
import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from 'react';
import {
  discardRefusedChange,
  downloadOfflineData,
  exportOfflineBackup,
  offlineStatus,
  probeApi,
  readRefusedChange,
  setConnected,
  setForceOffline,
  syncOfflineQueue,
  type RefusedChangeView,
} from '@/lib/offline';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import {
  BACKUP_FAILED_TEXT,
  DISCONNECTED_NOTICE,
  MANUAL_UNREACHABLE_NOTICE,
  MODE_FAILED_TEXT,
  OFFLINE_MODE_NOTICE,
  OFFLINE_SYNCED_EVENT,
  ONLINE_MODE_NOTICE,
  SYNC_FAILED_TEXT,
  discardedNotice,
  errorText,
  syncDoneText,
} from './offlineTexts';
import { watchBackupSave } from './backupSave';
import { nextPrompt } from './promptState';

export const PROBE_INTERVAL_MS = 15_000;
const RELEASE_LINK_MS = 1_000;

function offerDownload(fileName: string, type: string, parts: string[]): void {
  const address = URL.createObjectURL(new Blob(parts, { type }));
  const link = document.createElement('a');
  link.href = address;
  link.download = fileName;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(address), RELEASE_LINK_MS);
}

export function useOfflineSync() {
  const status = useSyncExternalStore(offlineStatus.subscribe, offlineStatus.snapshot);
  const { currentOrganization } = useOrganization();
  const storeId = currentOrganization?.id ?? null;
  const [dialogOpen, setDialogOpen] = useState(false);
  const [notice, setNotice] = useState<string | null>(null);
  const [result, setResult] = useState<string | null>(null);
  const [refused, setRefused] = useState<RefusedChangeView | null>(null);
  // The store and queued changes of the last backup the device saved.
  const [backedUp, setBackedUp] = useState<{ storeId: string | null; keys: Set<string> } | null>(null);
  const prompted = useRef(false);
  const lastConnected = useRef(status.connected);
  const busy = status.syncing || status.preparing || status.writing;
  // A confirmed run until its result is shown: the store's flags drop a moment before that, and a question
  // opened in between would lie under the result, out of the user's reach.
  const [reporting, setReporting] = useState(false);

  useEffect(() => {
    const onOffline = () => {
      setConnected(false);
      prompted.current = false;
      setNotice(DISCONNECTED_NOTICE);
    };
    const onOnline = () => void probeApi();
    window.addEventListener('offline', onOffline);
    window.addEventListener('online', onOnline);
    const timer = setInterval(() => {
      if (!offlineStatus.snapshot().syncing) void probeApi();
    }, PROBE_INTERVAL_MS);
    void probeApi();
    return () => {
      window.removeEventListener('offline', onOffline);
      window.removeEventListener('online', onOnline);
      clearInterval(timer);
    };
  }, []);

  useEffect(() => {
    prompted.current = false;
  }, [storeId]);

  useEffect(() => {
    const step = nextPrompt({
      wasConnected: lastConnected.current,
      connected: status.connected,
      forceOffline: status.forceOffline,
      pending: status.pending,
      busy: busy || reporting,
      prompted: prompted.current,
    });
    lastConnected.current = status.connected;
    prompted.current = step.prompted;
    if (step.notice) setNotice(step.notice);
    if (step.open) setDialogOpen(true);
  }, [status.connected, status.forceOffline, status.pending, busy, reporting, storeId]);

  useEffect(() => {
    let current = true;
    void readRefusedChange()
      .catch(() => null)
      .then((entry) => {
        if (current) setRefused(entry);
      });
    return () => {
      current = false;
    };
  }, [status.pending, status.error, storeId]);

  const manual = useCallback(async () => {
    if (await probeApi()) setDialogOpen(true);
    else setNotice(MANUAL_UNREACHABLE_NOTICE);
  }, []);

  const confirm = useCallback(async () => {
    prompted.current = true;
    setDialogOpen(false);
    setNotice(null);
    setReporting(true);
    try {
      if (offlineStatus.snapshot().forceOffline) await setForceOffline(false);
      const sent = await syncOfflineQueue();
      setResult(syncDoneText(sent));
      window.dispatchEvent(new Event(OFFLINE_SYNCED_EVENT));
    } catch (error) {
      setResult(errorText(error, SYNC_FAILED_TEXT));
    } finally {
      setReporting(false);
    }
  }, []);

  const toggle = useCallback(async (online: boolean) => {
    try {
      const now = offlineStatus.snapshot();
      if (!online && now.connected && now.pending === 0) await downloadOfflineData();
      await setForceOffline(!online);
      setNotice(online ? ONLINE_MODE_NOTICE : OFFLINE_MODE_NOTICE);
    } catch (error) {
      setNotice(errorText(error, MODE_FAILED_TEXT));
    }
  }, []);

  const backup = useCallback(async () => {
    try {
      const file = await exportOfflineBackup();
      const saved = await watchBackupSave(file.fileName);
      offerDownload(file.fileName, file.type, file.parts);
      if (await saved()) setBackedUp({ storeId, keys: new Set(file.queueKeys) });
      else setNotice(BACKUP_FAILED_TEXT);
    } catch (error) {
      setNotice(errorText(error, BACKUP_FAILED_TEXT));
    }
  }, [storeId]);

  const discard = useCallback(async () => {
    if (!refused) return;
    try {
      setNotice(discardedNotice(await discardRefusedChange(refused.entry.key, refused.leaving)));
      setResult(null);
    } catch (error) {
      setNotice(errorText(error, SYNC_FAILED_TEXT));
    }
  }, [refused]);

  return {
    status,
    storeName: currentOrganization?.name ?? '',
    storeId,
    notice,
    busy,
    local: status.forceOffline || !status.connected,
    dialogOpen,
    closeDialog: () => setDialogOpen(false),
    confirm,
    result,
    closeResult: () => setResult(null),
    manual,
    toggle,
    backup,
    refused,
    // A refused change may go only when a saved backup holds it and every change that leaves with it.
    backupSaved: refused !== null && backedUp?.storeId === storeId && refused.leaving.every((key) => backedUp.keys.has(key)),
    discard,
  };
}
