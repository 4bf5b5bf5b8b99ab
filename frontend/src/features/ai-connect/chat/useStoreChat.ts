// The store chat's state and operations for one user and store: sending a question and following its
// answer, stopping, starting anew, and opening or deleting a kept chat. Stale work is recognised by
// identity: the running request by its controller, readings and openings by their numbers.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { normalizeAiDrafts, validateAiCharts } from '../answers/answerChecks';
import { useChatAttachments } from '../attachments/useChatAttachments';
import { historyScope, type ChatHistoryRecord } from '../history/historyTypes';
import { MAX_ASSISTANT_CONTENT, MAX_USER_CONTENT, redactApiKeys, toStoredMessages } from '../history/storedMessages';
import { useChatHistory } from '../history/useChatHistory';
import { useChatSources } from '../sources/useChatSources';
import { buildChatMessages } from './buildChatMessages';
import { readChatContext, type ChatContext } from './chatContext';
import type { ChatPhase } from './chatPhases';
import { ChatRequestError } from './chatRequestErrorText';
import { CHAT_TIMEOUT_MS, FAILED_TEXT, NETWORK_TEXT, OPEN_FAILED_TEXT, TIMEOUT_TEXT } from './chatTexts';
import type { StoreChatMessage } from './chatTypes';
import { ChatNetworkError, chatRequestBody, requestChatAnswer, STALE, UNREADABLE_ANSWER_TEXT } from './requestChatAnswer';

export const MAX_INPUT = 4_000;
export const MAX_TITLE = 100;

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);

// Plain errors of this application carry the text to show; anything else (a programming error) does not.
function failureText(error: unknown): string {
  if (error instanceof ChatNetworkError) return NETWORK_TEXT;
  if (error instanceof ChatRequestError) return error.message;
  if (error instanceof Error && error.constructor === Error && error.message) return error.message;
  return FAILED_TEXT;
}

const fromStored = (record: ChatHistoryRecord): StoreChatMessage[] =>
  record.messages.map((message) => ({
    role: message.role,
    content: message.content,
    ...(message.charts?.length ? { charts: message.charts } : {}),
    ...(message.hadDrafts ? { hadDrafts: true } : {}),
  }));

