// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { apiFetch } from '@/lib/api/api';
import { json, scriptNetwork } from '@/lib/session/testSupport';
import { forgetRememberedRecords, readOfflineRecord } from './database';
import { LOCAL_HEADER, NETWORK_TIMEOUT_MS } from './network';
import { accountKey, type AccountRecord, type QueueEntry } from './records';
import { offlineStatus } from './status';
import { api, goOffline, product, startOfflineWorld, stopOfflineWorld, USER } from './testSupport/offlineWorld';

const QUEUED: QueueEntry = { key: 'k-1', resource: 'products', method: 'PATCH', localId: 5, body: {}, before: {}, result: null };
const HELD_MS = 60_000;

afterEach(() => stopOfflineWorld());

const AI_PATHS = [
  '/ai/status',
  '/ai/chat',
  '/ai/conversations?organization_id=store-1',
  '/ai-chat',
  '/ai-chat/history/9a3c?organization_id=store-1',
  '/ai-connect/connections?organization_id=store-1',
  '/oauth/approve',
  '/mcp',
];
const cases = AI_PATHS.flatMap((path) =>
  [false, true].flatMap((offline) => ['GET', 'POST'].map((method) => ({ path, offline, method }))),
);

// An answer whose second half comes long after the router's own 20 s end would have struck.
function slowStream(): Response {
  const encoder = new TextEncoder();
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      controller.enqueue(encoder.encode('data: {"type":"delta","text":"Halo"}\n\n'));
      setTimeout(() => {
        controller.enqueue(encoder.encode('data: {"type":"done"}\n\n'));
        controller.close();
      }, HELD_MS);
    },
  });
  return new Response(body, { headers: { 'Content-Type': 'text/event-stream' } });
}

async function cachedAnswers(): Promise<Record<string, unknown>> {
  forgetRememberedRecords();
  return (await readOfflineRecord<AccountRecord>(accountKey(USER.id)))?.cache ?? {};
}

describe('the AI paths in the local-first router', () => {
  it.each(cases)('$method $path (offline: $offline) goes to the network whole and is kept nowhere', async ({ path, offline, method }) => {
    await startOfflineWorld({ rows: { products: [product(5)] }, queue: [QUEUED] });
    if (offline) goOffline();
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const net = scriptNetwork(() => slowStream());
    const init: RequestInit = { method, headers: { Accept: 'text/event-stream' } };
    if (method === 'POST') init.body = '{"message":"Halo"}';

    const response = await apiFetch(api(path), init);
    const text = response.text();
    await vi.advanceTimersByTimeAsync(HELD_MS);

    expect(await text).toBe('data: {"type":"delta","text":"Halo"}\n\ndata: {"type":"done"}\n\n');
    expect(response.headers.get(LOCAL_HEADER)).toBeNull();
    expect(net.sent.map((sent) => [sent.method, sent.url, sent.body])).toEqual([[method, api(path), init.body ?? null]]);
    expect(net.spy.mock.calls[0][1]?.signal).toBeUndefined();
    expect(offlineStatus.snapshot().connected).toBe(!offline);
    vi.useRealTimers();
    expect(await cachedAnswers()).toEqual({});
  });

  it.each(AI_PATHS)('answers nothing from the device when %s cannot be reached, and stays online', async (path) => {
    await startOfflineWorld();
    scriptNetwork(() => Promise.reject(new TypeError('Failed to fetch')));
    await expect(apiFetch(api(path))).rejects.toThrow('Failed to fetch');
    expect(offlineStatus.snapshot().connected).toBe(true);
  });

  it('still holds an answer that is slow to start past the 20 s end, without going offline', async () => {
    await startOfflineWorld();
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    let answer!: (value: Response) => void;
    scriptNetwork(() => new Promise<Response>((resolve) => (answer = resolve)));
    const pending = apiFetch(api('/ai-chat'), { method: 'POST', body: '{}' });
    await vi.advanceTimersByTimeAsync(NETWORK_TIMEOUT_MS * 3);
    expect(offlineStatus.snapshot().connected).toBe(true);
    answer(json({ message: 'Selesai' }));
    expect(await (await pending).json()).toEqual({ message: 'Selesai' });
  });

  it('keeps the router for paths that only begin like an AI path', async () => {
    await startOfflineWorld();
    goOffline();
    const net = scriptNetwork(() => json({}));
    await expect(apiFetch(api('/aims'))).rejects.toThrow();
    expect(net.sent).toHaveLength(0);
  });
});
