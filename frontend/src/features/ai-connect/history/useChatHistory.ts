// The store chat's history for one user and store: the list, one save queue, opening and deleting records,
// and answers that arrive for an old scope, a deleted record or an older list load dropped silently.
import { useCallback, useEffect, useRef, useState } from 'react';
import { deleteHistory, getHistory, listHistory, saveHistory } from './chatHistoryClient';
import { drainQueue, type HistoryBinding, listAfterLoad, newHistoryBinding } from './historyBinding';
import { ChatHistoryError, historyErrorText, mergeHistoryList, STATUS_GONE } from './historyRecord';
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
  retry(): Promise<void>;
}

interface ShownState {
  scope: string;
  list: ChatHistoryRecord[];
  syncError: string;
  loading: boolean;
  syncing: number;
}

const freshState = (scope: string): ShownState => ({ scope, list: [], syncError: '', loading: true, syncing: 0 });

export function useChatHistory(scope: string): ChatHistory {
  const [state, setState] = useState<ShownState>(() => freshState(scope));
  const bindingRef = useRef<HistoryBinding | null>(null);

  // Changes of the shown state, for the binding that is still the current one only.
  const update = useCallback((binding: HistoryBinding, change: (s: ShownState) => Partial<ShownState>) => {
    if (bindingRef.current !== binding || !binding.live) return;
    setState((s) => (s.scope === binding.scope ? { ...s, ...change(s) } : s));
  }, []);
  const clearErrorWhenSettled = useCallback(
    (binding: HistoryBinding) => {
      if (binding.pending.size === 0) update(binding, () => ({ syncError: '' }));
    },
    [update],
  );
  const setSyncError = useCallback((binding: HistoryBinding, error: unknown) => update(binding, () => ({ syncError: historyErrorText(error) })), [update]);
  const changeSyncing = useCallback((binding: HistoryBinding, by: number) => update(binding, (s) => ({ syncing: Math.max(0, s.syncing + by) })), [update]);

  const loadList = useCallback(
    async (binding: HistoryBinding) => {
      const number = ++binding.loadNumber;
      const { controller } = binding;
      try {
        const answer = await listHistory(binding.scope, controller.signal);
        if (!binding.live || controller.signal.aborted || bindingRef.current !== binding || number !== binding.loadNumber) return;
        // Only records this binding knows nothing of take the list's version: a save must name the version
        // of the copy it is based on, or another device's change would be overwritten without a conflict.
        for (const entry of answer) {
          if (!binding.pending.has(entry.id) && !binding.knownVersions.has(entry.id) && entry.version !== undefined) {
            binding.knownVersions.set(entry.id, entry.version);
          }
        }
        update(binding, (s) => ({ list: mergeHistoryList(listAfterLoad(s.list, answer, binding)) }));
        clearErrorWhenSettled(binding);
      } catch (error) {
        if (number === binding.loadNumber && !controller.signal.aborted) setSyncError(binding, error);
      } finally {
        update(binding, () => ({ loading: false }));
      }
    },
    [update, clearErrorWhenSettled, setSyncError],
  );

  useEffect(() => {
    const binding = newHistoryBinding(scope);
    bindingRef.current = binding;
    setState((s) => (s.scope === scope && s.list.length === 0 && s.loading ? s : freshState(scope)));
    void loadList(binding);
    const refresh = () => {
      if (document.visibilityState !== 'hidden') void loadList(binding);
    };
    window.addEventListener('focus', refresh);
    document.addEventListener('visibilitychange', refresh);
    return () => {
      binding.live = false;
      binding.controller.abort();
      binding.loadNumber++;
      window.removeEventListener('focus', refresh);
      document.removeEventListener('visibilitychange', refresh);
    };
  }, [scope, loadList]);

  const remember = useCallback(
    (record: ChatHistoryRecord) => {
      const binding = bindingRef.current;
      if (!binding || record.scope !== binding.scope || binding.controller.signal.aborted) return;
      const { id } = record;
      binding.loadNumber++;
      binding.pending.set(id, record);
      update(binding, (s) => ({ syncing: s.syncing + 1, list: mergeHistoryList([...s.list.filter((e) => e.id !== id), record]) }));
      binding.queue = binding.queue.then(async () => {
        try {
          if (bindingRef.current !== binding || binding.deleted.has(id)) return;
          const saved = await saveHistory(binding.scope, id, binding.knownVersions.get(id) ?? 0, record.messages);
          if (bindingRef.current !== binding) return;
          binding.loadNumber++;
          binding.knownVersions.set(id, saved.version!);
          binding.conflicts.delete(id);
          if (binding.pending.get(id) === record) binding.pending.delete(id);
          update(binding, (s) => ({ list: mergeHistoryList(s.list.map((e) => (e.id === id ? saved : e))) }));
          clearErrorWhenSettled(binding);
        } catch (error) {
          if (bindingRef.current !== binding) return;
          if (error instanceof ChatHistoryError && error.status === 409) binding.conflicts.add(id);
          setSyncError(binding, error);
        } finally {
          changeSyncing(binding, -1);
        }
      });
    },
    [update, clearErrorWhenSettled, setSyncError, changeSyncing],
  );

  const load = useCallback(
    async (entry: ChatHistoryRecord): Promise<ChatHistoryRecord> => {
      const binding = bindingRef.current;
      if (!binding) throw new ChatHistoryError(STATUS_GONE);
      const { id } = entry;
      await drainQueue(binding);
      if (binding.deleted.has(id)) throw new ChatHistoryError(STATUS_GONE);
      const pending = binding.pending.get(id);
      // The local copy is the newest, unless the service refused it: then the service's copy is opened.
      if (pending && !binding.conflicts.has(id)) return pending;
      const record = await getHistory(binding.scope, id, binding.controller.signal);
      if (binding.deleted.has(id) || binding.controller.signal.aborted || bindingRef.current !== binding) throw new ChatHistoryError(STATUS_GONE);
      binding.pending.delete(id);
      binding.conflicts.delete(id);
      binding.knownVersions.set(id, record.version!);
      update(binding, (s) => ({ list: mergeHistoryList([...s.list.filter((e) => e.id !== id), record]) }));
      clearErrorWhenSettled(binding);
      return record;
    },
    [update, clearErrorWhenSettled],
  );

  const remove = useCallback(
    async (id: string): Promise<boolean> => {
      const binding = bindingRef.current;
      if (!binding || binding.controller.signal.aborted) return false;
      changeSyncing(binding, 1);
      try {
        await drainQueue(binding);
        if (bindingRef.current !== binding) return false;
        await deleteHistory(binding.scope, id);
        if (bindingRef.current !== binding) return false;
        binding.deleted.add(id);
        binding.pending.delete(id);
        binding.conflicts.delete(id);
        binding.knownVersions.delete(id);
        update(binding, (s) => ({ list: s.list.filter((e) => e.id !== id) }));
        return true;
      } catch (error) {
        if (bindingRef.current === binding) setSyncError(binding, error);
        return false;
      } finally {
        changeSyncing(binding, -1);
      }
    },
    [update, setSyncError, changeSyncing],
  );

  const retry = useCallback(async () => {
    const binding = bindingRef.current;
    if (!binding) return;
    await drainQueue(binding);
    if (!binding.live || bindingRef.current !== binding) return;
    // A record in conflict goes again with the same known version: only opening it gives it up.
    for (const record of [...binding.pending.values()]) remember(record);
    await drainQueue(binding);
    await loadList(binding);
  }, [remember, loadList]);

  const shown = state.scope === scope ? state : freshState(scope);
  return {
    history: shown.list,
    loading: shown.loading,
    syncing: shown.syncing > 0,
    syncError: shown.syncError,
    storageUnavailable: shown.syncError !== '',
    remember,
    remove,
    load,
    retry,
  };
}
