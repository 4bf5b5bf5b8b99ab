// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  SAVED_ACCOUNTS_ENTRY,
  SESSION_TOKEN_ENTRY,
  flushProtectedWrites,
  heldForThisRunOnly,
  loadProtectedEntries,
  readProtected,
  resetProtectedEntriesForTests,
  writeProtected,
} from './protectedStorage';
import { deferred, fakeCredentialStore } from './testSupport';

const accounts = JSON.stringify([{ id: 'u1', email: 'ana@toko.id', token: 'tok-1' }]);

beforeEach(() => {
  resetProtectedEntriesForTests();
  localStorage.clear();
});
afterEach(() => vi.restoreAllMocks());

describe('moving values left in local storage', () => {
  it('writes, reads back and only then removes each value', async () => {
    localStorage.setItem(SESSION_TOKEN_ENTRY, 'tok-1');
    localStorage.setItem(SAVED_ACCOUNTS_ENTRY, accounts);
    const store = fakeCredentialStore();
    const removals: string[] = [];
    const remove = Storage.prototype.removeItem;
    vi.spyOn(Storage.prototype, 'removeItem').mockImplementation(function (this: Storage, key: string) {
      removals.push(`${store.log.length}:${key}`);
      remove.call(this, key);
    });

    await loadProtectedEntries(store);

    expect(store.log).toEqual([
      `set ${SESSION_TOKEN_ENTRY}`,
      `get ${SESSION_TOKEN_ENTRY}`,
      `set ${SAVED_ACCOUNTS_ENTRY}`,
      `get ${SAVED_ACCOUNTS_ENTRY}`,
    ]);
    // each removal comes after the read-back of its own entry
    expect(removals).toEqual([`2:${SESSION_TOKEN_ENTRY}`, `4:${SAVED_ACCOUNTS_ENTRY}`]);
    expect(localStorage.length).toBe(0);
    expect(readProtected(SESSION_TOKEN_ENTRY)).toBe('tok-1');
    expect(store.entries.get(SAVED_ACCOUNTS_ENTRY)).toBe(accounts);
  });

  it('keeps the old value where it was when the write fails, and still uses it', async () => {
    localStorage.setItem(SESSION_TOKEN_ENTRY, 'tok-1');
    const store = fakeCredentialStore();
    store.failSet = true;

    await loadProtectedEntries(store);

    expect(localStorage.getItem(SESSION_TOKEN_ENTRY)).toBe('tok-1');
    expect(readProtected(SESSION_TOKEN_ENTRY)).toBe('tok-1');
  });

  it('keeps the old value when the read-back differs', async () => {
    localStorage.setItem(SESSION_TOKEN_ENTRY, 'tok-1');
    const store = fakeCredentialStore();
    store.get = async () => null;

    await loadProtectedEntries(store);

    expect(localStorage.getItem(SESSION_TOKEN_ENTRY)).toBe('tok-1');
  });

  it('loads stored entries when nothing is left over, and an unreachable store as empty', async () => {
    await loadProtectedEntries(fakeCredentialStore({ [SESSION_TOKEN_ENTRY]: 'tok-2' }));
    expect(readProtected(SESSION_TOKEN_ENTRY)).toBe('tok-2');

    resetProtectedEntriesForTests();
    const down = fakeCredentialStore();
    down.get = () => Promise.reject(new Error('no secret service'));
    await loadProtectedEntries(down);
    expect(readProtected(SESSION_TOKEN_ENTRY)).toBeNull();
  });
});

