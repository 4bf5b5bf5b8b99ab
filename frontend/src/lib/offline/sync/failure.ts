// What a failed send leaves on its queue entry, in the shop's language, and when a refusal counts as for good.
import type { QueueEntry } from '../records';

export const NOT_REACHABLE_TEXT = 'Koneksi belum tersedia. Antrean lokal tetap tersimpan.';
export const SALE_BEING_CHECKED_TEXT =
  'Transaksi sedang diperiksa: jawaban server tidak diterima. Sync berikutnya memastikan transaksi ini tercatat sekali.';
export const SYNC_FAILED_TEXT = 'Sync gagal';

// Refusals a retry may get past: the session, access, a time-out, a rate limit, a server fault.
const PASSING_REFUSALS = [401, 403, 408, 429];
// A refusal of that kind still blocking the head after this many answered tries, the first of them at
// least this long before the last, is taken as for good: the change is shown with a way out.
export const REFUSED_TRIES = 5;
export const REFUSED_SPAN_MS = 24 * 3_600_000;

export const mayPassLater = (status: number) => status >= 500 || PASSING_REFUSALS.includes(status);

// The platform's failures of a request that left: no connection (a TypeError) or the time limit. The
// engine's own texts ("Load failed", "Failed to fetch") are never shown.
export function lostOnTheWay(error: unknown): boolean {
  return error instanceof TypeError || (error instanceof DOMException && (error.name === 'TimeoutError' || error.name === 'AbortError'));
}

const statusOf = (error: unknown) => (error as { status?: unknown } | null)?.status;

// The text a failed send is told by: a sale that left without an answer may have been recorded.
export function failureText(entry: QueueEntry, error: unknown): string {
  if (lostOnTheWay(error)) return entry.resource === 'transactions' ? SALE_BEING_CHECKED_TEXT : NOT_REACHABLE_TEXT;
  return error instanceof Error && error.message ? error.message : SYNC_FAILED_TEXT;
}

// Writes the failure on the entry. Only answered refusals are counted: a request that never arrived says
// nothing about the change.
export function noteFailure(entry: QueueEntry, error: unknown, now: number): void {
  entry.error = failureText(entry, error);
  const status = statusOf(error);
  if (typeof status !== 'number') {
    delete entry.errorStatus;
    return;
  }
  entry.errorStatus = status;
  if (!mayPassLater(status)) return;
  const at = new Date(now).toISOString();
  entry.refusals = (entry.refusals ?? 0) + 1;
  entry.firstRefusedAt ??= at;
  entry.lastRefusedAt = at;
}

// A definite refusal at once; one that may pass only after the tries and the span above.
export function refusedForGood(entry: QueueEntry): boolean {
  const status = entry.errorStatus;
  if (status === undefined || status < 400) return false;
  if (!mayPassLater(status)) return status < 500;
  const span = Date.parse(entry.lastRefusedAt ?? '') - Date.parse(entry.firstRefusedAt ?? '');
  return (entry.refusals ?? 0) >= REFUSED_TRIES && span >= REFUSED_SPAN_MS;
}
