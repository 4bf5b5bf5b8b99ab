// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildSettings } from '@/lib/buildSettings';
import { DesktopSignInPage } from './DesktopSignInPage';
import { PENDING_STATE_KEY, STARTED_KEY_PREFIX } from './signInState';
import { INVALID_SIGN_IN_ADDRESS, NOT_CONNECTED_TITLE } from './texts';
import { providerAddress } from './useDesktopSignInStart';

const social = vi.hoisted(() => vi.fn());
vi.mock('@/lib/auth/authClient', () => ({ authClient: { signIn: { social } } }));

const STATE = '9e8d7c6b-5a4f-4e3d-8c2b-1a0f9e8d7c6b';
const google = `https://${buildSettings.googleAccountsHost}`;
const service = new URL(buildSettings.authBase).origin;

describe('providerAddress', () => {
  it.each([
    [`${google}/o/oauth2/v2/auth?client_id=x`, `${google}/o/oauth2/v2/auth?client_id=x&prompt=select_account`],
    [`${google}/o/oauth2/v2/auth?prompt=consent`, `${google}/o/oauth2/v2/auth?prompt=select_account`],
    [`${service}/stand-in-google/authorize?state=s`, `${service}/stand-in-google/authorize?state=s`],
  ])('follows %s', (answered, followed) => {
    expect(providerAddress(answered)).toBe(followed);
  });

  it.each([
    ['plain http on Google', `http://${buildSettings.googleAccountsHost}/o/oauth2/v2/auth`],
    ['another host', 'https://accounts.google.com.example/o/oauth2'],
    ['another port of the service host', `https://${new URL(buildSettings.authBase).hostname}:1/authorize`],
    ['a script address', 'javascript:alert(1)'],
    ['no address at all', undefined],
  ])('refuses %s', (_name, answered) => {
    expect(() => providerAddress(answered)).toThrow(INVALID_SIGN_IN_ADDRESS);
  });
});

describe('DesktopSignInPage', () => {
  const assign = vi.fn();
  beforeEach(() => {
    sessionStorage.clear();
    localStorage.clear();
    social.mockReset();
    assign.mockReset();
    vi.stubGlobal('location', { ...window.location, origin: 'https://toko.example', assign });
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  const visit = (search: string) =>
    render(
      <MemoryRouter initialEntries={[`/auth/desktop-sign-in${search}`]}>
        <DesktopSignInPage />
      </MemoryRouter>,
    );

  it('keeps the state, starts the provider once with the callback carrying it, and sends the tab there', async () => {
    social.mockResolvedValue({ data: { url: `${google}/o/oauth2/v2/auth?client_id=x`, redirect: false }, error: null });
    visit(`?state=${STATE}`);
    expect(await screen.findByText('Menyambungkan akun Google')).toBeTruthy();
    await vi.waitFor(() => expect(assign).toHaveBeenCalledWith(`${google}/o/oauth2/v2/auth?client_id=x&prompt=select_account`));
    expect(social).toHaveBeenCalledWith({
      provider: 'google',
      callbackURL: `https://toko.example/auth/callback?nativeState=${STATE}`,
      disableRedirect: true,
    });
    expect(JSON.parse(sessionStorage.getItem(PENDING_STATE_KEY)!).state).toBe(STATE);
    expect(JSON.parse(localStorage.getItem(PENDING_STATE_KEY)!).state).toBe(STATE);
    expect(sessionStorage.getItem(`${STARTED_KEY_PREFIX}${STATE}`)).toBe('1');
  });

  it('shows "Login belum tersambung" when this tab already started the state (a reload)', async () => {
    // A state this document never started: a reload loads the page anew.
    const reloaded = STATE.replace('9e8d', '1111');
    sessionStorage.setItem(`${STARTED_KEY_PREFIX}${reloaded}`, '1');
    visit(`?state=${reloaded}`);
    expect(await screen.findByText(NOT_CONNECTED_TITLE)).toBeTruthy();
    expect(social).not.toHaveBeenCalled();
  });

  it.each([
    ['no state', ''],
    ['a state of 19 characters', '?state=0123456789abcdef012'.slice(0, 26)],
    ['a letter beyond f', `?state=${STATE.replace('9', 'g')}`],
  ])('refuses %s at once', async (_name, search) => {
    visit(search);
    expect(await screen.findByText(NOT_CONNECTED_TITLE)).toBeTruthy();
    expect(social).not.toHaveBeenCalled();
  });

  it.each([
    ['an error answer', { data: null, error: { message: 'Invalid callbackURL' } }],
    ['an address of another host', { data: { url: 'https://evil.example/authorize' }, error: null }],
  ])('shows the error view on %s and never follows it', async (_name, answer) => {
    social.mockResolvedValue(answer);
    visit(`?state=${STATE}`);
    expect(await screen.findByText(NOT_CONNECTED_TITLE)).toBeTruthy();
    expect(assign).not.toHaveBeenCalled();
  });
});
