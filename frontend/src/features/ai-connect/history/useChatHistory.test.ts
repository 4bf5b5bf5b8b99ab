// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHistoryService } from './fakeHistoryService';
import { HISTORY_CONFLICT_TEXT, HISTORY_NOT_SYNCED_TEXT } from './historyRecord';
import { type ChatHistoryRecord, historyScope } from './historyTypes';
import type { StoredChatMessage } from './historyTypes';

const holder = vi.hoisted(() => ({ service: null as unknown as ReturnType<typeof fakeHistoryService> }));
vi.mock('./chatHistoryClient', () => ({
  listHistory: (...a: [string]) => holder.service.client.listHistory(...a),
  getHistory: (...a: [string, string]) => holder.service.client.getHistory(...a),
  saveHistory: (...a: [string, string, number, StoredChatMessage[]]) => holder.service.client.saveHistory(...a),
  deleteHistory: (...a: [string, string]) => holder.service.client.deleteHistory(...a),
}));

import { useChatHistory } from './useChatHistory';

const USER = '0b9f6a52-3c1d-4e8f-9a7b-1c2d3e4f5a6b';
const STORE_A = 'a1b2c3d4-e5f6-4711-8899-aabbccddeeff';
const STORE_B = 'b1b2c3d4-e5f6-4711-8899-aabbccddeeff';
const SCOPE = historyScope(USER, STORE_A);
const CHAT = '7d4e2f10-8a9b-4c3d-b2e1-f0a9b8c7d6e5';
const OTHER = '8d4e2f10-8a9b-4c3d-b2e1-f0a9b8c7d6e5';

const pair = (q: string, a = `Jawaban ${q}`): StoredChatMessage[] => [
  { role: 'user', content: q },
  { role: 'assistant', content: a },
];
const local = (id: string, messages: StoredChatMessage[], updatedAt = Date.now(), scope = SCOPE): ChatHistoryRecord => ({
  id,
  scope,
  title: messages[0].content,
  updatedAt,
  messages,
});

let service: ReturnType<typeof fakeHistoryService>;
beforeEach(() => {
  service = fakeHistoryService();
  holder.service = service;
});
afterEach(cleanup);

async function bound(scope = SCOPE) {
  const hook = renderHook(({ s }) => useChatHistory(s), { initialProps: { s: scope } });
  await waitFor(() => expect(hook.result.current.loading).toBe(false));
  return hook;
}
const saves = () => service.calls.filter((c) => c.kind === 'save').map((c) => [c.id, c.version]);
const settle = async (hook: Awaited<ReturnType<typeof bound>>) => waitFor(() => expect(hook.result.current.syncing).toBe(false));

describe('useChatHistory saves', () => {
  it('saves one chat twice in order, the second save naming the version answered to the first', async () => {
    const hook = await bound();
    service.hold('save');
    act(() => hook.result.current.remember(local(CHAT, pair('Satu'))));
    act(() => hook.result.current.remember(local(CHAT, [...pair('Satu'), ...pair('Dua')])));
    expect(hook.result.current.syncing).toBe(true);
    expect(hook.result.current.history.map((e) => e.messages.length)).toEqual([4]);
    await waitFor(() => expect(service.heldCount('save')).toBe(1));
    // The second save waits for the first one's answer.
    expect(saves()).toEqual([[CHAT, 0]]);
    service.unhold('save');
    await act(async () => service.release('save'));
    await settle(hook);
    expect(saves()).toEqual([
      [CHAT, 0],
      [CHAT, 1],
    ]);
    expect(service.records.get(CHAT)).toMatchObject({ version: 2, messages: [...pair('Satu'), ...pair('Dua')] });
    expect(hook.result.current.history).toEqual([expect.objectContaining({ id: CHAT, version: 2 })]);
    expect(hook.result.current.syncError).toBe('');
  });

  it('goes on with the queue after a failed save, and retry sends the record that is still pending', async () => {
    const hook = await bound();
    service.failNext('save', 500);
    act(() => hook.result.current.remember(local(CHAT, pair('Gagal'))));
    act(() => hook.result.current.remember(local(OTHER, pair('Lain'))));
    await settle(hook);
    expect(hook.result.current.syncError).toBe(HISTORY_NOT_SYNCED_TEXT);
    expect(hook.result.current.storageUnavailable).toBe(true);
    expect([...service.records.keys()]).toEqual([OTHER]);
    // Still shown: nothing the user asked is lost.
    expect(hook.result.current.history.map((e) => e.id).sort()).toEqual([CHAT, OTHER].sort());

    await act(() => hook.result.current.retry());
    expect(service.records.get(CHAT)).toMatchObject({ version: 1, messages: pair('Gagal') });
    expect(hook.result.current.syncError).toBe('');
  });
});

