// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { requestStore, setRequestStore } from '@/lib/api/requestStore';
import {
  ACCOUNT_CHANGED,
  NATIVE_SESSION_FETCH_FAILED,
  NATIVE_SESSION_UNAVAILABLE,
  REVOKE_FAILED,
  VERIFY_TIMEOUT_MS,
  fetchNativeSession,
  refreshNativeSession,
  revokeServerSession,
  verifyApiToken,
} from './nativeSession';
import { installOfflineSessionLink, type OfflineSessionLink } from '@/lib/session/offlineLink';
import { loadProtectedEntries, resetProtectedEntriesForTests } from '@/lib/session/protectedStorage';
import { saveAccount } from '@/lib/session/savedAccounts';
import { getSessionToken, setSessionToken } from '@/lib/session/sessionToken';
import { deferred, enterShellEdition, enterWebEdition, fakeCredentialStore, json, scriptNetwork } from '@/lib/session/testSupport';

const ana = { id: 'u1', email: 'ana@toko.id', name: 'Ana', role: 'user' };

function offlineSpy(working = false) {
  const link = {
    openOfflineAccount: vi.fn(async (_id: string) => undefined),
    closeOfflineAccount: vi.fn(),
    isWorkingOffline: vi.fn(() => working),
    setConnected: vi.fn(),
  } satisfies OfflineSessionLink;
  installOfflineSessionLink(link);
  return link;
}

beforeEach(async () => {
  resetProtectedEntriesForTests();
  localStorage.clear();
  enterShellEdition();
  await loadProtectedEntries(fakeCredentialStore());
});
afterEach(() => {
  installOfflineSessionLink(null);
  enterWebEdition();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  window.history.replaceState(null, '', '/');
});

describe('refreshNativeSession', () => {
  it('answers the saved account without any request while working offline', async () => {
    saveAccount(ana, 'tok-ana');
    const offline = offlineSpy(true);
    const net = scriptNetwork(() => json(ana));

    await expect(refreshNativeSession()).resolves.toEqual(ana);
    expect(net.sent).toHaveLength(0);
    expect(offline.openOfflineAccount).toHaveBeenCalledWith('u1');
  });

  it.each([
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch'))],
    ['a 503', () => json({ error: 'down' }, 503)],
  ])('keeps a saved account signed in on %s', async (_label, answer) => {
    saveAccount(ana, 'tok-ana');
    const offline = offlineSpy();
    scriptNetwork(answer);

    const user = await refreshNativeSession();
    expect(user).toEqual(ana);
    expect(user).not.toHaveProperty('token');
    expect(offline.setConnected).toHaveBeenCalledWith(false);
    expect(getSessionToken()).toBe('tok-ana');
  });

  it('fails with the network error without a saved account', async () => {
    setSessionToken('tok-new');
    offlineSpy();
    scriptNetwork(() => Promise.reject(new TypeError('Failed to fetch')));
    await expect(refreshNativeSession()).rejects.toThrow('Failed to fetch');
  });

  it.each([
    [401, null],
    [403, 'tok-ana'],
    [500, 'tok-new'],
  ])('answer %i without a saved account fails; a 401 drops the token', async (status, tokenAfter) => {
    saveAccount(ana, 'tok-ana');
    if (status === 500) setSessionToken('tok-new');
    setRequestStore('store-1');
    offlineSpy();
    scriptNetwork(() => json({ error: 'no' }, status));

    await expect(refreshNativeSession()).rejects.toThrow(NATIVE_SESSION_UNAVAILABLE);
    expect(getSessionToken()).toBe(tokenAfter);
    if (status === 401) expect(requestStore().id).toBeNull();
  });

  it('sends the bearer token, opens the account of the answer and answers its user', async () => {
    setSessionToken('tok-ana');
    const offline = offlineSpy();
    const net = scriptNetwork(() => json(ana));

    await expect(refreshNativeSession()).resolves.toEqual(ana);
    expect(net.sent[0]).toMatchObject({ method: 'GET', url: 'http://localhost:4322/users/me' });
    expect(net.sent[0].headers.authorization).toBe('Bearer tok-ana');
    expect(offline.openOfflineAccount).toHaveBeenCalledWith('u1');
  });

  it.each([
    ['a 401', () => json({}, 401)],
    ['a success', () => json(ana)],
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch'))],
  ])('fails on %s that arrives after another account took over, leaving it alone', async (_label, answer) => {
    saveAccount(ana, 'tok-ana');
    offlineSpy();
    const gate = deferred<void>();
    const sent = deferred<void>();
    scriptNetwork(async () => {
      sent.resolve();
      await gate.promise;
      return answer();
    });

    const refresh = refreshNativeSession();
    await sent.promise;
    setSessionToken('tok-budi');
    gate.resolve();

    await expect(refresh).rejects.toThrow(ACCOUNT_CHANGED);
    expect(getSessionToken()).toBe('tok-budi');
  });

  it('fails when the token changes while the offline account opens', async () => {
    saveAccount(ana, 'tok-ana');
    const offline = offlineSpy();
    offline.openOfflineAccount.mockImplementation(async () => {
      setSessionToken('tok-budi');
    });
    const net = scriptNetwork(() => json(ana));

    await expect(refreshNativeSession()).rejects.toThrow(ACCOUNT_CHANGED);
    expect(net.sent).toHaveLength(0);
  });
});

