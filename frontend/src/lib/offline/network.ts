// Requests that leave the device, and answers made on it.
import { setConnected } from './status';

export const NETWORK_TIMEOUT_MS = 20_000;
export const LOCAL_HEADER = 'X-Lumaro-Local';

function ownAbort(signal: AbortSignal | null | undefined): boolean {
  return signal?.aborted === true;
}

// The platform's fetch, ended after 20 s also when the caller brought its own signal, so a half-open
// connection cannot hold a request for ever. Any failure other than the caller's own abort means the API
// could not be reached.
export async function networkFetch(url: string, init: RequestInit = {}): Promise<Response> {
  const timeout = new AbortController();
  // Left running: the end also covers a body that stops arriving; aborting after the answer was read does nothing.
  setTimeout(() => timeout.abort(new DOMException('The request timed out.', 'TimeoutError')), NETWORK_TIMEOUT_MS);
  const signal = init.signal ? AbortSignal.any([init.signal, timeout.signal]) : timeout.signal;
  try {
    return await fetch(url, { ...init, signal });
  } catch (error) {
    if (!ownAbort(init.signal)) setConnected(false);
    throw error;
  }
}

export function isOwnAbort(init: RequestInit | undefined): boolean {
  return ownAbort(init?.signal);
}

export function localResponse(value: unknown, status = 200): Response {
  const headers = { 'Content-Type': 'application/json', [LOCAL_HEADER]: '1' };
  return new Response(status === 204 ? null : JSON.stringify(value), { status, headers });
}