describe('useChatHistory conflicts', () => {
  it('shows the conflict when the record changed elsewhere, and opening it gives the service copy', async () => {
    service.write(CHAT, pair('Awal'));
    const hook = await bound();
    await act(() => hook.result.current.load(hook.result.current.history[0]));
    service.write(CHAT, [...pair('Awal'), ...pair('Perangkat lain')]);

    const mine = local(CHAT, [...pair('Awal'), ...pair('Di sini')]);
    act(() => hook.result.current.remember(mine));
    await settle(hook);
    expect(hook.result.current.syncError).toBe(HISTORY_CONFLICT_TEXT);
    expect(service.records.get(CHAT)!.messages).toEqual([...pair('Awal'), ...pair('Perangkat lain')]);

    // A retry sends the same known version again and is refused again.
    await act(() => hook.result.current.retry());
    expect(saves()).toEqual([
      [CHAT, 1],
      [CHAT, 1],
    ]);
    expect(hook.result.current.syncError).toBe(HISTORY_CONFLICT_TEXT);

    let opened: ChatHistoryRecord | undefined;
    await act(async () => {
      opened = await hook.result.current.load(hook.result.current.history[0]);
    });
    expect(opened).toMatchObject({ version: 2, messages: [...pair('Awal'), ...pair('Perangkat lain')] });
    expect(hook.result.current.syncError).toBe('');
    act(() => hook.result.current.remember({ ...mine, messages: [...opened!.messages, ...pair('Lanjut')] }));
    await settle(hook);
    expect(service.records.get(CHAT)).toMatchObject({ version: 3 });
  });

  it("never overwrites another device's save after a focus refresh", async () => {
    service.write(CHAT, pair('Awal'));
    const hook = await bound();
    await act(() => hook.result.current.load(hook.result.current.history[0]));
    const otherDevice = [...pair('Awal'), ...pair('Perangkat B')];
    service.write(CHAT, otherDevice);

    // The window gets the focus back: the list now says version 2.
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await waitFor(() => expect(hook.result.current.history[0]?.version).toBe(2));

    act(() => hook.result.current.remember(local(CHAT, [...pair('Awal'), ...pair('Perangkat A')])));
    await settle(hook);
    expect(saves()).toEqual([[CHAT, 1]]);
    expect(hook.result.current.syncError).toBe(HISTORY_CONFLICT_TEXT);
    expect(service.records.get(CHAT)).toMatchObject({ version: 2, messages: otherDevice });
  });

  it('a pending copy that is not in conflict opens without a request', async () => {
    const hook = await bound();
    service.failNext('save', 503);
    const record = local(CHAT, pair('Baru'));
    act(() => hook.result.current.remember(record));
    await settle(hook);
    expect(hook.result.current.syncError).toBe(HISTORY_NOT_SYNCED_TEXT);
    let opened: ChatHistoryRecord | undefined;
    await act(async () => {
      opened = await hook.result.current.load(hook.result.current.history[0]);
    });
    expect(opened).toBe(record);
    expect(service.calls.some((c) => c.kind === 'get')).toBe(false);
  });
});

describe('useChatHistory stale answers', () => {
  it('a list answer that started before a save does not hide the pending record', async () => {
    service.write(OTHER, pair('Lama'));
    const hook = await bound();
    service.hold('list');
    service.hold('save');
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    act(() => hook.result.current.remember(local(CHAT, pair('Baru'))));
    await act(async () => service.release('list'));
    expect(hook.result.current.history.map((e) => e.id)).toContain(CHAT);
    service.unhold('save');
    await act(async () => service.release('save'));
    await settle(hook);
    expect(hook.result.current.history.map((e) => e.id).sort()).toEqual([CHAT, OTHER].sort());
  });

  it('a deleted record never comes back from an older list answer', async () => {
    service.write(CHAT, pair('Hapus'));
    service.write(OTHER, pair('Tetap'));
    const hook = await bound();
    service.hold('list');
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await waitFor(() => expect(service.heldCount('list')).toBe(1));
    let removed = false;
    await act(async () => {
      removed = await hook.result.current.remove(CHAT);
    });
    expect(removed).toBe(true);
    await act(async () => service.release('list'));
    expect(hook.result.current.history.map((e) => e.id)).toEqual([OTHER]);
    // A later remember of the deleted id is not sent either.
    act(() => hook.result.current.remember(local(CHAT, pair('Hapus'))));
    await settle(hook);
    expect(saves()).toEqual([]);
  });

  it('deleting waits for the queued save of the same chat', async () => {
    const hook = await bound();
    service.hold('save');
    act(() => hook.result.current.remember(local(CHAT, pair('Buka'))));
    let removal: Promise<boolean> | undefined;
    act(() => {
      removal = hook.result.current.remove(CHAT);
    });
    await waitFor(() => expect(service.heldCount('save')).toBe(1));
    expect(service.calls.map((c) => c.kind)).not.toContain('delete');
    service.unhold('save');
    await act(async () => service.release('save'));
    await act(async () => expect(await removal).toBe(true));
    expect(service.calls.map((c) => c.kind).slice(-2)).toEqual(['save', 'delete']);
    expect(service.records.size).toBe(0);
    expect(hook.result.current.history).toEqual([]);
  });

  it("a store switch during a list load leaves the old store's answer out of the new list", async () => {
    service.write(CHAT, pair('Toko A'));
    service.hold('list');
    const hook = renderHook(({ s }) => useChatHistory(s), { initialProps: { s: SCOPE } });
    await waitFor(() => expect(service.heldCount('list')).toBe(1));
    const scopeB = historyScope(USER, STORE_B);
    service.records.clear();
    hook.rerender({ s: scopeB });
    expect(hook.result.current.loading).toBe(true);
    await waitFor(() => expect(service.heldCount('list')).toBe(2));
    await act(async () => service.release('list'));
    expect(hook.result.current.history).toEqual([]);
    await act(async () => service.release('list'));
    expect(hook.result.current.loading).toBe(false);
    expect(hook.result.current.history).toEqual([]);
    // A record of the old scope handed over late is ignored.
    act(() => hook.result.current.remember(local(CHAT, pair('Toko A'))));
    expect(hook.result.current.history).toEqual([]);
    expect(saves()).toEqual([]);
  });
});
