// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import {
  SAVED_ACCOUNTS_ENTRY,
  SESSION_TOKEN_ENTRY,
  flushProtectedWrites,
  loadProtectedEntries,
  resetProtectedEntriesForTests,
} from './protectedStorage';
import { forgetAccount, parseSavedAccounts, readSavedAccounts, saveAccount } from './savedAccounts';
import { getSessionToken } from './sessionToken';
import { enterShellEdition, enterWebEdition, fakeCredentialStore } from './testSupport';

const ana = { id: 'u1', email: 'ana@toko.id', name: 'Ana', token: 't-ana' };
const budi = { id: 'u2', email: 'budi@toko.id', name: 'Budi', token: 't-budi' };

describe('parseSavedAccounts', () => {
  it.each([
    ['no value', null, []],
    ['unreadable text', '{not json', []],
    ['not a list', JSON.stringify({ id: 'u1' }), []],
    ['list kept in order, newest first', JSON.stringify([budi, ana]), [budi, ana]],
    ['one entry per id, the first wins', JSON.stringify([budi, { ...budi, token: 'old' }, ana]), [budi, ana]],
    [
      'bad entries dropped',
      JSON.stringify([
        { ...ana, id: 7 },
        { ...ana, email: null },
        { ...ana, token: '' },
        { id: 'u3', email: 'x@toko.id' },
        'text',
        null,
        budi,
      ]),
      [budi],
    ],
  ])('%s', (_label, text, expected) => {
    expect(parseSavedAccounts(text)).toEqual(expected);
  });
});

describe('saved accounts in the shell edition', () => {
  let store: ReturnType<typeof fakeCredentialStore>;

  beforeEach(async () => {
    resetProtectedEntriesForTests();
    enterShellEdition();
    store = fakeCredentialStore();
    await loadProtectedEntries(store);
  });
  afterEach(enterWebEdition);

  it('puts the newest sign-in first, replaces the same user and keeps the token', async () => {
    saveAccount({ id: 'u1', email: 'ana@toko.id', name: 'Ana' }, 't-ana');
    saveAccount({ id: 'u2', email: 'budi@toko.id', name: 'Budi' }, 't-budi');
    saveAccount({ id: 'u1', email: 'ana@toko.id', name: 'Ana Baru' }, 't-ana-2');

    expect(readSavedAccounts().map((a) => [a.id, a.name, a.token])).toEqual([
      ['u1', 'Ana Baru', 't-ana-2'],
      ['u2', 'Budi', 't-budi'],
    ]);
    expect(getSessionToken()).toBe('t-ana-2');
    await flushProtectedWrites();
    expect(parseSavedAccounts(store.entries.get(SAVED_ACCOUNTS_ENTRY) ?? null)).toHaveLength(2);
    expect(store.entries.get(SESSION_TOKEN_ENTRY)).toBe('t-ana-2');
  });

  it('forgets only the accounts with the given token', () => {
    saveAccount(ana, ana.token);
    saveAccount(budi, budi.token);
    forgetAccount('t-budi');
    expect(readSavedAccounts().map((a) => a.id)).toEqual(['u1']);
  });

  it('saves nothing without a token', () => {
    saveAccount({ id: 'u1', email: 'ana@toko.id' }, '');
    expect(readSavedAccounts()).toEqual([]);
  });
});

describe('saved accounts in the web edition', () => {
  it('reads none and saves none', async () => {
    resetProtectedEntriesForTests();
    enterWebEdition();
    saveAccount({ id: 'u1', email: 'ana@toko.id' }, 't-ana');
    expect(readSavedAccounts()).toEqual([]);
    expect(getSessionToken()).toBeNull();
  });
});