describe('writes', () => {
  it('change the copy at once and reach the store in order', async () => {
    const store = fakeCredentialStore();
    await loadProtectedEntries(store);
    store.log.length = 0;
    const first = deferred<void>();
    const set = store.set;
    store.set = async (name, value) => {
      if (value === 'a') await first.promise;
      return set(name, value);
    };

    writeProtected(SESSION_TOKEN_ENTRY, 'a');
    writeProtected(SESSION_TOKEN_ENTRY, 'b');
    writeProtected(SESSION_TOKEN_ENTRY, null);
    writeProtected(SESSION_TOKEN_ENTRY, 'c');
    expect(readProtected(SESSION_TOKEN_ENTRY)).toBe('c');

    let flushed = false;
    const flush = flushProtectedWrites().then(() => {
      flushed = true;
    });
    await Promise.resolve();
    expect(flushed).toBe(false);
    first.resolve();
    await flush;
    expect(store.log).toEqual([
      `set ${SESSION_TOKEN_ENTRY}`,
      `set ${SESSION_TOKEN_ENTRY}`,
      `delete ${SESSION_TOKEN_ENTRY}`,
      `set ${SESSION_TOKEN_ENTRY}`,
    ]);
    expect(store.entries.get(SESSION_TOKEN_ENTRY)).toBe('c');
  });

  it('report a failed write without the value and never touch web storage', async () => {
    const store = fakeCredentialStore();
    await loadProtectedEntries(store);
    store.failSet = true;
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const log = vi.spyOn(console, 'log');
    const setItem = vi.spyOn(Storage.prototype, 'setItem');

    const outcome = await writeProtected(SESSION_TOKEN_ENTRY, 'secret-token-value');

    expect(outcome).toBe('Penyimpanan kredensial sistem tidak tersedia.');
    expect(warn).toHaveBeenCalledTimes(1);
    const printed = [...warn.mock.calls, ...log.mock.calls].flat().join(' ');
    expect(printed).not.toContain('secret-token-value');
    expect(setItem).not.toHaveBeenCalled();
    // The refused token is used for this run only, from memory.
    expect(readProtected(SESSION_TOKEN_ENTRY)).toBe('secret-token-value');
    expect(heldForThisRunOnly(SESSION_TOKEN_ENTRY)).toBe(true);
  });

  it('answer null for a write the store kept', async () => {
    await loadProtectedEntries(fakeCredentialStore());
    expect(await writeProtected(SESSION_TOKEN_ENTRY, 'tok-1')).toBeNull();
    expect(await writeProtected(SESSION_TOKEN_ENTRY, null)).toBeNull();
  });

  // A refused value stays in the page for this run; a later accepted write makes the entry kept again.
  it.each([
    ['nothing stored: the refused value is used for this run', {}, [['tok-new', true]], 'tok-new', true],
    ['a value stored: the refused value still wins for this run', { [SESSION_TOKEN_ENTRY]: 'tok-old' }, [['tok-new', true]], 'tok-new', true],
    [
      'a later accepted write wins over the refused one and is kept',
      {},
      [
        ['tok-refused', true],
        ['tok-later', false],
      ],
      'tok-later',
      false,
    ],
    [
      'two refused writes: the last one is used for this run',
      { [SESSION_TOKEN_ENTRY]: 'tok-old' },
      [
        ['a', true],
        ['b', true],
      ],
      'b',
      true,
    ],
    ['a refused removal keeps the copy empty', { [SESSION_TOKEN_ENTRY]: 'tok-old' }, [[null, true]], null, false],
  ] as const)('%s', async (_, initial, writes, expected, runOnly) => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const store = fakeCredentialStore(initial);
    await loadProtectedEntries(store);
    const refusing = new Set<string | null>(writes.filter(([, refused]) => refused).map(([value]) => value));
    const set = store.set;
    const remove = store.delete;
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    store.set = async (name, value) => (refusing.has(value) ? Promise.reject(new Error('Prompt dismissed')) : set(name, value));
    store.delete = async (name) => (refusing.has(null) ? Promise.reject(new Error('Prompt dismissed')) : remove(name));

    const outcomes = await Promise.all(writes.map(([value]) => writeProtected(SESSION_TOKEN_ENTRY, value)));

    expect(outcomes).toEqual(writes.map(([, refused]) => (refused ? 'Prompt dismissed' : null)));
    expect(readProtected(SESSION_TOKEN_ENTRY)).toBe(expected);
    expect(heldForThisRunOnly(SESSION_TOKEN_ENTRY)).toBe(runOnly);
    expect(setItem).not.toHaveBeenCalled();
  });
});
