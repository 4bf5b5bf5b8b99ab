// The shell edition's "Lanjutkan dengan Google": a fresh login state, kept on both sides, and the web
// edition's sign-in page opened in the user's browser.
import { buildSettings } from '@/lib/buildSettings';
import { shellInterface } from '@/lib/shell/shellInterface';
import { newLoginState, rememberExpectedState } from './signInState';
import { DESKTOP_SIGN_IN_PATH, STATE_PARAM } from './texts';

export function desktopSignInAddress(state: string): string {
  const url = new URL(DESKTOP_SIGN_IN_PATH, `${buildSettings.webOrigin.replace(/\/+$/, '')}/`);
  url.searchParams.set(STATE_PARAM, state);
  return url.toString();
}

// Fails with the opener's message (an Error, also when the shell rejected with a plain text).
export async function startDesktopSignIn(): Promise<void> {
  const state = newLoginState();
  await rememberExpectedState(state);
  try {
    await shellInterface().opener.openUrl(desktopSignInAddress(state));
  } catch (reason) {
    if (reason instanceof Error) throw reason;
    throw new Error(typeof reason === 'string' ? reason : '');
  }
}
