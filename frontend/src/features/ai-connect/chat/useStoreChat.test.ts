// @vitest-environment jsdom
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChatHistoryRecord } from '../history/historyTypes';

vi.mock('@/lib/api/authHeaders', () => ({ authHeaders: async (extra: Record<string, string>) => ({ ...extra }) }));
const status = vi.hoisted(() => ({ available: true }));
vi.mock('@/lib/ai/aiChat', () => ({
  aiFetchJson: async () => ({ available: status.available, quota: { percentage: 80 } }),
  isAbortError: () => false,
}));
const remembered = vi.hoisted(() => [] as ChatHistoryRecord[]);
vi.mock('../history/useChatHistory', () => ({
  useChatHistory: () => ({
    history: [],
    loading: false,
    syncing: false,
    syncError: '',
    storageUnavailable: false,
    remember: (record: ChatHistoryRecord) => remembered.push(record),
    remove: async () => true,
    load: async (entry: ChatHistoryRecord) => entry,
    retry: () => {},
  }),
}));

import { KEY_MASK } from '../history/storedMessages';
import { TIMEOUT_TEXT } from './chatTexts';
import { useStoreChat } from './useStoreChat';

const KEY = 'sk-own-key-for-masking-0123';
const encoder = new TextEncoder();

// A streamed answer whose events the test releases one at a time.
function heldStream() {
  let push!: (text: string) => void;
  let end!: () => void;
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      push = (text) => controller.enqueue(encoder.encode(text));
      end = () => controller.close();
    },
  });
  const response = new Response(body, { status: 200, headers: { 'Content-Type': 'text/event-stream' } });
  return { response, event: (data: unknown) => push(`data: ${JSON.stringify(data)}\n\n`), end };
}

const fetchMock = vi.fn();
beforeEach(() => {
  remembered.length = 0;
  status.available = true;
  fetchMock.mockReset();
  vi.stubGlobal('fetch', fetchMock);
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

async function readyChat() {
  const hook = renderHook(() => useStoreChat('user-1', 'store-1'));
  await waitFor(() => expect(hook.result.current.canSend).toBe(true));
  return hook;
}

describe('useStoreChat', () => {
  it('masks the own key in the streamed text, the kept messages and the title', async () => {
    status.available = false;
    const hook = renderHook(() => useStoreChat('user-1', 'store-1'));
    act(() => hook.result.current.sources.setKey(KEY));
    await waitFor(() => expect(hook.result.current.sources.mode).toBe('byok'));
    const stream = heldStream();
    fetchMock.mockResolvedValue(stream.response);
    act(() => hook.result.current.setInput(`kunci saya ${KEY} benar?`));
    let sending!: Promise<void>;
    act(() => {
      sending = hook.result.current.send();
    });
    await waitFor(() => expect(hook.result.current.pending).toBe(`kunci saya ${KEY_MASK} benar?`));
    await act(async () => stream.event({ type: 'delta', text: `Kunci Anda ${KEY}` }));
    await waitFor(() => expect(hook.result.current.streamed).toBe(`Kunci Anda ${KEY_MASK}`));
    await act(async () => {
      stream.event({ type: 'done', result: { message: `Kunci Anda ${KEY}` } });
      await sending;
    });
    expect(JSON.stringify(hook.result.current.messages)).not.toContain(KEY);
    expect(hook.result.current.messages.map((m) => m.content)).toEqual([`kunci saya ${KEY_MASK} benar?`, `Kunci Anda ${KEY_MASK}`]);
    expect(remembered).toHaveLength(1);
    expect(remembered[0].title).toBe(`kunci saya ${KEY_MASK} benar?`);
    expect(JSON.stringify(remembered[0])).not.toContain(KEY);
    // The key itself went only in the request body.
    expect(JSON.parse(fetchMock.mock.calls[0][1].body as string).api_key).toBe(KEY);
  });

  it('shows nothing when the user stops, and cancels the answer being read', async () => {
    const hook = await readyChat();
    const stream = heldStream();
    fetchMock.mockResolvedValue(stream.response);
    act(() => hook.result.current.setInput('Berapa stok kopi?'));
    let sending!: Promise<void>;
    act(() => {
      sending = hook.result.current.send();
    });
    await waitFor(() => expect(hook.result.current.running).toBe(true));
    act(() => hook.result.current.stop());
    await act(async () => {
      await sending;
    });
    // The reader let go of the body: nothing more can arrive.
    expect(() => stream.event({ type: 'done', result: { message: 'terlambat' } })).toThrow();
    expect(hook.result.current).toMatchObject({ running: false, error: '', messages: [], input: 'Berapa stok kopi?' });
    expect(remembered).toHaveLength(0);
  });

  it('gives up after 95 s with the time-out text and keeps the question', async () => {
    const hook = await readyChat();
    vi.useFakeTimers();
    fetchMock.mockResolvedValue(heldStream().response);
    act(() => hook.result.current.setInput('Berapa stok kopi?'));
    let sending!: Promise<void>;
    act(() => {
      sending = hook.result.current.send();
    });
    await act(async () => {
      await vi.advanceTimersByTimeAsync(94_999);
    });
    expect(hook.result.current.running).toBe(true);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
      await sending;
    });
    expect(hook.result.current).toMatchObject({ running: false, error: TIMEOUT_TEXT, input: 'Berapa stok kopi?', messages: [] });
  });

  it('refuses a second send while one runs, so one chat has one request in flight', async () => {
    const hook = await readyChat();
    fetchMock.mockResolvedValue(heldStream().response);
    act(() => hook.result.current.setInput('Satu'));
    act(() => void hook.result.current.send());
    await waitFor(() => expect(hook.result.current.running).toBe(true));
    await act(() => hook.result.current.send());
    expect(fetchMock).toHaveBeenCalledTimes(1);
    act(() => hook.result.current.stop());
  });
});
