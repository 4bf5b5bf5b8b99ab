import { afterEach, describe, expect, it, vi } from 'vitest';
import { removeSessionToken, setSessionToken } from '../session/sessionToken';
import { apiUrl } from './api';
import { authHeaders } from './authHeaders';
import { setRequestStore } from './requestStore';

afterEach(() => {
  removeSessionToken();
  setRequestStore(null);
  vi.unstubAllGlobals();
});

const inShell = () => vi.stubGlobal('window', { __LUMARO_DESKTOP__: true });

describe('editions', () => {
  it('addresses the configured API origin in the shell and /api on the web', () => {
    expect(apiUrl('/products')).toBe('/api/products');
    inShell();
    expect(apiUrl('/products')).toBe('http://localhost:4322/products');
  });

  it('sends the store header on the web, never a bearer token', async () => {
    setRequestStore('s-1');
    expect(await authHeaders({ Authorization: 'Bearer leaked', accept: 'text/plain' })).toEqual({
      accept: 'text/plain',
      'X-Lumaro-Organization': 's-1',
    });
  });

  it('sends the bearer token in the shell, never the store header', async () => {
    inShell();
    setRequestStore('s-1');
    await expect(authHeaders()).rejects.toThrow('Sesi berakhir. Masuk kembali.');
    setSessionToken('tok-1');
    expect(await authHeaders({ 'X-Lumaro-Organization': 'other' })).toEqual({
      'X-Lumaro-Organization': 'other',
      Accept: 'application/json',
      Authorization: 'Bearer tok-1',
    });
  });
});