export function useStoreChat(userId: string, storeId: string | null) {
  const scope = useMemo(() => historyScope(userId, storeId), [userId, storeId]);
  const history = useChatHistory(scope);
  const [chatId, setChatId] = useState<string>(() => crypto.randomUUID());
  const [messages, setMessagesState] = useState<StoreChatMessage[]>([]);
  const [pending, setPending] = useState('');
  const [phase, setPhase] = useState<ChatPhase>('sending');
  const [streamed, setStreamed] = useState('');
  const [input, setInputState] = useState('');
  const [context, setContext] = useState<ChatContext | null>(null);
  const [error, setError] = useState('');
  const [loadingChat, setLoadingChat] = useState(false);
  const [stickToBottom, setStickToBottom] = useState(true);

  const messagesRef = useRef<StoreChatMessage[]>([]);
  const inputRef = useRef('');
  const running = useRef<AbortController | null>(null);
  const loadNumber = useRef(0);

  const setMessages = useCallback((next: StoreChatMessage[]) => {
    messagesRef.current = next;
    setMessagesState(next);
  }, []);
  const setInput = useCallback((text: string) => {
    const next = text.slice(0, MAX_INPUT);
    inputRef.current = next;
    setInputState(next);
  }, []);
  const clearError = useCallback(() => setError(''), []);

  const sources = useChatSources(userId, clearError);
  const attachmentHost = useMemo(() => ({ setError, input: () => inputRef.current, setInput }), [setInput]);
  const files = useChatAttachments(attachmentHost);

  // The instance's request ends with it.
  useEffect(
    () => () => {
      running.current?.abort();
      running.current = null;
    },
    [],
  );

  const stop = useCallback(() => {
    files.invalidate();
    const controller = running.current;
    running.current = null;
    controller?.abort();
    setPending('');
    setStreamed('');
  }, [files]);

  const latest = useRef({ sources, files, history, chatId, scope, storeId, loadingChat });
  latest.current = { sources, files, history, chatId, scope, storeId, loadingChat };

  const send = useCallback(async () => {
    const { sources: src, files: att, history: hist, chatId: id, scope: historyOwner, storeId: store, loadingChat: opening } = latest.current;
    const question = inputRef.current.trim();
    const mode = src.mode;
    if (!question || !store || !mode || running.current || att.reading || opening) return;
    setError('');
    setStickToBottom(true);
    setPhase('sending');
    setStreamed('');
    setPending(question);
    const controller = new AbortController();
    running.current = controller;
    const timer = setTimeout(() => controller.abort(), CHAT_TIMEOUT_MS);
    const isCurrent = () => running.current === controller;
    const key = src.key.trim();
    const sentFiles = att.held();
    const ownKey = mode === 'byok' ? { protocol: src.protocol, baseUrl: src.baseUrl, key: src.key, model: src.model } : null;
    const body = chatRequestBody(store, buildChatMessages(messagesRef.current, question), sentFiles, ownKey);
    try {
      const answer = await requestChatAnswer(body, controller.signal, { isCurrent, phase: setPhase, text: setStreamed });
      if (answer === STALE || !isCurrent()) return;
      if (!isObject(answer) || typeof answer.message !== 'string' || answer.message.trim() === '') throw new ChatRequestError(UNREADABLE_ANSWER_TEXT);
      const names = sentFiles.map((file) => file.name);
      const drafts = normalizeAiDrafts(answer.drafts);
      const [keptQuestion, keptAnswer] = toStoredMessages(
        [
          { role: 'user', content: question },
          { role: 'assistant', content: answer.message, charts: validateAiCharts(answer.charts), drafts },
        ],
        key,
      );
      const next: StoreChatMessage[] = [
        ...messagesRef.current,
        { role: 'user', content: keptQuestion.content.slice(0, MAX_USER_CONTENT), ...(names.length ? { files: names } : {}) },
        {
          role: 'assistant',
          content: keptAnswer.content.slice(0, MAX_ASSISTANT_CONTENT),
          ...(keptAnswer.charts?.length ? { charts: keptAnswer.charts } : {}),
          ...(drafts.length ? { drafts } : {}),
        },
      ];
      setMessages(next);
      // The title falls back to the masked question, never the raw one.
      const title = (next.find((message) => message.role === 'user')?.content ?? keptQuestion.content).slice(0, MAX_TITLE);
      hist.remember({ id, scope: historyOwner, title, updatedAt: Date.now(), messages: toStoredMessages(next, key) });
      const answerContext = readChatContext(answer.context);
      if (answerContext) setContext(answerContext);
      setInput('');
      att.clear();
      if (mode === 'free') void src.refreshAiStatus();
    } catch (failure) {
      if (!isCurrent()) return;
      setStreamed('');
      // Only the timer aborts a request that is still the running one.
      setError(controller.signal.aborted ? TIMEOUT_TEXT : failureText(failure));
    } finally {
      clearTimeout(timer);
      if (isCurrent()) {
        running.current = null;
        setPending('');
        setStreamed('');
      }
    }
  }, [setInput, setMessages]);

  const startNew = useCallback(() => {
    loadNumber.current += 1;
    setLoadingChat(false);
    setStickToBottom(true);
    stop();
    setChatId(crypto.randomUUID());
    setMessages([]);
    setContext(null);
    setError('');
    setInput('');
    files.clear();
  }, [files, setInput, setMessages, stop]);

  const openStored = useCallback(
    async (entry: ChatHistoryRecord): Promise<boolean> => {
      const number = ++loadNumber.current;
      setStickToBottom(true);
      stop();
      setLoadingChat(true);
      try {
        const record = await latest.current.history.load(entry);
        if (number !== loadNumber.current) return false;
        setChatId(record.id);
        setMessages(fromStored(record));
        setContext(null);
        setError('');
        setInput('');
        files.clear();
        return true;
      } catch {
        if (number === loadNumber.current) setError(OPEN_FAILED_TEXT);
        return false;
      } finally {
        if (number === loadNumber.current) setLoadingChat(false);
      }
    },
    [files, setInput, setMessages, stop],
  );

  const remove = useCallback(
    async (entry: ChatHistoryRecord) => {
      if (entry.id === latest.current.chatId) stop();
      const removed = await latest.current.history.remove(entry.id);
      if (removed && entry.id === latest.current.chatId) startNew();
    },
    [startNew, stop],
  );

  const key = sources.key;
  return {
    history,
    storeId,
    chatId,
    messages,
    // What is on screen while a question runs is masked like what is kept.
    pending: redactApiKeys(pending, key),
    running: pending !== '',
    phase,
    streamed: redactApiKeys(streamed, key),
    input,
    setInput,
    context,
    error,
    setError,
    loadingChat,
    stickToBottom,
    setStickToBottom,
    sources,
    files,
    canSend: sources.mode !== null,
    send,
    stop,
    startNew,
    openStored,
    remove,
  };
}

export type StoreChatState = ReturnType<typeof useStoreChat>;
