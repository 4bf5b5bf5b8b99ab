// Requests of the store chat's history endpoints: the owner header, a 15 s end, keep-alive for small saves and
// deletions (they finish when the page closes), and every failure as a ChatHistoryError.
import { apiFetch, apiUrlTrimmed } from '@/lib/api/api';
import { authHeaders } from '@/lib/api/authHeaders';
import { withTimeout } from '@/lib/ai/withTimeout';
import {
  ChatHistoryError,
  isUuid,
  MAX_HISTORY_CHATS,
  parseHistoryRecord,
  scopeParts,
  STATUS_BAD_SCOPE,
  STATUS_MALFORMED,
  STATUS_NO_ANSWER,
} from './historyRecord';
import type { ChatHistoryRecord, StoredChatMessage } from './historyTypes';

export const HISTORY_OWNER_HEADER = 'X-Lumaro-History-Owner';
export const HISTORY_TIMEOUT_MS = 15_000;
// Browsers refuse keep-alive bodies beyond about 64 KiB in flight; larger saves go as ordinary requests.
export const KEEPALIVE_BODY_LIMIT = 60_000;

export interface HistoryRequest {
  method: 'GET' | 'PUT' | 'DELETE';
  id?: string;
  body?: unknown;
  signal?: AbortSignal;
}

export async function chatHistoryRequest(scope: string, request: HistoryRequest): Promise<unknown> {
  const { owner, storeId } = scopeParts(scope);
  if (request.id !== undefined && !isUuid(request.id)) throw new ChatHistoryError(STATUS_BAD_SCOPE);
  const body = request.body === undefined ? undefined : JSON.stringify(request.body);
  const headers = await authHeaders(body === undefined ? {} : { 'Content-Type': 'application/json' });
  headers[HISTORY_OWNER_HEADER] = owner;
  const path = `/ai-chat/history${request.id ? `/${request.id}` : ''}?organization_id=${encodeURIComponent(storeId)}`;
  const keepalive = request.method !== 'GET' && new TextEncoder().encode(body ?? '').length <= KEEPALIVE_BODY_LIMIT;
  const deadline = withTimeout(request.signal, HISTORY_TIMEOUT_MS);
  try {
    let response: Response;
    try {
      response = await apiFetch(apiUrlTrimmed(path), {
        method: request.method,
        headers,
        body,
        credentials: 'include',
        cache: 'no-store',
        keepalive,
        signal: deadline.signal,
      });
    } catch (error) {
      // The caller's abort stays an abort: an old scope's answer is dropped, not shown.
      if (request.signal?.aborted && !deadline.timedOut()) throw error;
      throw new ChatHistoryError(STATUS_NO_ANSWER, { cause: error });
    }
    if (!response.ok) throw new ChatHistoryError(response.status);
    try {
      return await response.json();
    } catch (error) {
      if (request.signal?.aborted && !deadline.timedOut()) throw error;
      throw new ChatHistoryError(STATUS_MALFORMED, { cause: error });
    }
  } finally {
    deadline.clear();
  }
}

export async function listHistory(scope: string, signal?: AbortSignal): Promise<ChatHistoryRecord[]> {
  const answer = await chatHistoryRequest(scope, { method: 'GET', signal });
  if (!Array.isArray(answer) || answer.length > MAX_HISTORY_CHATS) throw new ChatHistoryError(STATUS_MALFORMED);
  return answer.map((entry) => {
    const record = parseHistoryRecord(entry, scope, false);
    if (!record) throw new ChatHistoryError(STATUS_MALFORMED);
    return record;
  });
}

export async function getHistory(scope: string, id: string, signal?: AbortSignal): Promise<ChatHistoryRecord> {
  const record = parseHistoryRecord(await chatHistoryRequest(scope, { method: 'GET', id, signal }), scope, true);
  if (!record) throw new ChatHistoryError(STATUS_MALFORMED);
  return record;
}

export async function saveHistory(
  scope: string,
  id: string,
  version: number,
  messages: StoredChatMessage[],
): Promise<ChatHistoryRecord> {
  const record = parseHistoryRecord(await chatHistoryRequest(scope, { method: 'PUT', id, body: { version, messages } }), scope, true);
  if (!record) throw new ChatHistoryError(STATUS_MALFORMED);
  return record;
}

export async function deleteHistory(scope: string, id: string): Promise<void> {
  await chatHistoryRequest(scope, { method: 'DELETE', id });
}
