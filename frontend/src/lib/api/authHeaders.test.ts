// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadProtectedEntries, resetProtectedEntriesForTests } from '@/lib/session/protectedStorage';
import { setSessionToken } from '@/lib/session/sessionToken';
import { deferred, enterShellEdition, enterWebEdition, fakeCredentialStore, json, scriptNetwork } from '@/lib/session/testSupport';
import { apiUrl } from './api';
import { STORE_CHANGED_TEXT, authHeaders } from './authHeaders';
import { setRequestStore } from './requestStore';

beforeEach(async () => {
  resetProtectedEntriesForTests();
  localStorage.clear();
  await loadProtectedEntries(fakeCredentialStore());
});
afterEach(() => {
  setRequestStore(null);
  enterWebEdition();
  vi.unstubAllGlobals();
});

describe('editions', () => {
  it('addresses the configured API origin in the shell and /api on the web', () => {
    expect(apiUrl('/products')).toBe('/api/products');
    enterShellEdition();
    expect(apiUrl('/products')).toBe('http://localhost:4322/products');
  });

  it('sends the store header on the web, never a bearer token', async () => {
    setRequestStore('s-1');
    expect(await authHeaders({ Authorization: 'Bearer leaked', accept: 'text/plain' })).toEqual({
      accept: 'text/plain',
      'X-Lumaro-Organization': 's-1',
    });
    setRequestStore(null);
    expect(await authHeaders()).toEqual({ Accept: 'application/json' });
  });

  it('sends the bearer token in the shell, never the store header of its own', async () => {
    enterShellEdition();
    setRequestStore('s-1');
    await expect(authHeaders()).rejects.toThrow('Sesi berakhir. Masuk kembali.');
    setSessionToken('tok-1');
    expect(await authHeaders({ 'Content-Type': 'application/json' })).toEqual({
      'Content-Type': 'application/json',
      Accept: 'application/json',
      Authorization: 'Bearer tok-1',
    });
  });
});

describe('web edition with a legacy token', () => {
  it('waits for the bridge and fails when the store changed meanwhile', async () => {
    localStorage.setItem('lumaro.session.token', 'legacy');
    const bridge = deferred<Response>();
    const net = scriptNetwork(() => bridge.promise);
    setRequestStore('s-1');

    const headers = authHeaders();
    setRequestStore('s-2');
    bridge.resolve(json({}));

    await expect(headers).rejects.toThrow(STORE_CHANGED_TEXT);
    expect(net.sent[0].url).toMatch(/\/auth\/bridge$/);
  });

  it('sends the store header once the bridge is done', async () => {
    localStorage.setItem('lumaro.session.token', 'legacy');
    scriptNetwork(() => json({}));
    setRequestStore('s-1');
    await expect(authHeaders()).resolves.toEqual({ Accept: 'application/json', 'X-Lumaro-Organization': 's-1' });
  });
});
