// What the offline provider offers the settings block and the dialogs.
import { createContext, useContext } from 'react';
import type { OfflineStatus, RefusedChangeView } from '@/lib/offline';

export interface OfflineContextValue {
  status: OfflineStatus;
  notice: string | null;
  busy: boolean;
  local: boolean;
  manual: () => Promise<void>;
  toggle: (online: boolean) => Promise<void>;
  backup: () => Promise<void>;
  // A change the server refused for good, which blocks the queue; discarding waits for a saved backup.
  refused: RefusedChangeView | null;
  backupSaved: boolean;
  discard: () => Promise<void>;
  // Downloads the store's copy now; answers the failure's text, or null when the copy is ready.
  prepare: () => Promise<string | null>;
}

export const OfflineContext = createContext<OfflineContextValue | null>(null);

export function useOfflineContext(): OfflineContextValue | null {
  return useContext(OfflineContext);
}