describe('verifyApiToken', () => {
  it.each([
    ['an empty token', '  ', () => json(ana), false, 0],
    ['a success', ' tok ', () => json(ana), true, 1],
    ['a 401', 'tok', () => json({}, 401), false, 1],
    ['a network failure', 'tok', () => Promise.reject(new TypeError('x')), false, 1],
  ])('%s', async (_label, token, answer, expected, requests) => {
    const net = scriptNetwork(answer);
    await expect(verifyApiToken(token)).resolves.toBe(expected);
    expect(net.sent).toHaveLength(requests);
    if (requests) expect(net.sent[0].headers.authorization).toBe('Bearer tok');
  });

  it('gives up after its time-out', async () => {
    vi.useFakeTimers();
    scriptNetwork(() => undefined);
    const check = verifyApiToken('tok');
    await vi.advanceTimersByTimeAsync(VERIFY_TIMEOUT_MS);
    await expect(check).resolves.toBe(false);
  });
});

describe('revokeServerSession', () => {
  it.each([
    [204, null],
    [401, null],
    [500, REVOKE_FAILED],
  ])('answer %i', async (status, failure) => {
    const net = scriptNetwork(() => new Response(null, { status }));
    const revoke = revokeServerSession('tok-ana');
    if (failure) await expect(revoke).rejects.toThrow(failure);
    else await expect(revoke).resolves.toBeUndefined();
    expect(net.sent[0]).toMatchObject({ method: 'DELETE', url: 'http://localhost:4322/users/session' });
    expect(net.sent[0].headers.authorization).toBe('Bearer tok-ana');
  });
});

describe('fetchNativeSession', () => {
  const answer = { session: { id: 's1', userId: 'u1', token: 'tok-ana' }, user: ana };

  it('shell edition: asks the sign-in service, passes the verifier on and removes it from the address', async () => {
    window.history.replaceState(null, '', '/login?neon_auth_session_verifier=v%2B1&x=1');
    const net = scriptNetwork(() => json(answer));

    await expect(fetchNativeSession()).resolves.toEqual(answer);
    expect(net.sent[0].url).toBe('https://localhost:4323/api/auth/get-session?neon_auth_session_verifier=v%2B1');
    expect(window.location.search).toBe('?x=1');
  });

  it('web edition: asks the web host with the sign-in state of the page', async () => {
    enterWebEdition();
    window.history.replaceState(null, '', '/auth/callback?nativeState=abc-123');
    const net = scriptNetwork(() => json(answer));

    await fetchNativeSession();
    expect(net.sent[0].url).toBe(`${window.location.origin}/auth/native-session`);
    expect(net.sent[0].headers['x-lumaro-native-transfer']).toBe('abc-123');
  });

  it('web edition: falls back to the pending state, dropping an expired one', async () => {
    enterWebEdition();
    sessionStorage.setItem('lumaro.native-oauth.pending', JSON.stringify({ state: 'old', expiresAt: Date.now() - 1 }));
    localStorage.setItem('lumaro.native-oauth.pending', JSON.stringify({ state: 'kept', expiresAt: Date.now() + 60_000 }));
    const net = scriptNetwork(() => json(answer));

    await fetchNativeSession();
    expect(net.sent[0].headers['x-lumaro-native-transfer']).toBe('kept');
    expect(sessionStorage.getItem('lumaro.native-oauth.pending')).toBeNull();
  });

  it.each([
    ['no token in the session', { session: { id: 's1' }, user: ana }],
    ['no user id', { session: { token: 't' }, user: {} }],
    ['null', null],
  ])('answers null for %s', async (_label, body) => {
    scriptNetwork(() => json(body));
    await expect(fetchNativeSession()).resolves.toBeNull();
  });

  it('fails with its text on a failure status', async () => {
    scriptNetwork(() => json({}, 502));
    await expect(fetchNativeSession()).rejects.toThrow(NATIVE_SESSION_FETCH_FAILED);
  });
});
