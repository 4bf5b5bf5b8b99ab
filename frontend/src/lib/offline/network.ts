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
// One signal of our own, held by its timer, rather than one combined by AbortSignal.any: WebKit collects a
// combined signal that nothing else holds, and the request it guards then never ends. The end is also
// raced here, so the caller's wait is bounded whether or not the engine passes the abort on.
export async function networkFetch(url: string, init: RequestInit = {}): Promise<Response> {
  const own = new AbortController();
  let giveUp: (reason: unknown) => void = () => {};
  const ended = new Promise<never>((_, reject) => {
    giveUp = reject;
  });
  const end = (reason: unknown) => {
    own.abort(reason);
    giveUp(reason);
  };
  // Left running: the end also covers a body that stops arriving; ending after the answer was read does nothing.
  setTimeout(() => end(new DOMException('The request timed out.', 'TimeoutError')), NETWORK_TIMEOUT_MS);
  const caller = init.signal;
  if (caller?.aborted) end(caller.reason);
  else caller?.addEventListener('abort', () => end(caller.reason), { once: true });
  try {
    return await Promise.race([fetch(url, { ...init, signal: own.signal }), ended]);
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
