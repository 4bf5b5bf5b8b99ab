// The browser page's one start of the Google sign-in for the state the application sent.
import { useEffect, useState } from 'react';
import { authClient } from '@/lib/auth/authClient';
import { buildSettings } from '@/lib/buildSettings';
import { rememberPendingState, STARTED_KEY_PREFIX } from './signInState';
import { CALLBACK_PATH, INVALID_SIGN_IN_ADDRESS, NATIVE_STATE_PARAM, STATE_PARAM } from './texts';

export type StartView = 'working' | 'error';

const BROWSER_STATE = /^[0-9a-fA-F-]{20,64}$/;
// States this document started: a second run of the effect in the same document (React's development
// check) goes on, while a reload of the page finds the tab's marker and stops.
const startedHere = new Set<string>();

export function isBrowserState(state: string | null): state is string {
  return state !== null && BROWSER_STATE.test(state);
}

// The provider's address may only be Google's account host or the sign-in service's own host, over HTTPS.
export function providerAddress(answered: unknown): string {
  let url: URL;
  try {
    url = new URL(String(answered));
  } catch {
    throw new Error(INVALID_SIGN_IN_ADDRESS);
  }
  const google = url.host === buildSettings.googleAccountsHost;
  if (url.protocol !== 'https:' || !(google || url.host === new URL(buildSettings.authBase).host)) throw new Error(INVALID_SIGN_IN_ADDRESS);
  if (google) url.searchParams.set('prompt', 'select_account');
  return url.toString();
}

function markStarted(state: string): boolean {
  const key = `${STARTED_KEY_PREFIX}${state}`;
  if (sessionStorage.getItem(key) !== null && !startedHere.has(state)) return false;
  sessionStorage.setItem(key, '1');
  startedHere.add(state);
  return true;
}

export function useDesktopSignInStart(search: string): StartView {
  const [view, setView] = useState<StartView>('working');
  useEffect(() => {
    let left = false;
    const run = async () => {
      const state = new URLSearchParams(search).get(STATE_PARAM);
      if (!isBrowserState(state)) throw new Error('no sign-in state');
      rememberPendingState(state);
      if (!markStarted(state)) throw new Error('already started in this tab');
      const callbackURL = new URL(CALLBACK_PATH, window.location.origin);
      callbackURL.searchParams.set(NATIVE_STATE_PARAM, state);
      const answer = await authClient.signIn.social({ provider: 'google', callbackURL: callbackURL.toString(), disableRedirect: true });
      if (left) return;
      if (answer?.error) throw answer.error;
      window.location.assign(providerAddress((answer?.data as { url?: unknown } | null)?.url));
    };
    run().catch(() => {
      if (!left) setView('error');
    });
    return () => {
      left = true;
    };
  }, [search]);
  return view;
}
