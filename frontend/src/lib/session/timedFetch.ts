import { apiFetch } from '@/lib/api/api';

// A request that is aborted after `timeoutMs`; the abort rejects like a network failure.
export async function timedFetch(
  url: string,
  init: RequestInit,
  timeoutMs: number,
  send: (url: string, init: RequestInit) => Promise<Response> = fetch,
): Promise<Response> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    return await send(url, { ...init, signal: controller.signal });
  } finally {
    clearTimeout(timer);
  }
}

export function timedApiFetch(url: string, init: RequestInit, timeoutMs: number): Promise<Response> {
  return timedFetch(url, init, timeoutMs, apiFetch);
}
