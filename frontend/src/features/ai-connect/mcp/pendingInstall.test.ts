import { describe, expect, it } from 'vitest';
import { PENDING_KEY_PREFIX, isInstallDone, readPendingInstall, savePendingInstall } from './pendingInstall';

class MemoryStorage implements Storage {
  private items = new Map<string, string>();
  get length() {
    return this.items.size;
  }
  clear() {
    this.items.clear();
  }
  getItem(key: string) {
    return this.items.get(key) ?? null;
  }
  key(index: number) {
    return [...this.items.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.items.delete(key);
  }
  setItem(key: string, value: string) {
    this.items.set(key, value);
  }
}

const NOW = Date.UTC(2026, 11, 17, 5, 0, 0);
const KEY = `${PENDING_KEY_PREFIX}s1`;

describe('readPendingInstall', () => {
  it.each([
    ['a fresh install', JSON.stringify({ app: 'Claude', at: NOW - 1_000 }), { app: 'Claude', at: NOW - 1_000 }],
    ['one at exactly 600 s', JSON.stringify({ app: 'Cursor', at: NOW - 600_000 }), { app: 'Cursor', at: NOW - 600_000 }],
    ['one older than 600 s', JSON.stringify({ app: 'Claude', at: NOW - 600_001 }), null],
    ['one in the future', JSON.stringify({ app: 'Claude', at: NOW + 1 }), null],
    ['an unknown app', JSON.stringify({ app: 'Gemini', at: NOW }), null],
    ['a text start', JSON.stringify({ app: 'Claude', at: String(NOW) }), null],
    ['a non-finite start', '{"app":"Claude","at":1e999}', null],
    ['unreadable text', '{app', null],
  ])('keeps %s only while valid, and removes the rest', (_what, stored, expected) => {
    const storage = new MemoryStorage();
    storage.setItem(KEY, stored);
    expect(readPendingInstall('s1', NOW, storage)).toEqual(expected);
    expect(storage.getItem(KEY) !== null).toBe(expected !== null);
  });

  it('is per store, and ignores a storage that throws', () => {
    const storage = new MemoryStorage();
    savePendingInstall('s1', { app: 'Claude', at: NOW }, storage);
    expect(readPendingInstall('s2', NOW, storage)).toBeNull();
    const broken = new MemoryStorage();
    broken.getItem = () => {
      throw new Error('SecurityError');
    };
    expect(readPendingInstall('s1', NOW, broken)).toBeNull();
    const full = new MemoryStorage();
    full.setItem = () => {
      throw new Error('QuotaExceededError');
    };
    expect(() => savePendingInstall('s1', { app: 'Claude', at: NOW }, full)).not.toThrow();
  });
});

describe('isInstallDone', () => {
  const at = NOW;
  const connection = (name: string, createdMs: number, revoked = false) => ({
    name,
    created_at: new Date(createdMs).toISOString(),
    revoked_at: revoked ? new Date(NOW).toISOString() : null,
  });

  it.each([
    ['created 3 s before the start', [connection('My Claude Desktop', at - 3_000)], true],
    ['created 5 s before the start', [connection('Claude', at - 5_000)], true],
    ['created 6 s before the start', [connection('My Claude Desktop', at - 6_000)], false],
    ['created after the start', [connection('Claude', at + 60_000)], true],
    ['revoked', [connection('Claude', at + 1_000, true)], false],
    ['of another app', [connection('Cursor', at + 1_000)], false],
    ['named with Claude inside a word', [connection('Claudette', at + 1_000)], false],
    ['with an unreadable date', [{ name: 'Claude', created_at: 'gestern', revoked_at: null }], false],
  ])('a Claude install with a connection %s: %s', (_what, connections, done) => {
    expect(isInstallDone({ app: 'Claude', at }, connections)).toBe(done);
  });
});
