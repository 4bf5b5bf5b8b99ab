// The staff chat's state and operations for one user and store: status and history, the streamed answer,
// confirmations and the own key. Results land only while their request is current.
import { useCallback, useEffect, useRef, useState } from 'react';
import { AI_DEFAULT_ERROR_TEXT, AI_INTERRUPTED_TEXT, aiErrorText, aiFetch, aiFetchJson, isAbortError, readAiEvents } from '@/lib/ai/aiChat';
import { getSessionToken } from '@/lib/session/sessionToken';
import { frameBatch } from './frameBatch';
import { confirmedFields, readAction, readActions, readConversations, readMessages, type ConversationEntry } from './staffChatData';
import {
  canConfirm,
  MAX_INPUT,
  MIN_KEY_LENGTH,
  mergeActions,
  nextExpiry,
  type AiAction,
  type AiMode,
  type AiStatus,
  type StaffMessage,
} from './staffChatModel';

const textOf = (error: unknown) => (error instanceof Error && error.message ? error.message : AI_DEFAULT_ERROR_TEXT);

export function useStaffChat(userId: string, storeId: string | null) {
  const [mode, setModeState] = useState<AiMode>('free');
  const [status, setStatus] = useState<AiStatus | null>(null);
  const [conversations, setConversations] = useState<ConversationEntry[]>([]);
  const [openId, setOpenId] = useState<string | null>(null);
  const [messages, setMessages] = useState<StaffMessage[]>([]);
  const [actions, setActions] = useState<AiAction[]>([]);
  // Actions proposed by an answer of this page, not read with an opened conversation: they are brought into view.
  const [arrivedIds, setArrivedIds] = useState<ReadonlySet<string>>(() => new Set());
  const [input, setInputState] = useState('');
  const [keyInput, setKeyInput] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const [keyBusy, setKeyBusy] = useState(false);
  const [now, setNow] = useState(() => Date.now());

  // The page is keyed by user and store: its end is the scope's end, and aborts what still runs.
  const alive = useRef(true);
  const busyRef = useRef(false);
  const keyBusyRef = useRef(false);
  const openIdRef = useRef<string | null>(null);
  const opening = useRef<AbortController | null>(null);
  const work = useRef<AbortController | null>(null);
  const loading = useRef<AbortController | null>(null);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
      opening.current?.abort();
      work.current?.abort();
      loading.current?.abort();
    };
  }, []);

  const setBusyBoth = (value: boolean) => {
    busyRef.current = value;
    setBusy(value);
  };

  const load = useCallback(
    async (quiet = false) => {
      if (!storeId) return;
      loading.current?.abort();
      const controller = new AbortController();
      loading.current = controller;
      const current = () => alive.current && !controller.signal.aborted;
      try {
        const next = await aiFetchJson<AiStatus>('status', { userId, signal: controller.signal });
        if (!current()) return;
        setStatus(next && typeof next === 'object' ? next : null);
        const list = await aiFetchJson(`conversations?organization_id=${encodeURIComponent(storeId)}`, {
          userId,
          signal: controller.signal,
        });
        if (current()) setConversations(readConversations(list));
      } catch (failure) {
        if (current() && !quiet && !isAbortError(failure)) setError(textOf(failure));
      }
    },
    [storeId, userId],
  );

  useEffect(() => {
    void load();
  }, [load]);

  // "Konfirmasi" turns off at the earliest expiry still ahead.
  useEffect(() => {
    const next = nextExpiry(actions, now);
    if (next === null) return;
    const timer = setTimeout(() => setNow(Date.now()), Math.max(0, next - Date.now()) + 1);
    return () => clearTimeout(timer);
  }, [actions, now]);

  const setInput = (text: string) => setInputState(text.slice(0, MAX_INPUT));
  const setMode = (next: AiMode) => {
    if (!busyRef.current) setModeState(next);
  };

  const startNew = () => {
    if (busyRef.current) return;
    opening.current?.abort();
    openIdRef.current = null;
    setOpenId(null);
    setMessages([]);
    setActions([]);
    setArrivedIds(new Set());
    setError('');
  };

  const openConversation = async (id: string) => {
    if (busyRef.current) return;
    opening.current?.abort();
    const controller = new AbortController();
    opening.current = controller;
    setError('');
    try {
      const conversation = await aiFetchJson<{ messages?: unknown; actions?: unknown }>(`conversations/${encodeURIComponent(id)}`, {
        userId,
        signal: controller.signal,
      });
      if (!alive.current || controller.signal.aborted) return;
      openIdRef.current = id;
      setOpenId(id);
      setMessages(readMessages(conversation?.messages));
      setActions(readActions(conversation?.actions));
      setArrivedIds(new Set());
    } catch (failure) {
      if (alive.current && !controller.signal.aborted && !isAbortError(failure)) setError(textOf(failure));
    }
  };

  const arrive = (incoming: AiAction[]) => {
    setArrivedIds((known) => new Set([...known, ...incoming.map((a) => a.id)]));
    setActions((shown) => mergeActions(shown, incoming));
  };

  const appendText = (text: string) =>
    setMessages((shown) => {
      const last = shown.at(-1);
      if (!last || last.role !== 'assistant') return shown;
      return [...shown.slice(0, -1), { ...last, content: last.content + text }];
    });

  const send = async () => {
    const text = input.trim();
    if (!storeId || busyRef.current || text === '') return;
    opening.current?.abort();
    const controller = new AbortController();
    work.current = controller;
    const token = getSessionToken();
    const current = () => alive.current && !controller.signal.aborted && getSessionToken() === token;
    setInputState('');
    setBusyBoth(true);
    setError('');
    setMessages((shown) => [...shown, { role: 'user', content: text }, { role: 'assistant', content: '' }]);
    let ended = false;
    // Text lands once a frame, and only while the request is current, however long it waited.
    const deltas = frameBatch((pending) => {
      if (current()) appendText(pending);
    });
    try {
      let conversationId = openIdRef.current;
      if (!conversationId) {
        const created = await aiFetchJson<{ id?: unknown }>('conversations', {
          body: { organization_id: storeId },
          userId,
          signal: controller.signal,
        });
        if (!current()) return;
        if (typeof created?.id !== 'string') throw new Error(AI_DEFAULT_ERROR_TEXT);
        conversationId = created.id;
        openIdRef.current = conversationId;
        setOpenId(conversationId);
      }
      const response = await aiFetch('chat', {
        body: { id: crypto.randomUUID(), conversation_id: conversationId, organization_id: storeId, mode, message: text },
        userId,
        signal: controller.signal,
      });
      if (!current()) return;
      await readAiEvents(response, (name, data) => {
        // Another account or scope: nothing more of this answer lands.
        if (!current()) throw new DOMException('The request was aborted.', 'AbortError');
        if (ended) return;
        const event = (data ?? {}) as Record<string, unknown>;
        if (name === 'text' && typeof event.text === 'string') {
          deltas.push(event.text);
          return;
        }
        deltas.flush();
        if (name === 'action') {
          const action = readAction(data);
          if (action) arrive([action]);
        } else if (name === 'error') {
          ended = true;
          setError(aiErrorText(event.code));
        } else if (name === 'done') {
          ended = true;
          arrive(readActions(event.actions));
        }
      });
      deltas.flush();
      if (current() && !ended) setError(AI_INTERRUPTED_TEXT);
    } catch (failure) {
      // The answer stays as far as it came.
      deltas.flush();
      if (current() && !ended) setError(textOf(failure));
    } finally {
      deltas.drop();
      if (alive.current && work.current === controller) setBusyBoth(false);
      // The message is never sent again; the status and the list follow the service.
      if (current()) void load(true);
    }
  };

  const confirm = async (action: AiAction, approved: boolean) => {
    if (busyRef.current || action.status !== 'pending') return;
    if (approved && !canConfirm(action, Date.now())) return;
    const controller = new AbortController();
    work.current = controller;
    const current = () => alive.current && !controller.signal.aborted;
    setBusyBoth(true);
    setError('');
    try {
      const changed = await aiFetchJson(`actions/${encodeURIComponent(action.id)}/confirm`, {
        body: { approved },
        userId,
        signal: controller.signal,
      });
      if (current())
        setActions((shown) => shown.map((a) => (a.id === action.id ? { ...a, ...confirmedFields(changed), id: a.id, tool: a.tool } : a)));
    } catch (failure) {
      if (current() && !isAbortError(failure)) setError(textOf(failure));
    } finally {
      if (alive.current && work.current === controller) setBusyBoth(false);
    }
  };

  const saveKey = async (remove: boolean) => {
    if (busyRef.current || keyBusyRef.current) return;
    if (!remove && keyInput.trim().length < MIN_KEY_LENGTH) return;
    const controller = new AbortController();
    work.current = controller;
    keyBusyRef.current = true;
    setKeyBusy(true);
    setError('');
    try {
      await aiFetchJson(
        'byok',
        remove
          ? { method: 'DELETE', userId, signal: controller.signal }
          : { body: { key: keyInput.trim() }, userId, signal: controller.signal },
      );
      if (!alive.current || controller.signal.aborted) return;
      setKeyInput('');
      void load();
    } catch (failure) {
      if (alive.current && !controller.signal.aborted && !isAbortError(failure)) setError(textOf(failure));
    } finally {
      keyBusyRef.current = false;
      if (alive.current) setKeyBusy(false);
    }
  };

  return {
    mode,
    setMode,
    status,
    conversations,
    openId,
    messages,
    actions,
    arrivedIds,
    input,
    setInput,
    keyInput,
    setKeyInput,
    error,
    busy,
    keyBusy,
    now,
    startNew,
    openConversation,
    send,
    confirm,
    saveKey,
  };
}

export type StaffChat = ReturnType<typeof useStaffChat>;
