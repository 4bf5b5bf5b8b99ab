// The MCP tab's state for one store: the connections and activity (only the newest load writes), the app
// chosen and opened, the install followed for 600 s, revocation and the copied address.
import { useCallback, useEffect, useRef, useState } from 'react';
import { openExternalUrl } from '@/lib/shell/openExternalUrl';
import { INITIAL_AI_APP, aiAppTarget, detectAiApp, mcpServerUrl, type AiApp } from './aiApps';
import { ConnectFetchError } from './connectFetch';
import { CONNECTION_TEXTS, fetchActivity, fetchConnections, revokeConnection, type AiConnectActivity, type AiConnection } from './connectionsApi';
import {
  PENDING_LIFETIME_MS,
  isInstallDone,
  isPendingValid,
  readPendingInstall,
  removePendingInstall,
  savePendingInstall,
  type PendingInstall,
} from './pendingInstall';

export const COPIED_MS = 2_000;
export const COPY_FAILED_TEXT = 'URL tidak dapat disalin. Pilih dan salin secara manual.';
export const OPEN_FAILED_TEXT =
  'Aplikasi AI belum dapat dibuka. Gunakan tautan di bawah, atau buka alamatnya di browser dan ikuti panduan pemasangan.';

export interface McpConnections {
  serverUrl: string;
  app: AiApp;
  chooseApp: (app: AiApp) => void;
  connections: AiConnection[];
  activity: AiConnectActivity[];
  loading: boolean;
  ready: boolean;
  error: string | null;
  activityNotice: string | null;
  copied: boolean;
  revokingId: string | null;
  pending: PendingInstall | null;
  reconnectName: string | null;
  openError: string | null;
  canConnect: boolean;
  load: (quiet?: boolean) => Promise<void>;
  copyUrl: () => Promise<void>;
  connect: (app?: AiApp) => void;
  reconnect: (connection: AiConnection) => void;
  revoke: (id: string) => Promise<void>;
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : '');

