import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const timeouts = vi.hoisted(() => [] as number[]);
vi.mock('./withTimeout', async (original) => {
  const actual = await original<typeof import('./withTimeout')>();
  return {
    ...actual,
    withTimeout: (signal: AbortSignal | undefined, ms: number) => {
      timeouts.push(ms);
      return actual.withTimeout(signal, ms);
    },
  };
});
const token = vi.hoisted(() => ({ value: 'token-a' as string | null, next: null as string | null }));
vi.mock('@/lib/session/sessionToken', () => ({ getSessionToken: () => token.value }));
vi.mock('@/lib/api/authHeaders', () => ({
  authHeaders: async (extra: Record<string, string>) => {
    if (token.next !== null) token.value = token.next;
    return { ...extra };
  },
}));

import { AI_DEFAULT_ERROR_TEXT, aiFetch, aiFetchJson } from './aiChat';

const fetchMock = vi.fn();
beforeEach(() => {
  timeouts.length = 0;
  token.value = 'token-a';
  token.next = null;
  fetchMock.mockReset();
  vi.stubGlobal('fetch', fetchMock);
});
afterEach(() => vi.unstubAllGlobals());

const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

describe('aiFetch', () => {
  it.each([
    ['chat', 300_000],
    ['byok', 60_000],
    ['status', 15_000],
    ['conversations?organization_id=s1', 15_000],
    ['actions/a1/confirm', 15_000],
  ])('gives %s a time-out of %i ms', async (path, ms) => {
    fetchMock.mockResolvedValue(json(200, {}));
    await aiFetch(path, { body: path === 'status' ? undefined : {} });
    expect(timeouts).toEqual([ms]);
  });

  it('sends the user header, GET without a body and POST with one, uncached with credentials', async () => {
    fetchMock.mockResolvedValue(json(200, { ok: true }));
    expect(await aiFetchJson('status', { userId: 'u1' })).toEqual({ ok: true });
    await aiFetch('byok', { method: 'DELETE' });
    await aiFetch('chat', { body: { message: 'x' } });
    const [first, second, third] = fetchMock.mock.calls.map(([url, init]) => [url, init.method, init.headers['X-Lumaro-User'], init.body]);
    expect(first).toEqual(['/api/ai/status', 'GET', 'u1', undefined]);
    expect(second).toEqual(['/api/ai/byok', 'DELETE', undefined, undefined]);
    expect(third).toEqual(['/api/ai/chat', 'POST', undefined, '{"message":"x"}']);
    expect(fetchMock.mock.calls[0][1]).toMatchObject({ credentials: 'include', cache: 'no-store' });
  });

  it.each([
    ['401', () => json(401, { code: 'AI_BUSY' }), 'Sesi berakhir. Masuk kembali.'],
    ['a code', () => json(429, { code: 'AI_RATE_LIMIT' }), 'Terlalu banyak permintaan. Tunggu sebentar.'],
    ['an unknown code', () => json(500, { code: 'X' }), AI_DEFAULT_ERROR_TEXT],
    ['an unreadable body', () => new Response('<html>', { status: 502 }), AI_DEFAULT_ERROR_TEXT],
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch')), AI_DEFAULT_ERROR_TEXT],
  ])('words a failure: %s', async (_name, answer, text) => {
    fetchMock.mockImplementation(answer);
    await expect(aiFetch('status')).rejects.toThrow(new Error(text));
  });

  it('words a time-out with the default text, never the engine text', async () => {
    vi.useFakeTimers();
    try {
      fetchMock.mockImplementation(
        (_url, init: RequestInit) => new Promise((_, reject) => init.signal!.addEventListener('abort', () => reject(init.signal!.reason))),
      );
      const pending = aiFetch('status');
      const outcome = expect(pending).rejects.toThrow(new Error(AI_DEFAULT_ERROR_TEXT));
      await vi.advanceTimersByTimeAsync(15_000);
      await outcome;
    } finally {
      vi.useRealTimers();
    }
  });

  it('fails as an abort, sending nothing, when another account signed in meanwhile', async () => {
    token.next = 'token-b';
    await expect(aiFetch('status')).rejects.toMatchObject({ name: 'AbortError' });
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it("keeps the caller's own abort an abort", async () => {
    const controller = new AbortController();
    fetchMock.mockImplementation(() => {
      controller.abort();
      return Promise.reject(new DOMException('aborted', 'AbortError'));
    });
    await expect(aiFetch('status', { signal: controller.signal })).rejects.toMatchObject({ name: 'AbortError' });
  });
});
