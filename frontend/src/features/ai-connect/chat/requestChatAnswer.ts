// One question to the service's POST /ai-chat: the body of the chosen mode, and the answer read either as
// one JSON result or as the bounded event stream, with the service's refusals worded for the user.
import { apiFetch, apiUrlTrimmed } from '@/lib/api/api';
import { authHeaders } from '@/lib/api/authHeaders';
import type { ChatAttachment } from '../attachments/attachmentTypes';
import type { SentMessage } from './buildChatMessages';
import { isChatPhase, type ChatPhase } from './chatPhases';
import { ChatRequestError, chatRequestErrorText } from './chatRequestErrorText';
import { readChatEventStream } from './readChatEventStream';

export const MAX_ANSWER_CHARACTERS = 12_100;
export const BROKEN_STREAM_TEXT = 'Koneksi jawaban terputus. Pertanyaan tetap tersedia untuk dikirim ulang.';
export const UNREADABLE_ANSWER_TEXT = 'Jawaban AI belum dapat dibaca. Coba kirim kembali pertanyaan Anda.';

export interface OwnKeySettings {
  protocol: 'openai' | 'anthropic' | 'gemini';
  baseUrl: string;
  key: string;
  model: string;
}

// Keys in the order the service reads them; attachments only when there are any.
export function chatRequestBody(storeId: string, messages: SentMessage[], attachments: ChatAttachment[], ownKey: OwnKeySettings | null) {
  const files = attachments.length > 0 ? { attachments } : {};
  if (!ownKey) return { organization_id: storeId, mode: 'free' as const, messages, ...files };
  return {
    organization_id: storeId,
    mode: 'byok' as const,
    provider: ownKey.protocol,
    base_url: ownKey.baseUrl.trim(),
    api_key: ownKey.key.trim(),
    model: ownKey.model.trim(),
    messages,
    ...files,
  };
}

// The server could not be reached at all (as opposed to an answer that failed).
export class ChatNetworkError extends Error {
  constructor(cause: unknown) {
    super('The server could not be reached.', { cause });
    this.name = 'ChatNetworkError';
  }
}

export interface ChatAnswerListener {
  // False once this request is no longer the chat's running one: nothing more may reach the screen.
  isCurrent(): boolean;
  phase(phase: ChatPhase): void;
  text(text: string): void;
}

export const STALE = Symbol('stale');

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);

async function readStreamedAnswer(response: Response, signal: AbortSignal, listener: ChatAnswerListener): Promise<unknown> {
  let text = '';
  let finished = false;
  let answer: unknown;
  let failure: ChatRequestError | null = null;
  try {
    await readChatEventStream(response.body, signal, (_name, data) => {
      if (!listener.isCurrent()) return false;
      const event: unknown = JSON.parse(data);
      if (!isObject(event) || typeof event.type !== 'string') throw new Error('An event without a type.');
      switch (event.type) {
        case 'status':
          if (isChatPhase(event.phase)) listener.phase(event.phase);
          return true;
        case 'delta':
          if (typeof event.text !== 'string') return true;
          if (text.length + event.text.length > MAX_ANSWER_CHARACTERS) throw new Error('The answer is too long.');
          text += event.text;
          listener.text(text);
          return true;
        case 'reset':
          text = '';
          listener.text(text);
          return true;
        case 'error':
          if (typeof event.status !== 'number') return true;
          failure = chatRequestErrorText(event.status, typeof event.code === 'string' ? event.code : undefined);
          throw failure;
        case 'done':
          if (!('result' in event)) return true;
          answer = event.result;
          finished = true;
          return false;
        default:
          return true;
      }
    });
  } catch (error) {
    if (failure && error === failure) throw failure;
    if (signal.aborted) throw signal.reason ?? error;
    throw new ChatRequestError(BROKEN_STREAM_TEXT);
  }
  if (!listener.isCurrent()) return STALE;
  if (!finished) throw new ChatRequestError(BROKEN_STREAM_TEXT);
  return answer;
}

// Answers the raw answer (checked by the caller), or STALE when the chat moved on meanwhile.
export async function requestChatAnswer(body: ReturnType<typeof chatRequestBody>, signal: AbortSignal, listener: ChatAnswerListener): Promise<unknown> {
  const headers = await authHeaders({ 'Content-Type': 'application/json', Accept: 'text/event-stream' });
  if (!listener.isCurrent()) return STALE;
  let response: Response;
  try {
    response = await apiFetch(apiUrlTrimmed('/ai-chat'), {
      method: 'POST',
      headers,
      credentials: 'include',
      cache: 'no-store',
      body: JSON.stringify(body),
      signal,
    });
  } catch (error) {
    if (signal.aborted) throw signal.reason ?? error;
    throw new ChatNetworkError(error);
  }
  if (!listener.isCurrent()) return STALE;
  if (!response.ok) {
    const refusal: unknown = await response.json().catch(() => null);
    throw chatRequestErrorText(response.status, isObject(refusal) ? refusal.code : undefined);
  }
  if (response.headers.get('Content-Type')?.includes('text/event-stream')) return readStreamedAnswer(response, signal, listener);
  try {
    return await response.json();
  } catch (error) {
    if (signal.aborted) throw signal.reason ?? error;
    throw new ChatRequestError(UNREADABLE_ANSWER_TEXT);
  }
}
