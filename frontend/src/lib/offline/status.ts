// The offline status shared by every screen: one snapshot object, replaced on every change.
export interface OfflineStatus {
  connected: boolean;
  forceOffline: boolean;
  pending: number;
  syncing: boolean;
  preparing: boolean;
  // Rows a running download has received and stored so far.
  downloaded: number;
  writing: boolean;
  readyAt: string | null;
  lastSync: string | null;
  error: string | null;
}

type Listener = (status: OfflineStatus) => void;

function browserOnline(): boolean {
  return typeof navigator === 'undefined' || typeof navigator.onLine !== 'boolean' ? true : navigator.onLine;
}

function startStatus(): OfflineStatus {
  return {
    connected: browserOnline(),
    forceOffline: false,
    pending: 0,
    syncing: false,
    preparing: false,
    downloaded: 0,
    writing: false,
    readyAt: null,
    lastSync: null,
    error: null,
  };
}

let current = startStatus();
const listeners = new Set<Listener>();

export const offlineStatus = {
  subscribe(listener: Listener): () => void {
    listeners.add(listener);
    return () => listeners.delete(listener);
  },
  snapshot(): OfflineStatus {
    return current;
  },
};

export function setOfflineStatus(partial: Partial<OfflineStatus>): void {
  const keys = Object.keys(partial) as (keyof OfflineStatus)[];
  if (keys.every((key) => current[key] === partial[key])) return;
  current = { ...current, ...partial };
  for (const listener of [...listeners]) listener(current);
}

export function setConnected(connected: boolean): void {
  if (current.connected !== connected) setOfflineStatus({ connected });
}

export function isWorkingOffline(): boolean {
  return current.forceOffline || !current.connected || !browserOnline();
}

export function resetOfflineStatusForTests(): void {
  current = startStatus();
  listeners.clear();
}
