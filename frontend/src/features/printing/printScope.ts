// Whether a print still belongs to the store, user and sign-in it started for.
import type { PrintGuard } from './types';

export const PRINT_SCOPE_CHANGED = 'Print scope changed';

/** An error named AbortError, as the platform's own aborts are. */
export function abortError(message: string): Error {
  if (typeof DOMException === 'function') return new DOMException(message, 'AbortError');
  const error = new Error(message);
  error.name = 'AbortError';
  return error;
}

/** Stops a print whose signal was aborted (with its reason) or whose guard no longer holds. */
export function assertPrintScope(signal?: AbortSignal | null, guard?: PrintGuard | null): void {
  if (signal?.aborted) throw signal.reason ?? abortError('This operation was aborted');
  if (guard && !guard()) throw abortError(PRINT_SCOPE_CHANGED);
}
