// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadProtectedEntries, resetProtectedEntriesForTests } from '@/lib/session/protectedStorage';
import { getSessionToken } from '@/lib/session/sessionToken';
import { deferred, fakeCredentialStore, json, scriptNetwork } from '@/lib/session/testSupport';
import type { ShellInterface } from '@/lib/shell/shellInterface';
import { EXPECTED_STATE_KEY } from './signInState';
import { useSignInLinkIntake, type IntakeHandlers } from './useSignInLinkIntake';

const STATE = 'a3c1e2f4-5b6d-4e7f-8a9b-0c1d2e3f4a5b';
const OTHER = 'ffffffff-5b6d-4e7f-8a9b-0c1d2e3f4a5b';
const link = (token: string, state = STATE) => `lumaro://oauth/callback?token=${token}&state=${state}`;
const user = { id: 'u-g', email: 'g@toko.test', name: 'G', role: 'admin' };

// One log of what reaches the shell, the API and the protected storage, in order.
let log: string[];
let current: unknown;
let newLinks: ((urls: string[]) => void) | null;
let unlistened: number;
let nativeState: string | null;

function installShell(listening: Promise<void> = Promise.resolve()) {
  window.__LUMARO__ = {
    invoke: async (command: string) => {
      log.push(command);
      if (command === 'peek_oauth_state') return nativeState;
      if (command === 'clear_oauth_state') nativeState = null;
      return null;
    },
    deepLink: {
      getCurrent: async () => current,
      onOpenUrl: async (handler: (urls: string[]) => void) => {
        await listening;
        newLinks = handler;
        return () => {
          unlistened += 1;
          newLinks = null;
        };
      },
    },
  } as unknown as ShellInterface;
}

// The API accepts the token once it has refused it `refusals` times.
function api(refusals: number) {
  let calls = 0;
  return scriptNetwork((request) => {
    log.push(`verify ${request.headers.authorization}`);
    calls += 1;
    return calls > refusals ? json(user) : json({ error: 'Unauthorized' }, 401);
  });
}

function handlers(): IntakeHandlers & Record<keyof IntakeHandlers, ReturnType<typeof vi.fn>> {
  const record = (name: string) => vi.fn(() => void log.push(name));
  return { verifying: record('verifying'), unverified: record('unverified'), signedIn: record('signedIn'), failed: record('failed') };
}

