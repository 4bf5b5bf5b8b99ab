// The shell edition's bearer token. The web edition never keeps one: its readers answer null.
import { setRequestStore } from '@/lib/api/requestStore';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { offlineLink } from './offlineLink';
import { reportCredentialNotice } from './credentialNotice';
import { SESSION_TOKEN_ENTRY, heldForThisRunOnly, readProtected, writeProtected } from './protectedStorage';

export { SESSION_TOKEN_ENTRY as SESSION_TOKEN_KEY };
export const SESSION_ENDED_TEXT = 'Sesi berakhir. Masuk kembali.';
export const BROWSER_SESSION_TEXT = 'Browser sessions use secure cookies.';
// The protected storage refused the token: this computer would not remember the sign-in.
export const SIGN_IN_NOT_KEPT =
  'Login belum dapat disimpan di komputer ini, jadi Anda belum masuk. Izinkan penyimpanan kredensial sistem (keyring), lalu coba lagi.';
// The protected storage is absent or refused the token: the user is signed in until the window closes.
export const SIGN_IN_FOR_THIS_RUN =
  'Anda masuk hanya untuk sesi ini. Penyimpanan kredensial sistem (keyring) tidak tersedia, jadi login tidak diingat setelah Lumaro ditutup.';

let sessionGeneration = 0;

export function currentSessionGeneration(): number {
  return sessionGeneration;
}

export function getSessionToken(): string | null {
  if (!isDesktopShell()) return null;
  return readProtected(SESSION_TOKEN_ENTRY) || null;
}

export function hasSessionToken(): boolean {
  return getSessionToken() !== null;
}

// Answers null when the token is in use: kept by the protected storage, or held in memory for this run
// when the storage is absent or refused it. Answers the storage's failure text only when the page holds
// none of it (a later change of the session replaced it meanwhile).
export async function setSessionToken(token: string | null | undefined): Promise<string | null> {
  if (!isDesktopShell()) {
    try {
      localStorage.removeItem(SESSION_TOKEN_ENTRY);
    } catch {
      // no web storage: nothing left over
    }
    return null;
  }
  if (typeof token !== 'string' || token.length === 0) return null;
  const refused = await writeProtected(SESSION_TOKEN_ENTRY, token);
  if (refused && readProtected(SESSION_TOKEN_ENTRY) === token) return null;
  return refused;
}

export function signInHeldForThisRunOnly(): boolean {
  return isDesktopShell() && heldForThisRunOnly(SESSION_TOKEN_ENTRY);
}

// Tells the user, in the frame, that this sign-in ends with the window.
export function noticeIfSignInNotRemembered(): void {
  if (signInHeldForThisRunOnly()) reportCredentialNotice(SIGN_IN_FOR_THIS_RUN);
}

export function storeSessionToken(
  answer: { session?: { token?: unknown } | null; token?: unknown } | null | undefined,
): Promise<string | null> {
  const token = answer?.session?.token ?? answer?.token;
  return setSessionToken(typeof token === 'string' ? token : null);
}

export function clearSession(): void {
  sessionGeneration += 1;
  setRequestStore(null);
  if (isDesktopShell() && readProtected(SESSION_TOKEN_ENTRY) !== null) void writeProtected(SESSION_TOKEN_ENTRY, null);
  offlineLink().closeOfflineAccount();
}

export function requireSessionToken(): string {
  if (!isDesktopShell()) throw new Error(BROWSER_SESSION_TEXT);
  const token = getSessionToken();
  if (!token) throw new Error(SESSION_ENDED_TEXT);
  return token;
}
