import { describe, expect, it } from 'vitest';
import {
  ChatHistoryError,
  HISTORY_CONFLICT_TEXT,
  HISTORY_NOT_SYNCED_TEXT,
  mergeHistoryList,
  parseHistoryRecord,
  scopeParts,
} from './historyRecord';
import { type ChatHistoryRecord, historyScope } from './historyTypes';

const USER = '0b9f6a52-3c1d-4e8f-9a7b-1c2d3e4f5a6b';
const STORE = 'A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF';
const ID = '7d4e2f10-8a9b-4c3d-b2e1-f0a9b8c7d6e5';
const SCOPE = historyScope(USER, STORE);
const pair = [
  { role: 'user', content: 'q' },
  { role: 'assistant', content: 'a' },
];
const raw = (over: Record<string, unknown> = {}) => ({ id: ID, title: 'Omzet', updatedAt: 1_700_000_000_000, version: 3, ...over });

describe('history scope', () => {
  it('names the owner and store of a scope of two UUIDs', () => {
    expect(scopeParts(SCOPE)).toEqual({ owner: USER, storeId: STORE });
  });

  it.each([
    ['no store', historyScope(USER, null)],
    ['a user id that is not a UUID', historyScope('user-1', STORE)],
    ['a store id with a missing digit', historyScope(USER, STORE.slice(1))],
    ['not JSON', '[oops'],
    ['three parts', JSON.stringify([USER, STORE, ID])],
  ])('refuses %s with status 400 before any request', (_name, scope) => {
    expect(() => scopeParts(scope)).toThrow(expect.objectContaining({ status: 400, message: HISTORY_NOT_SYNCED_TEXT }));
  });

  it('words a conflict apart from every other status', () => {
    expect(new ChatHistoryError(409).message).toBe(HISTORY_CONFLICT_TEXT);
    for (const status of [0, 400, 403, 404, 500, 502]) expect(new ChatHistoryError(status).message).toBe(HISTORY_NOT_SYNCED_TEXT);
  });
});

describe('parseHistoryRecord', () => {
  it('accepts a list entry without reading its messages, and a full record with them', () => {
    expect(parseHistoryRecord(raw({ messages: 'not read' }), SCOPE, false)).toEqual({ ...raw(), scope: SCOPE, messages: [] });
    expect(parseHistoryRecord(raw({ messages: pair }), SCOPE, true)).toEqual({ ...raw(), scope: SCOPE, messages: pair });
  });

  it.each([
    ['an id that is not a UUID', raw({ id: 'abc' })],
    ['a title over 120', raw({ title: 't'.repeat(121) })],
    ['a title that is not text', raw({ title: null })],
    ['an infinite time', raw({ updatedAt: Infinity })],
    ['a time as text', raw({ updatedAt: '2026-12-17' })],
    ['version 0', raw({ version: 0 })],
    ['a fractional version', raw({ version: 1.5 })],
    ['a version beyond the safe integers', raw({ version: 2 ** 53 })],
    ['an array', [raw()]],
  ])('refuses %s', (_name, value) => {
    expect(parseHistoryRecord(value, SCOPE, false)).toBeNull();
  });

  it.each([
    ['no messages', raw()],
    ['an odd message count', raw({ messages: [pair[0]] })],
    ['a message with attachments', raw({ messages: [{ ...pair[0], files: ['a.csv'] }, pair[1]] })],
  ])('refuses a full record with %s', (_name, value) => {
    expect(parseHistoryRecord(value, SCOPE, true)).toBeNull();
  });
});

describe('mergeHistoryList', () => {
  const entry = (id: string, updatedAt: number, title = id): ChatHistoryRecord => ({ id, scope: SCOPE, title, updatedAt, messages: [] });

  it('keeps one entry per id, the later one, newest first', () => {
    const merged = mergeHistoryList([entry('a', 1), entry('b', 3), entry('a', 2, 'a baru'), entry('c', 5), entry('b', 0, 'b lama')]);
    expect(merged.map((e) => [e.id, e.title])).toEqual([
      ['c', 'c'],
      ['a', 'a baru'],
      ['b', 'b lama'],
    ]);
  });

  it('keeps the 30 newest', () => {
    const merged = mergeHistoryList(Array.from({ length: 32 }, (_, i) => entry(`id${i}`, i)));
    expect(merged).toHaveLength(30);
    expect(merged[0].id).toBe('id31');
    expect(merged.at(-1)!.id).toBe('id2');
  });
});
