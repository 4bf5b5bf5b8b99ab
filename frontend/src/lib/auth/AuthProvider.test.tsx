// @vitest-environment jsdom
import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installOfflineSessionLink } from '@/lib/session/offlineLink';
import { flushProtectedWrites, loadProtectedEntries, resetProtectedEntriesForTests } from '@/lib/session/protectedStorage';
import { currentCredentialNotice, dismissCredentialNotice } from '@/lib/session/credentialNotice';
import { ACCOUNT_NOT_KEPT, readSavedAccounts, saveAccount } from '@/lib/session/savedAccounts';
import { SIGN_IN_FOR_THIS_RUN, getSessionToken, setSessionToken } from '@/lib/session/sessionToken';
import {
  deferred,
  enterShellEdition,
  enterWebEdition,
  fakeCredentialStore,
  json,
  scriptNetwork,
  type Sent,
} from '@/lib/session/testSupport';
import { AuthProvider, NATIVE_SESSION_ID, WEB_RETRY_STEP_MS, useAuth, type AuthContextValue } from './AuthProvider';

const client = vi.hoisted(() => ({
  getSession: vi.fn(),
  signOut: vi.fn(),
}));
vi.mock('./authClient', () => ({ authClient: client }));

const ana = { id: 'u1', email: 'ana@toko.id', name: 'Ana' };
const budi = { id: 'u2', email: 'budi@toko.id', name: 'Budi' };

let seen: AuthContextValue;
function Probe() {
  seen = useAuth();
  return null;
}

async function mount() {
  const view = render(
    <AuthProvider>
      <Probe />
    </AuthProvider>,
  );
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
  return view;
}

async function elapse(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  resetProtectedEntriesForTests();
  client.getSession.mockReset();
  client.signOut.mockReset().mockResolvedValue({ data: { success: true }, error: null });
  dismissCredentialNotice();
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  installOfflineSessionLink(null);
  enterWebEdition();
});

describe('web edition load schedule', () => {
  beforeEach(() => {
    enterWebEdition();
    scriptNetwork(() => json({}));
  });

  it.each([
    ['no session each time', () => ({ data: null, error: null }), [0, 500, 1500]],
    ['an error answer: one retry', () => ({ data: null, error: { message: 'x', status: 500 } }), [0, 500]],
    ['a thrown failure each time', () => Promise.reject(new TypeError('Failed to fetch')), [0, 500, 1500]],
  ])('%s', async (_label, answer, expectedAt) => {
    const calls: number[] = [];
    const start = Date.now();
    client.getSession.mockImplementation(() => {
      calls.push(Date.now() - start);
      return answer();
    });

    await mount();
    expect(seen.loading).toBe(true);
    await elapse(5000);

    expect(calls).toEqual(expectedAt);
    expect(seen).toMatchObject({ loading: false, user: null, session: null });
  });

  it('publishes the service session and stops', async () => {
    const session = { id: 's1', userId: 'u1', token: 'cookie-bound' };
    client.getSession.mockResolvedValueOnce({ data: null, error: null }).mockResolvedValue({ data: { session, user: ana }, error: null });

    await mount();
    await elapse(WEB_RETRY_STEP_MS);

    expect(client.getSession).toHaveBeenCalledTimes(2);
    expect(seen).toMatchObject({ loading: false, user: ana, session });
    expect(localStorage.length).toBe(0);
  });

  it('bridges a legacy token before asking for the session', async () => {
    localStorage.setItem('lumaro.session.token', 'legacy');
    const order: string[] = [];
    const net = scriptNetwork((request: Sent) => {
      order.push(`fetch ${new URL(request.url).pathname}`);
      return json({}, 401);
    });
    client.getSession.mockImplementation(async () => {
      order.push('getSession');
      return { data: null, error: null };
    });

    await mount();
    expect(order.slice(0, 2)).toEqual(['fetch /auth/bridge', 'getSession']);
    expect(net.sent).toHaveLength(1);
    expect(localStorage.getItem('lumaro.session.token')).toBeNull();
  });

  it('drops a load that a newer one overtook', async () => {
    const first = deferred<unknown>();
    client.getSession
      .mockReturnValueOnce(first.promise)
      .mockResolvedValue({ data: { session: { id: 's2', userId: 'u2' }, user: budi }, error: null });

    await mount();
    await act(async () => {
      await seen.refreshSession();
    });
    first.resolve({ data: { session: { id: 's1', userId: 'u1' }, user: ana }, error: null });
    await elapse(0);

    expect(seen.user).toEqual(budi);
  });
});

