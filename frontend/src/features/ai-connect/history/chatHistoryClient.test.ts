import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('@/lib/api/authHeaders', () => ({
  authHeaders: async (extra: Record<string, string>) => ({ Accept: 'application/json', Authorization: 'Bearer t', ...extra }),
}));

import { chatHistoryRequest, deleteHistory, getHistory, KEEPALIVE_BODY_LIMIT, listHistory, saveHistory } from './chatHistoryClient';
import { historyScope } from './historyTypes';

const USER = '0b9f6a52-3c1d-4e8f-9a7b-1c2d3e4f5a6b';
const STORE = 'a1b2c3d4-e5f6-4711-8899-aabbccddeeff';
const ID = '7d4e2f10-8a9b-4c3d-b2e1-f0a9b8c7d6e5';
const SCOPE = historyScope(USER, STORE);
const pair = [
  { role: 'user' as const, content: 'q' },
  { role: 'assistant' as const, content: 'a' },
];
const record = { id: ID, title: 'q', updatedAt: 5, version: 2, messages: pair };

const fetchMock = vi.fn();
const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });
beforeEach(() => {
  fetchMock.mockReset();
  vi.stubGlobal('fetch', fetchMock);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});
const sent = (call = 0) => ({ url: String(fetchMock.mock.calls[call][0]), init: fetchMock.mock.calls[call][1] as RequestInit });

describe('chatHistoryRequest', () => {
  it('sends the owner header, the store in the query and no caching', async () => {
    fetchMock.mockResolvedValue(json(200, [{ id: ID, title: 'q', updatedAt: 5, version: 2 }]));
    expect(await listHistory(SCOPE)).toEqual([{ id: ID, title: 'q', updatedAt: 5, version: 2, scope: SCOPE, messages: [] }]);
    const { url, init } = sent();
    expect(url).toBe(`/api/ai-chat/history?organization_id=${STORE}`);
    expect(init).toMatchObject({ method: 'GET', cache: 'no-store', keepalive: false });
    expect(init.headers).toEqual({ Accept: 'application/json', Authorization: 'Bearer t', 'X-Lumaro-History-Owner': USER });
  });

  it('saves with the version it is given, as a keep-alive request while the body is small', async () => {
    fetchMock.mockResolvedValue(json(200, { ...record, version: 3 }));
    expect((await saveHistory(SCOPE, ID, 2, pair)).version).toBe(3);
    const { url, init } = sent();
    expect(url).toBe(`/api/ai-chat/history/${ID}?organization_id=${STORE}`);
    expect(init).toMatchObject({ method: 'PUT', keepalive: true });
    expect(JSON.parse(init.body as string)).toEqual({ version: 2, messages: pair });
    expect(init.headers).toMatchObject({ 'Content-Type': 'application/json', 'X-Lumaro-History-Owner': USER });

    fetchMock.mockResolvedValue(json(200, {}));
    await deleteHistory(SCOPE, ID);
    expect(sent(1).init).toMatchObject({ method: 'DELETE', keepalive: true, body: undefined });
  });

  it('counts the keep-alive limit in UTF-8 bytes, not characters', async () => {
    fetchMock.mockImplementation(async () => json(200, {}));
    const bodyFor = (content: string) => ({ version: 0, messages: [{ role: 'user', content }] });
    const overhead = JSON.stringify(bodyFor('')).length;
    await chatHistoryRequest(SCOPE, { method: 'PUT', id: ID, body: bodyFor('a'.repeat(KEEPALIVE_BODY_LIMIT - overhead)) });
    // Each "é" is one character but two bytes.
    await chatHistoryRequest(SCOPE, { method: 'PUT', id: ID, body: bodyFor('é'.repeat((KEEPALIVE_BODY_LIMIT - overhead) / 2 + 1)) });
    expect(sent(0).init.keepalive).toBe(true);
    expect(sent(1).init.keepalive).toBe(false);
  });

  it.each([
    ['a conflict', () => json(409, { code: 'history_conflict' }), 409],
    ['a refusal', () => json(403, {}), 403],
    ['a failure of the service', () => json(500, {}), 500],
    ['an answer that is not JSON', () => new Response('<html>', { status: 200 }), 502],
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch')), 0],
  ])('fails with the status of %s', async (_name, answer, status) => {
    fetchMock.mockImplementation(answer);
    await expect(chatHistoryRequest(SCOPE, { method: 'GET' })).rejects.toMatchObject({ name: 'ChatHistoryError', status });
  });

  it.each([
    ['a list that is not an array', () => listHistory(SCOPE), { items: [] }],
    ['a list of 31 entries', () => listHistory(SCOPE), Array.from({ length: 31 }, () => ({ ...record, messages: undefined }))],
    ['a list entry without a version', () => listHistory(SCOPE), [{ id: ID, title: 'q', updatedAt: 5 }]],
    ['a record with one message', () => getHistory(SCOPE, ID), { ...record, messages: [pair[0]] }],
    ['a saved record without messages', () => saveHistory(SCOPE, ID, 0, pair), { ...record, messages: undefined }],
  ])('fails with 502 on %s', async (_name, run, answer) => {
    fetchMock.mockResolvedValue(json(200, answer));
    await expect(run()).rejects.toMatchObject({ status: 502 });
  });

  it('refuses a bad scope or record id with 400 without sending anything', async () => {
    await expect(listHistory(historyScope(USER, ''))).rejects.toMatchObject({ status: 400 });
    await expect(getHistory(SCOPE, 'chat-1')).rejects.toMatchObject({ status: 400 });
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('ends a request after 15 s, and keeps the caller\'s abort an abort', async () => {
    vi.useFakeTimers();
    const hang = (_url: unknown, init: RequestInit) =>
      new Promise((_resolve, reject) => init.signal!.addEventListener('abort', () => reject(init.signal!.reason)));
    fetchMock.mockImplementation(hang);
    const timedOut = expect(listHistory(SCOPE)).rejects.toMatchObject({ status: 0 });
    await vi.advanceTimersByTimeAsync(14_999);
    expect(fetchMock.mock.calls[0][1].signal.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await timedOut;

    const controller = new AbortController();
    const aborted = listHistory(SCOPE, controller.signal);
    await vi.advanceTimersByTimeAsync(0);
    controller.abort();
    await expect(aborted).rejects.not.toHaveProperty('status');
  });
});
