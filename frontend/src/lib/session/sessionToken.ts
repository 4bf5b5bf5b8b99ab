// The shell edition's bearer token. The web edition never keeps one: its readers answer null.
import { setRequestStore } from '@/lib/api/requestStore';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { offlineLink } from './offlineLink';
import { SESSION_TOKEN_ENTRY, readProtected, writeProtected } from './protectedStorage';

export { SESSION_TOKEN_ENTRY as SESSION_TOKEN_KEY };
export const SESSION_ENDED_TEXT = 'Sesi berakhir. Masuk kembali.';
export const BROWSER_SESSION_TEXT = 'Browser sessions use secure cookies.';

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

export function setSessionToken(token: string | null | undefined): void {
  if (!isDesktopShell()) {
    try {
      localStorage.removeItem(SESSION_TOKEN_ENTRY);
    } catch {
      // no web storage: nothing left over
    }
    return;
  }
  if (typeof token === 'string' && token.length > 0) writeProtected(SESSION_TOKEN_ENTRY, token);
}

export function storeSessionToken(answer: { session?: { token?: unknown } | null; token?: unknown } | null | undefined): void {
  const token = answer?.session?.token ?? answer?.token;
  setSessionToken(typeof token === 'string' ? token : null);
}

export function clearSession(): void {
  sessionGeneration += 1;
  setRequestStore(null);
  if (isDesktopShell() && readProtected(SESSION_TOKEN_ENTRY) !== null) writeProtected(SESSION_TOKEN_ENTRY, null);
  offlineLink().closeOfflineAccount();
}

export function requireSessionToken(): string {
  if (!isDesktopShell()) throw new Error(BROWSER_SESSION_TEXT);
  const token = getSessionToken();
  if (!token) throw new Error(SESSION_ENDED_TEXT);
  return token;
}