describe('shell edition', () => {
  let store: ReturnType<typeof fakeCredentialStore>;

  beforeEach(async () => {
    enterShellEdition();
    store = fakeCredentialStore();
    await loadProtectedEntries(store);
  });

  it('tries once without a kept token and no sign-in, and never retries', async () => {
    const net = scriptNetwork(() => json(null));

    await mount();
    await elapse(10_000);

    expect(net.sent.map((r) => r.url)).toEqual(['https://localhost:4323/api/auth/get-session']);
    expect(client.getSession).not.toHaveBeenCalled();
    expect(seen).toMatchObject({ loading: false, user: null });
  });

  it('takes the sign-in service session, checks it on the API and saves the account', async () => {
    const net = scriptNetwork((request) =>
      request.url.endsWith('/get-session') ? json({ session: { id: 's1', userId: 'u1', token: 'tok-ana' }, user: ana }) : json(ana),
    );

    await mount();

    expect(net.sent[1].headers.authorization).toBe('Bearer tok-ana');
    expect(seen).toMatchObject({ loading: false, user: ana, session: { id: NATIVE_SESSION_ID, userId: 'u1' } });
    expect(readSavedAccounts().map((a) => [a.id, a.token])).toEqual([['u1', 'tok-ana']]);
    await flushProtectedWrites();
    expect(store.entries.get('lumaro.session.token')).toBe('tok-ana');
  });

  it('drops a token that the API refuses with 401', async () => {
    saveAccount(ana, 'tok-ana');
    scriptNetwork(() => json({ error: 'expired' }, 401));

    await mount();

    expect(seen.user).toBeNull();
    expect(getSessionToken()).toBeNull();
    expect(readSavedAccounts()).toHaveLength(1);
  });

  it('keeps a saved account signed in offline without any request', async () => {
    saveAccount(ana, 'tok-ana');
    installOfflineSessionLink({
      openOfflineAccount: () => undefined,
      closeOfflineAccount: () => undefined,
      isWorkingOffline: () => true,
      setConnected: () => undefined,
    });
    const net = scriptNetwork(() => json(ana));

    await mount();

    expect(net.sent).toHaveLength(0);
    expect(seen.user).toEqual({ ...ana });
  });

  it('signs out of the second of two accounts: revoke, service sign-out, forget only it', async () => {
    saveAccount(ana, 'tok-ana');
    saveAccount(budi, 'tok-budi');
    const order: string[] = [];
    const net = scriptNetwork((request) => {
      order.push(`${request.method} ${new URL(request.url).pathname}`);
      return request.method === 'DELETE' ? new Response(null, { status: 204 }) : json(budi);
    });
    client.signOut.mockImplementation(async () => {
      order.push('service sign-out');
      return { data: null, error: null };
    });

    await mount();
    expect(seen.user).toEqual(budi);
    await act(() => seen.signOut());

    expect(order).toEqual(['GET /users/me', 'DELETE /users/session', 'service sign-out']);
    expect(net.sent[1].headers.authorization).toBe('Bearer tok-budi');
    expect(readSavedAccounts().map((a) => a.id)).toEqual(['u1']);
    expect(getSessionToken()).toBeNull();
    expect(seen).toMatchObject({ user: null, session: null });
  });

  it('signs out locally when the revoke and the service sign-out fail', async () => {
    saveAccount(ana, 'tok-ana');
    scriptNetwork((request) => (request.method === 'DELETE' ? json({}, 500) : json(ana)));
    client.signOut.mockRejectedValue(new TypeError('Failed to fetch'));

    await mount();
    await act(() => seen.signOut());

    expect(getSessionToken()).toBeNull();
    expect(readSavedAccounts()).toEqual([]);
    expect(seen.user).toBeNull();
  });

  it('leaves an account that was signed in during the sign-out alone', async () => {
    saveAccount(ana, 'tok-ana');
    const revoke = deferred<Response>();
    scriptNetwork((request) => (request.method === 'DELETE' ? revoke.promise : json(ana)));

    await mount();
    let done!: Promise<void>;
    act(() => {
      done = seen.signOut();
    });
    setSessionToken('tok-budi');
    revoke.resolve(new Response(null, { status: 204 }));
    await act(() => done);

    expect(getSessionToken()).toBe('tok-budi');
    expect(seen.user).toEqual(ana);
  });

  describe('a protected storage that refuses to keep the sign-in', () => {
    const serviceSession = (request: Sent) =>
      request.url.endsWith('/get-session') ? json({ session: { id: 's1', userId: 'u1', token: 'tok-ana' }, user: ana }) : json(ana);

    beforeEach(() => vi.spyOn(console, 'warn').mockImplementation(() => undefined));

    it('a token taken from the sign-in service that cannot be kept signs in for this run only', async () => {
      store.failSet = true;
      scriptNetwork(serviceSession);

      await mount();

      expect(seen).toMatchObject({ loading: false, user: ana });
      expect(getSessionToken()).toBe('tok-ana');
      expect(store.entries.size).toBe(0);
      // The browser storage may hold the account's last verdict, never the token.
      const kept = Array.from({ length: localStorage.length }, (_, i) => localStorage.getItem(localStorage.key(i)!) ?? '');
      expect(kept.filter((value) => value.includes('tok-ana'))).toEqual([]);
      expect(currentCredentialNotice()).toBe(SIGN_IN_FOR_THIS_RUN);
    });

    it('a kept token whose account cannot be saved stays signed in and the user is told', async () => {
      await setSessionToken('tok-ana');
      store.set = async (name, value) => {
        store.log.push(`set ${name}`);
        if (name === 'lumaro.native.accounts.v1') throw new Error('Prompt dismissed');
        store.entries.set(name, value);
      };
      scriptNetwork(() => json(ana));

      await mount();

      expect(seen).toMatchObject({ loading: false, user: ana });
      // listed for this run, not in the store
      expect(readSavedAccounts()).toEqual([{ ...ana, token: 'tok-ana' }]);
      expect(store.entries.has('lumaro.native.accounts.v1')).toBe(false);
      expect(currentCredentialNotice()).toBe(ACCOUNT_NOT_KEPT);
    });

    it('a token the store refuses while the session loads is used for this run, and said so', async () => {
      // The store answers the first write only once the load is under way, and refuses every write.
      const gate = deferred<void>();
      store.set = async (name) => {
        store.log.push(`set ${name}`);
        await gate.promise;
        throw new Error('Prompt dismissed');
      };
      void setSessionToken('tok-ana');
      scriptNetwork(() => json(ana));

      await mount();
      gate.resolve();
      await elapse(0);

      expect(seen).toMatchObject({ loading: false, user: ana });
      expect(getSessionToken()).toBe('tok-ana');
      expect(store.entries.size).toBe(0);
      expect(currentCredentialNotice()).toBe(SIGN_IN_FOR_THIS_RUN);
    });
  });
});