beforeEach(async () => {
  vi.useFakeTimers({ now: Date.parse('2026-03-01T08:00:00Z') });
  log = [];
  current = null;
  newLinks = null;
  unlistened = 0;
  nativeState = STATE;
  localStorage.clear();
  resetProtectedEntriesForTests();
  installShell();
  const store = fakeCredentialStore();
  await loadProtectedEntries({
    ...store,
    set: async (name, value) => {
      log.push(`keep ${name}`);
      await store.set(name, value);
    },
  });
});
afterEach(() => {
  delete window.__LUMARO__;
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('the sign-in link intake', () => {
  it('peeks the native state, checks the token with waits of 700 and 1050 ms, keeps it, then clears the state', async () => {
    current = [link('tok-1')];
    const net = api(2);
    const on = handlers();
    renderHook(() => useSignInLinkIntake(true, on));
    await vi.advanceTimersByTimeAsync(0);
    expect(log).toEqual(['verifying', 'peek_oauth_state', 'verify Bearer tok-1']);
    await vi.advanceTimersByTimeAsync(699);
    expect(net.sent).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(net.sent).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1049);
    expect(net.sent).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(log).toEqual([
      'verifying',
      'peek_oauth_state',
      'verify Bearer tok-1',
      'verify Bearer tok-1',
      'verify Bearer tok-1',
      'keep lumaro.session.token',
      'clear_oauth_state',
      'signedIn',
    ]);
    expect(on.signedIn).toHaveBeenCalledWith(null);
    expect(getSessionToken()).toBe('tok-1');
  });

  it('answers from the local record without asking the native store', async () => {
    localStorage.setItem(EXPECTED_STATE_KEY, JSON.stringify({ state: STATE, expiresAt: Date.now() + 1000 }));
    current = [link('tok-1')];
    api(0);
    renderHook(() => useSignInLinkIntake(true, handlers()));
    await vi.advanceTimersByTimeAsync(0);
    expect(log).toEqual(['verifying', 'verify Bearer tok-1', 'keep lumaro.session.token', 'clear_oauth_state', 'signedIn']);
    expect(localStorage.getItem(EXPECTED_STATE_KEY)).toBeNull();
  });

  it.each([
    ['another state', () => (current = [link('tok-1', OTHER)]), 0],
    ['no expected state on either side', () => ((current = [link('tok-1')]), (nativeState = null)), 0],
    ['a token the API refuses five times', () => (current = [link('tok-1')]), 5],
  ])('reports %s as unverified and keeps nothing', async (_name, arrange, verifies) => {
    arrange();
    const net = api(Infinity);
    const on = handlers();
    renderHook(() => useSignInLinkIntake(true, on));
    await vi.advanceTimersByTimeAsync(700 + 1050 + 1400 + 1750 - 1);
    expect(on.unverified).toHaveBeenCalledTimes(verifies === 5 ? 0 : 1);
    await vi.advanceTimersByTimeAsync(1);
    expect(on.unverified).toHaveBeenCalledTimes(1);
    expect(net.sent).toHaveLength(verifies);
    expect(getSessionToken()).toBeNull();
    expect(log).not.toContain('clear_oauth_state');
  });

  it('takes the first link of a batch whose state matches and whose token passes; the rest are not looked at', async () => {
    current = [`lumaro://print-report?job=1&store=2`, link('tok-other', OTHER), link('tok-1'), link('tok-2')];
    api(0);
    const on = handlers();
    renderHook(() => useSignInLinkIntake(true, on));
    await vi.advanceTimersByTimeAsync(0);
    expect(log.filter((entry) => entry.startsWith('verify '))).toEqual(['verify Bearer tok-1']);
    expect(getSessionToken()).toBe('tok-1');
  });

  it.each([
    ['a link of another kind', [`lumaro://print-report?job=1&store=2`]],
    ['a sign-in link with a blank token', [`lumaro://oauth/callback?token=%20&state=${STATE}`]],
    ['an empty text', ''],
    ['something that is no list', { url: link('tok-1') }],
  ])('does nothing at all with %s', async (_name, batch) => {
    api(0);
    const on = handlers();
    renderHook(() => useSignInLinkIntake(true, on));
    await vi.advanceTimersByTimeAsync(0);
    newLinks!(batch as string[]);
    await vi.advanceTimersByTimeAsync(0);
    expect(log).toEqual([]);
  });

  it('reads a single text handed to the listener as a batch of one', async () => {
    api(0);
    renderHook(() => useSignInLinkIntake(true, handlers()));
    await vi.advanceTimersByTimeAsync(0);
    newLinks!(link('tok-1') as unknown as string[]);
    await vi.advanceTimersByTimeAsync(0);
    expect(getSessionToken()).toBe('tok-1');
  });

  it('ignores a batch that arrives while one is being handled', async () => {
    current = [link('tok-1')];
    api(1);
    renderHook(() => useSignInLinkIntake(true, handlers()));
    await vi.advanceTimersByTimeAsync(0);
    newLinks!([link('tok-2')]);
    await vi.advanceTimersByTimeAsync(700);
    expect(log.filter((entry) => entry.startsWith('verify '))).toEqual(['verify Bearer tok-1', 'verify Bearer tok-1']);
    expect(getSessionToken()).toBe('tok-1');
  });

  it('drops a running check when the page is left, and stops listening', async () => {
    current = [link('tok-1')];
    const net = api(1);
    const on = handlers();
    const page = renderHook(() => useSignInLinkIntake(true, on));
    await vi.advanceTimersByTimeAsync(0);
    page.unmount();
    expect(unlistened).toBe(1);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(net.sent).toHaveLength(1);
    expect(getSessionToken()).toBeNull();
    expect(on.signedIn).not.toHaveBeenCalled();
    expect(on.unverified).not.toHaveBeenCalled();
  });

  it('stops listening when the page is left while the listener is still being registered', async () => {
    const listening = deferred<void>();
    installShell(listening.promise);
    current = [link('tok-1')];
    api(0);
    const page = renderHook(() => useSignInLinkIntake(true, handlers()));
    page.unmount();
    listening.resolve();
    await vi.advanceTimersByTimeAsync(0);
    expect(unlistened).toBe(1);
    expect(log).toEqual([]);
  });

  it('reports a failure of the check itself', async () => {
    current = [link('tok-1')];
    api(0);
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('blocked', 'SecurityError');
    });
    const on = handlers();
    renderHook(() => useSignInLinkIntake(true, on));
    await vi.advanceTimersByTimeAsync(0);
    vi.mocked(Storage.prototype.getItem).mockRestore();
    expect(on.failed).toHaveBeenCalledTimes(1);
    expect(getSessionToken()).toBeNull();
  });

  it('listens only in the shell edition', async () => {
    current = [link('tok-1')];
    renderHook(() => useSignInLinkIntake(false, handlers()));
    await vi.advanceTimersByTimeAsync(0);
    expect(newLinks).toBeNull();
    expect(log).toEqual([]);
  });
});
