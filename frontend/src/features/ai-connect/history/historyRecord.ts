// History records of the store chat: the scope they belong to, their error with its status, what is accepted of
// the service's answers, and the merged list the panel shows.
import { isPlainObject } from '../answers/answerValues';
import type { ChatHistoryRecord } from './historyTypes';
import { parseStoredMessages } from './storedMessages';

export const MAX_HISTORY_CHATS = 30;
export const MAX_HISTORY_TITLE = 120;

export const HISTORY_CONFLICT_TEXT =
  'Riwayat berubah di perangkat lain atau sudah dihapus. Buka ulang percakapan sebelum melanjutkan.';
export const HISTORY_NOT_SYNCED_TEXT = 'Riwayat belum tersinkron. Percakapan sesi ini tetap tersedia; coba sinkronkan lagi.';

// Statuses the page gives itself besides the service's: a bad scope or id, a record gone here, a malformed
// answer, and no answer at all (network failure or time-out).
export const STATUS_BAD_SCOPE = 400;
export const STATUS_GONE = 404;
export const STATUS_MALFORMED = 502;
export const STATUS_NO_ANSWER = 0;

export class ChatHistoryError extends Error {
  constructor(
    readonly status: number,
    options?: ErrorOptions,
  ) {
    super(status === 409 ? HISTORY_CONFLICT_TEXT : HISTORY_NOT_SYNCED_TEXT, options);
    this.name = 'ChatHistoryError';
  }
}

export const historyErrorText = (error: unknown) =>
  error instanceof ChatHistoryError ? error.message : HISTORY_NOT_SYNCED_TEXT;

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
export const isUuid = (value: unknown): value is string => typeof value === 'string' && UUID.test(value);

export interface ScopeParts {
  owner: string;
  storeId: string;
}

// The owner and store of a scope, both UUIDs; anything else fails before a request is sent.
export function scopeParts(scope: string): ScopeParts {
  let parsed: unknown;
  try {
    parsed = JSON.parse(scope);
  } catch {
    throw new ChatHistoryError(STATUS_BAD_SCOPE);
  }
  if (!Array.isArray(parsed) || parsed.length !== 2 || !isUuid(parsed[0]) || !isUuid(parsed[1])) {
    throw new ChatHistoryError(STATUS_BAD_SCOPE);
  }
  return { owner: parsed[0], storeId: parsed[1] };
}

const isVersion = (value: unknown): value is number => Number.isSafeInteger(value) && (value as number) >= 1;

// A record of the service's answer, or null. List entries carry no messages (they are not read).
export function parseHistoryRecord(value: unknown, scope: string, withMessages: boolean): ChatHistoryRecord | null {
  if (!isPlainObject(value)) return null;
  const { id, title, updatedAt, version } = value;
  if (!isUuid(id) || typeof title !== 'string' || title.length > MAX_HISTORY_TITLE) return null;
  if (typeof updatedAt !== 'number' || !Number.isFinite(updatedAt) || !isVersion(version)) return null;
  const messages = withMessages ? parseStoredMessages(value.messages) : [];
  if (!messages) return null;
  return { id, scope, title, updatedAt, version, messages };
}

// One entry per id (a later one wins), newest first, at most 30.
export function mergeHistoryList(entries: readonly ChatHistoryRecord[]): ChatHistoryRecord[] {
  const byId = new Map<string, ChatHistoryRecord>();
  for (const entry of entries) {
    byId.delete(entry.id);
    byId.set(entry.id, entry);
  }
  return [...byId.values()].sort((a, b) => b.updatedAt - a.updatedAt).slice(0, MAX_HISTORY_CHATS);
}
