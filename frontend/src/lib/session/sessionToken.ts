// Session token of the shell edition, mirrored in page memory for synchronous readers.
// Protected storage and the legacy bridge come with the session work; until then the token lives in memory.
import { isDesktopShell } from '../shell/isDesktopShell';

export const SESSION_TOKEN_KEY = 'lumaro.session.token';
export const BROWSER_SESSION_TEXT = 'Browser sessions use secure cookies.';
export const SESSION_ENDED_TEXT = 'Sesi berakhir. Masuk kembali.';

let sessionToken: string | null = null;

export function getSessionToken(): string | null {
  return isDesktopShell() ? sessionToken : null;
}

export function setSessionToken(token: string): void {
  if (isDesktopShell()) {
    if (token) sessionToken = token;
    return;
  }
  try {
    localStorage.removeItem(SESSION_TOKEN_KEY);
  } catch {
    // Storage refused: nothing was left there.
  }
}

export function removeSessionToken(): void {
  sessionToken = null;
}

export function requireSessionToken(): string {
  if (!isDesktopShell()) throw new Error(BROWSER_SESSION_TEXT);
  if (!sessionToken) throw new Error(SESSION_ENDED_TEXT);
  return sessionToken;
}

export async function bridgeLegacySession(): Promise<void> {
  // Turns a token left by an older web version into a cookie session (session work).
}
