// The store chat's history for one user and store. Until the account's history lands, nothing is kept:
// the list stays empty and a chat lives in page memory only.
import { useCallback, useMemo } from 'react';
import type { ChatHistoryRecord } from './historyTypes';

export interface ChatHistory {
  history: ChatHistoryRecord[];
  loading: boolean;
  syncing: boolean;
  syncError: string;
  storageUnavailable: boolean;
  remember(record: ChatHistoryRecord): void;
  remove(id: string): Promise<boolean>;
  load(entry: ChatHistoryRecord): Promise<ChatHistoryRecord>;
  retry(): void;
}

export function useChatHistory(_scope: string): ChatHistory {
  const remember = useCallback(() => {}, []);
  const remove = useCallback(async () => false, []);
  const load = useCallback(async (entry: ChatHistoryRecord) => entry, []);
  const retry = useCallback(() => {}, []);
  return useMemo(
    () => ({ history: [], loading: false, syncing: false, syncError: '', storageUnavailable: false, remember, remove, load, retry }),
    [remember, remove, load, retry],
  );
}