export function useMcpConnections(storeId: string | null): McpConnections {
  const serverUrl = mcpServerUrl();
  const [app, chooseApp] = useState<AiApp>(INITIAL_AI_APP);
  const [connections, setConnections] = useState<AiConnection[]>([]);
  const [activity, setActivity] = useState<AiConnectActivity[]>([]);
  const [loading, setLoading] = useState(true);
  const [ready, setReady] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [activityNotice, setActivityNotice] = useState<string | null>(null);
  const [copied, setCopied] = useState(false);
  const [revokingId, setRevokingId] = useState<string | null>(null);
  const [pending, setPendingState] = useState<PendingInstall | null>(() => (storeId ? readPendingInstall(storeId, Date.now()) : null));
  const [reconnectName, setReconnectName] = useState<string | null>(null);
  const [openError, setOpenError] = useState<string | null>(null);
  const loadNumber = useRef(0);
  // The panel is mounted per store, so "still mounted" is "the store is unchanged".
  const alive = useRef(true);
  const pendingRef = useRef(pending);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const setPending = useCallback((next: PendingInstall | null) => {
    pendingRef.current = next;
    setPendingState(next);
  }, []);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
      clearTimeout(copiedTimer.current);
    };
  }, []);

  const load = useCallback(
    async (quiet = false) => {
      const number = ++loadNumber.current;
      const current = () => alive.current && number === loadNumber.current;
      if (!storeId) {
        setReady(false);
        setLoading(false);
        return;
      }
      if (!quiet) {
        setReady(false);
        setLoading(true);
        setError(null);
      }
      try {
        const [listed, recent] = await Promise.allSettled([fetchConnections(storeId), fetchActivity(storeId)]);
        if (!current()) return;
        if (listed.status === 'rejected') throw listed.reason;
        const activityList = recent.status === 'fulfilled' ? recent.value : null;
        setConnections(listed.value);
        setActivity(activityList ?? []);
        setActivityNotice(activityList ? null : CONNECTION_TEXTS.activity);
        setError(null);
        setReady(true);
        const now = Date.now();
        const inMemory = pendingRef.current && isPendingValid(pendingRef.current, now) ? pendingRef.current : null;
        const install = readPendingInstall(storeId, now) ?? inMemory;
        if (install && isInstallDone(install, listed.value)) {
          removePendingInstall(storeId);
          setPending(null);
          setReconnectName(null);
        } else setPending(install);
      } catch (failure) {
        if (!current()) return;
        setReady(false);
        setError(failure instanceof ConnectFetchError ? CONNECTION_TEXTS.unreachable : messageOf(failure) || CONNECTION_TEXTS.loadFailed);
      } finally {
        if (current()) setLoading(false);
      }
    },
    [storeId, setPending],
  );

  useEffect(() => {
    void load(false);
    const quietly = () => {
      if (document.visibilityState === 'visible') void load(true);
    };
    window.addEventListener('focus', quietly);
    document.addEventListener('visibilitychange', quietly);
    return () => {
      window.removeEventListener('focus', quietly);
      document.removeEventListener('visibilitychange', quietly);
    };
  }, [load]);

  // The install is forgotten when its 600 s are over, also when it was read back after a reload.
  useEffect(() => {
    if (!pending || !storeId) return;
    const timer = setTimeout(
      () => {
        removePendingInstall(storeId);
        setPending(null);
      },
      Math.max(0, pending.at + PENDING_LIFETIME_MS - Date.now()),
    );
    return () => clearTimeout(timer);
  }, [pending, storeId, setPending]);

  const copyUrl = useCallback(async () => {
    try {
      await navigator.clipboard.writeText(serverUrl);
      if (!alive.current) return;
      setCopied(true);
      clearTimeout(copiedTimer.current);
      copiedTimer.current = setTimeout(() => setCopied(false), COPIED_MS);
    } catch {
      if (alive.current) setOpenError(COPY_FAILED_TEXT);
    }
  }, [serverUrl]);

  const canConnect = ready && !loading && storeId !== null;

  const connect = useCallback(
    (target: AiApp = app) => {
      if (!canConnect || !storeId) return;
      setOpenError(null);
      if (target === 'ChatGPT / Codex') void copyUrl();
      const install = { app: target, at: Date.now() };
      savePendingInstall(storeId, install);
      setPending(install);
      // Opened in the same turn as the press, so the browser does not take it for a pop-up.
      openExternalUrl(aiAppTarget(target, serverUrl)).catch(() => {
        if (!alive.current) return;
        removePendingInstall(storeId);
        setPending(null);
        setOpenError(OPEN_FAILED_TEXT);
      });
    },
    [app, canConnect, storeId, copyUrl, serverUrl, setPending],
  );

  const reconnect = useCallback(
    (connection: AiConnection) => {
      setReconnectName(connection.name);
      const detected = detectAiApp(connection.name);
      if (!detected) return;
      chooseApp(detected);
      connect(detected);
    },
    [connect],
  );

  const revoke = useCallback(
    async (id: string) => {
      if (!storeId) return;
      setRevokingId(id);
      setError(null);
      try {
        await revokeConnection(storeId, id);
        if (alive.current) await load(false);
      } catch (failure) {
        if (!alive.current) return;
        setError(failure instanceof ConnectFetchError ? CONNECTION_TEXTS.revokeFailed : messageOf(failure) || CONNECTION_TEXTS.revokeFailed);
      } finally {
        if (alive.current) setRevokingId(null);
      }
    },
    [storeId, load],
  );

  return {
    serverUrl,
    app,
    chooseApp,
    connections,
    activity,
    loading,
    ready,
    error,
    activityNotice,
    copied,
    revokingId,
    pending,
    reconnectName,
    openError,
    canConnect,
    load,
    copyUrl,
    connect,
    reconnect,
    revoke,
  };
}
