// Sending one queued change to the server: a sale as an ordinary checkout, anything else as an offline
// mutation.
import { apiUrl } from '@/lib/api/api';
import { STORE_HEADER } from '@/lib/api/authHeaders';
import type { OfflineMutationRequest } from '@/lib/api/records';
import { getSessionToken } from '@/lib/session/sessionToken';
import { networkFetch } from '../network';
import type { QueueEntry } from '../records';

export const SYNC_SESSION_ENDED_TEXT = 'Sesi berakhir. Masuk kembali untuk melakukan sync.';
export const INVALID_SYNC_ANSWER_TEXT = 'Respons sync tidak valid. Antrean lokal tetap tersimpan.';
export const syncFailedText = (status: number) => `Sync gagal (${status}). Data lokal tetap tersimpan.`;

// A failure of a sync request; `status` is the HTTP status of a refusal, none for anything else.
export class SyncError extends Error {
  constructor(
    message: string,
    readonly status?: number,
  ) {
    super(message);
  }
}

export function isRetryableSyncError(error: unknown): boolean {
  const status = (error as { status?: unknown } | null)?.status;
  return !(typeof status === 'number' && status < 500);
}

export function syncHeaders(store?: string | null, token?: string | null): Record<string, string> {
  const bearer = token ?? getSessionToken();
  if (!bearer) throw new SyncError(SYNC_SESSION_ENDED_TEXT);
  const headers: Record<string, string> = { Accept: 'application/json', Authorization: `Bearer ${bearer}` };
  if (store) headers[STORE_HEADER] = store;
  return headers;
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);

export async function sendQueuedMutation(entry: QueueEntry, store: string, token: string): Promise<Record<string, unknown> | null> {
  const headers = { ...syncHeaders(store, token), 'Content-Type': 'application/json' };
  const sale = entry.resource === 'transactions';
  let body: unknown = entry.body;
  if (!sale) {
    const request: Partial<OfflineMutationRequest> = {
      key: entry.key,
      organization_id: store,
      resource: entry.resource,
      method: entry.method,
      body: entry.body,
      before: entry.before,
    };
    if (entry.method !== 'POST') request.id = entry.localId;
    body = request;
  }
  const response = await networkFetch(apiUrl(sale ? '/transactions' : '/offline/mutations'), {
    method: 'POST',
    headers,
    body: JSON.stringify(body),
  });
  let answer: unknown = undefined;
  try {
    answer = await response.json();
  } catch {
    // An unreadable body counts as none.
  }
  if (!response.ok) {
    const text = isObject(answer) && typeof answer.error === 'string' && answer.error ? answer.error : syncFailedText(response.status);
    throw new SyncError(text, response.status);
  }
  const row = sale ? answer : isObject(answer) ? answer.result : undefined;
  if (!sale && entry.method === 'DELETE') {
    if (isObject(answer) && Object.prototype.hasOwnProperty.call(answer, 'result') && answer.result === null) return null;
    throw new SyncError(INVALID_SYNC_ANSWER_TEXT);
  }
  if (!isObject(row) || typeof row.id !== 'number' || !Number.isInteger(row.id) || row.id <= 0) throw new SyncError(INVALID_SYNC_ANSWER_TEXT);
  return row;
}
