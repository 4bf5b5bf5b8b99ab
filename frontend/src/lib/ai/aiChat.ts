// The request helper for the AI service's /ai/ endpoints: the user header, the per-path time-outs, and
// failures as the texts to show (never an engine's own text, never a retry).
import { apiFetch, apiUrl } from '@/lib/api/api';
import { authHeaders } from '@/lib/api/authHeaders';
import { getSessionToken } from '@/lib/session/sessionToken';
import { AI_DEFAULT_ERROR_TEXT, AI_SESSION_ENDED_TEXT, aiErrorText } from './aiErrors';
import { withTimeout } from './withTimeout';

export { aiErrorText, AI_DEFAULT_ERROR_TEXT, AI_INTERRUPTED_TEXT, AI_RUNNING_TEXT } from './aiErrors';
export { readAiEvents, type AiEventHandler } from './readAiEvents';

export const USER_HEADER = 'X-Lumaro-User';
export const CHAT_TIMEOUT_MS = 300_000;
export const BYOK_TIMEOUT_MS = 60_000;
export const DEFAULT_TIMEOUT_MS = 15_000;

export interface AiFetchOptions {
  body?: unknown;
  signal?: AbortSignal;
  method?: string;
  userId?: string;
}

export function aiTimeoutMs(path: string): number {
  const base = path.split('?')[0];
  if (base === 'chat') return CHAT_TIMEOUT_MS;
  if (base === 'byok') return BYOK_TIMEOUT_MS;
  return DEFAULT_TIMEOUT_MS;
}

export const abortError = () => new DOMException('The request was aborted.', 'AbortError');
export const isAbortError = (error: unknown) => error instanceof DOMException && error.name === 'AbortError';

export async function aiFetch(path: string, options: AiFetchOptions = {}): Promise<Response> {
  const token = getSessionToken();
  const headers = await authHeaders({ 'Content-Type': 'application/json', Accept: 'application/json' });
  // Another account signed in while the headers were built.
  if (getSessionToken() !== token) throw abortError();
  if (options.userId) headers[USER_HEADER] = options.userId;
  const hasBody = options.body !== undefined;
  // The deadline also bounds the reading of the body (a chat streams for minutes), so it is not cleared here.
  const deadline = withTimeout(options.signal, aiTimeoutMs(path));
  let response: Response;
  try {
    response = await apiFetch(apiUrl(`/ai/${path}`), {
      method: options.method ?? (hasBody ? 'POST' : 'GET'),
      headers,
      credentials: 'include',
      cache: 'no-store',
      body: hasBody ? JSON.stringify(options.body) : undefined,
      signal: deadline.signal,
    });
  } catch (error) {
    deadline.clear();
    // The caller's own abort stays an abort (nothing is shown); a time-out or a network failure is worded.
    if (options.signal?.aborted && !deadline.timedOut()) throw abortError();
    throw new Error(AI_DEFAULT_ERROR_TEXT, { cause: error });
  }
  if (!response.ok) {
    deadline.clear();
    const body = (await response.json().catch(() => ({}))) as { code?: unknown } | null;
    throw new Error(response.status === 401 ? AI_SESSION_ENDED_TEXT : aiErrorText(body?.code));
  }
  return response;
}

export async function aiFetchJson<T = unknown>(path: string, options: AiFetchOptions = {}): Promise<T> {
  const response = await aiFetch(path, options);
  try {
    return (await response.json()) as T;
  } catch (error) {
    if (options.signal?.aborted) throw abortError();
    throw new Error(AI_DEFAULT_ERROR_TEXT, { cause: error });
  }
}
