// One request of the AI-connect pages: the API's address and headers, 15 s at most, and a failure that says
// whether it was the time-out, the network, or an answer.
import { apiFetch, apiUrlTrimmed } from '@/lib/api/api';
import { authHeaders } from '@/lib/api/authHeaders';
import { withTimeout } from '@/lib/ai/withTimeout';

export const CONNECT_TIMEOUT_MS = 15_000;

export class ConnectFetchError extends Error {
  constructor(readonly kind: 'timeout' | 'network') {
    super(kind === 'timeout' ? 'The request timed out.' : 'The request did not reach the server.');
    this.name = 'ConnectFetchError';
  }
}

export interface ConnectInit {
  method?: 'GET' | 'POST' | 'DELETE';
  json?: unknown;
}

// The answer, whatever its status; the caller reads the body before the time-out ends the request.
export async function connectFetch<T>(path: string, init: ConnectInit, read: (response: Response) => Promise<T>): Promise<T> {
  const headers = await authHeaders(init.json === undefined ? {} : { 'Content-Type': 'application/json' });
  const deadline = withTimeout(null, CONNECT_TIMEOUT_MS);
  try {
    const response = await apiFetch(apiUrlTrimmed(path), {
      method: init.method ?? 'GET',
      headers,
      credentials: 'include',
      cache: 'no-store',
      signal: deadline.signal,
      ...(init.json === undefined ? {} : { body: JSON.stringify(init.json) }),
    });
    return await read(response);
  } catch (error) {
    if (deadline.timedOut()) throw new ConnectFetchError('timeout');
    if (error instanceof TypeError) throw new ConnectFetchError('network');
    throw error;
  } finally {
    deadline.clear();
  }
}

export async function readJsonOrNull(response: Response): Promise<unknown> {
  try {
    return await response.json();
  } catch {
    return null;
  }
}
