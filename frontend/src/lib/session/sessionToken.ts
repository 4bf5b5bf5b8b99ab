// The shell edition's bearer token. The web edition never keeps one: its readers answer null.
import { setRequestStore } from '@/lib/api/requestStore';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { offlineLink } from './offlineLink';
import { SESSION_TOKEN_ENTRY, readProtected, writeProtected } from './protectedStorage';

export { SESSION_TOKEN_ENTRY as SESSION_TOKEN_KEY };
export const SESSION_ENDED_TEXT = 'Sesi berakhir. Masuk kembali.';
export const BROWSER_SESSION_TEXT = 'Browser sessions use secure cookies.';
// The protected storage refused the token: this computer would not remember the sign-in.
export const SIGN_IN_NOT_KEPT =
  'Login belum dapat disimpan di komputer ini, jadi Anda belum masuk. Izinkan penyimpanan kredensial sistem (keyring), lalu coba lagi.';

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

// Answers the protected storage's failure text when it refused the token (the page then holds none
// of it), else null.
export async function setSessionToken(token: string | null | undefined): Promise<string | null> {
  if (!isDesktopShell()) {
    try {
      localStorage.removeItem(SESSION_TOKEN_ENTRY);
    } catch {
      // no web storage: nothing left over
    }
    return null;
  }
  if (typeof token === 'string' && token.length > 0) return writeProtected(SESSION_TOKEN_ENTRY, token);
  return null;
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
