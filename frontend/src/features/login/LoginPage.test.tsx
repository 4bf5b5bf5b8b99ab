// @vitest-environment jsdom
// The shell edition's Google sign-in on the sign-in page: the browser is opened with a fresh state, the
// page waits with its controls disabled, and a sign-in link ends the wait.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildSettings } from '@/lib/buildSettings';
import { loadProtectedEntries, resetProtectedEntriesForTests } from '@/lib/session/protectedStorage';
import { getSessionToken } from '@/lib/session/sessionToken';
import { fakeCredentialStore, json, scriptNetwork } from '@/lib/session/testSupport';
import type { ShellInterface } from '@/lib/shell/shellInterface';
import { LoginPage } from './LoginPage';
import { GOOGLE_WAIT_EXPIRED, GOOGLE_WAIT_MS } from './loginTexts';

const BROWSER_OPENED = 'Pilih akun Google di browser, lalu ketuk Buka Lumaro untuk menyelesaikan login.';

let opened: string[];
let stored: string[];
let openFailure: unknown;
let newLinks: ((urls: string[]) => void) | null;

function installShell() {
  window.__LUMARO__ = {
    invoke: async (command: string, args?: { state?: string }) => {
      if (command === 'store_oauth_state') stored.push(args!.state!);
      return null;
    },
    opener: {
      openUrl: async (url: string) => {
        if (openFailure !== undefined) throw openFailure;
        opened.push(url);
      },
    },
    deepLink: {
      getCurrent: async () => null,
      onOpenUrl: async (handler: (urls: string[]) => void) => {
        newLinks = handler;
        return () => (newLinks = null);
      },
    },
  } as unknown as ShellInterface;
}

function Elsewhere() {
  return <p>now at {useLocation().pathname}</p>;
}

async function showPage() {
  render(
    <MemoryRouter initialEntries={['/login']}>
      <Routes>
        <Route path="/login" element={<LoginPage />} />
        <Route path="*" element={<Elsewhere />} />
      </Routes>
    </MemoryRouter>,
  );
  return screen.findByRole('button', { name: /Lanjutkan dengan Google/ });
}

const submitDisabled = () => {
  const button = screen.getByRole('button', { name: 'Masuk' });
  return button.hasAttribute('disabled') || button.getAttribute('aria-disabled') === 'true';
};

beforeEach(async () => {
  opened = [];
  stored = [];
  openFailure = undefined;
  newLinks = null;
  localStorage.clear();
  resetProtectedEntriesForTests();
  installShell();
  await loadProtectedEntries(fakeCredentialStore());
});
afterEach(() => {
  cleanup();
  delete window.__LUMARO__;
  vi.unstubAllGlobals();
});

describe('Google sign-in in the shell edition', () => {
  it('opens the web edition with a fresh state kept on both sides, and waits with the controls disabled', async () => {
    fireEvent.click(await showPage());
    expect(await screen.findByText(BROWSER_OPENED)).toBeTruthy();
    expect(opened).toHaveLength(1);
    const address = new URL(opened[0]!);
    expect(`${address.origin}${address.pathname}`).toBe(`${buildSettings.webOrigin.replace(/\/+$/, '')}/auth/desktop-sign-in`);
    const state = address.searchParams.get('state');
    expect(stored).toEqual([state]);
    expect(JSON.parse(localStorage.getItem('lumaro.native-oauth.expected')!).state).toBe(state);
    expect(submitDisabled()).toBe(true);
  });

  it.each([
    ["the opener's own text", 'Not allowed to open url https://x.example', 'Not allowed to open url https://x.example'],
    ['"Gagal masuk dengan Google" without one', undefined, 'Gagal masuk dengan Google'],
  ])('shows %s when the browser cannot be opened, and ends the wait', async (_name, failure, shown) => {
    openFailure = failure ?? null;
    fireEvent.click(await showPage());
    expect((await screen.findByRole('alert')).textContent).toContain(shown);
    expect(submitDisabled()).toBe(false);
  });

  it('reports a link of another state as unverified and ends the wait', async () => {
    scriptNetwork(() => json({ id: 'u1' }));
    fireEvent.click(await showPage());
    await screen.findByText(BROWSER_OPENED);
    await act(async () => newLinks!(['lumaro://oauth/callback?token=tok&state=aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee']));
    expect((await screen.findByRole('alert')).textContent).toContain('Login Google tidak dapat diverifikasi. Silakan coba lagi.');
    expect(screen.queryByText(BROWSER_OPENED)).toBeNull();
    expect(submitDisabled()).toBe(false);
    expect(getSessionToken()).toBeNull();
  });

  it('keeps the token of the matching link and opens the workspace', async () => {
    scriptNetwork(() => json({ id: 'u1', email: 'g@toko.test', name: 'G', role: 'admin' }));
    fireEvent.click(await showPage());
    await screen.findByText(BROWSER_OPENED);
    const state = new URL(opened[0]!).searchParams.get('state')!;
    await act(async () => newLinks!([`lumaro://oauth/callback?token=tok-g&state=${state}`]));
    expect(await screen.findByText('now at /ringkasan')).toBeTruthy();
    expect(getSessionToken()).toBe('tok-g');
    expect(localStorage.getItem('lumaro.native-oauth.expected')).toBeNull();
  });

  it('can be cancelled while it waits for the browser, and started again without a reload', async () => {
    fireEvent.click(await showPage());
    await screen.findByText(BROWSER_OPENED);
    fireEvent.click(screen.getByRole('button', { name: 'Batalkan' }));
    expect(submitDisabled()).toBe(false);
    expect(screen.queryByText(BROWSER_OPENED)).toBeNull();
    expect(screen.queryByRole('button', { name: 'Batalkan' })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: /Lanjutkan dengan Google/ }));
    await screen.findByText(BROWSER_OPENED);
    expect(opened).toHaveLength(2);
    expect(new URL(opened[1]!).searchParams.get('state')).not.toBe(new URL(opened[0]!).searchParams.get('state'));
    expect(submitDisabled()).toBe(true);
  });

  it('gives the form back once the login state has expired without a return', async () => {
    const button = await showPage();
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      await act(async () => {
        fireEvent.click(button);
        await vi.advanceTimersByTimeAsync(0);
      });
      expect(screen.getByText(BROWSER_OPENED)).toBeTruthy();
      await act(() => vi.advanceTimersByTimeAsync(GOOGLE_WAIT_MS - 1));
      expect(submitDisabled()).toBe(true);
      await act(() => vi.advanceTimersByTimeAsync(1));
      expect(screen.getByRole('alert').textContent).toContain(GOOGLE_WAIT_EXPIRED);
      expect(submitDisabled()).toBe(false);
    } finally {
      vi.useRealTimers();
    }
  });
});
