import { describe, expect, it } from 'vitest';
import { freeChatEvents, wordDeltas } from './free-chat.js';
import { staffChatEvents } from './staff-events.js';
import type { AssistantReply } from '../engine/assistant.js';

const collect = async <T>(source: AsyncIterable<T>) => {
  const out: T[] = [];
  for await (const item of source) out.push(item);
  return out;
};

describe('chat stream formats', () => {
  it.each([['Penjualan  hari ini:\nRp 15.000.'], ['satu'], [' awal dan akhir '], ['']])('word deltas join back into %j', (text) => {
    expect(wordDeltas(text).join('')).toBe(text);
  });

  it('staff chat: text events, the actions, then done carrying them', async () => {
    const action = {
      id: 'a1',
      tool: 'adjust_stock',
      arguments: { new_stock: 5 },
      status: 'pending' as const,
      expires_at: '2026-12-17T05:10:00.000Z',
      result: null,
    };
    const events = await collect(staffChatEvents(() => ({ text: 'Stok siap diubah.', actions: [action] })));
    expect(events).toEqual([
      { event: 'text', data: { text: 'Stok ' } },
      { event: 'text', data: { text: 'siap ' } },
      { event: 'text', data: { text: 'diubah.' } },
      { event: 'action', data: action },
      { event: 'done', data: { actions: [action] } },
    ]);
  });

  it('store chat: the answer is computed after the first phases and cut to the stream limit', async () => {
    let asked = false;
    const reply: AssistantReply = { text: 'kata '.repeat(3_000), charts: [], drafts: [], actions: [], context: null, intents: [] };
    const source = freeChatEvents(() => ((asked = true), reply));
    const first = await source.next();
    expect(first.value).toEqual({ data: { type: 'status', phase: 'checking_scope' } });
    expect(asked).toBe(false);
    const rest = await collect(source);
    const done = rest.at(-1)!.data as { result: { message: string } };
    expect(done.result.message).toHaveLength(12_100);
    expect(
      rest
        .filter((e) => (e.data as { type: string }).type === 'delta')
        .map((e) => (e.data as { text: string }).text)
        .join(''),
    ).toBe(done.result.message);
  });
});
