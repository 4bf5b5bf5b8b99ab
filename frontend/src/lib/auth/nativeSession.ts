// Token checks and session requests against the API and the sign-in service.
import { apiUrl } from '@/lib/api/api';
import { buildSettings } from '@/lib/buildSettings';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { lastVerdict, recordVerdict } from '@/lib/session/identityVerdicts';
import { offlineLink } from '@/lib/session/offlineLink';
import { readSavedAccounts, withoutToken } from '@/lib/session/savedAccounts';
import { clearSession, getSessionToken, requireSessionToken } from '@/lib/session/sessionToken';
import { timedApiFetch, timedFetch } from '@/lib/session/timedFetch';
import type { AuthUser, SavedAccount, SessionAnswer } from '@/lib/session/types';

export const VERIFY_TIMEOUT_MS = 10_000;
export const REVOKE_TIMEOUT_MS = 10_000;
export const REFRESH_TIMEOUT_MS = 15_000;
export const NATIVE_SESSION_TIMEOUT_MS = 15_000;

export const NATIVE_SESSION_FETCH_FAILED = 'Sesi Google belum dapat diambil. Coba lagi dari Lumaro.';
export const REVOKE_FAILED = 'Sesi belum dapat diakhiri di server.';
export const ACCOUNT_CHANGED = 'Native account changed during session refresh';
export const NATIVE_SESSION_UNAVAILABLE = 'Native session is not available';

const VERIFIER_PARAM = 'neon_auth_session_verifier';
const NATIVE_STATE_PARAM = 'nativeState';
const NATIVE_TRANSFER_HEADER = 'X-Lumaro-Native-Transfer';
const PENDING_STATE_KEY = 'lumaro.native-oauth.pending';

function bearer(token: string): Record<string, string> {
  return { Accept: 'application/json', Authorization: `Bearer ${token}` };
}

// Asks the API. Without an answer, a saved account's last verdict decides; a refusal is remembered, and a
// refusal of the current session's token ends that session at once.
export async function verifyApiToken(token: string | null | undefined): Promise<boolean> {
  const trimmed = (token ?? '').trim();
  if (!trimmed) return false;
  const saved = readSavedAccounts().find((account) => account.token === trimmed) ?? null;
  let response: Response;
  try {
    response = await timedApiFetch(apiUrl('/users/me'), { headers: bearer(trimmed) }, VERIFY_TIMEOUT_MS);
  } catch {
    return saved ? lastVerdict(saved.id)?.accepted === true : false;
  }
  if (response.ok || response.status === 401) {
    if (saved) recordVerdict(saved.id, response.ok);
    if (response.status === 401 && getSessionToken() === trimmed) clearSession();
  }
  return response.ok;
}

function validPendingState(storage: Storage): string | null {
  const text = storage.getItem(PENDING_STATE_KEY);
  if (text === null) return null;
  try {
    const record = JSON.parse(text) as { state?: unknown; expiresAt?: unknown };
    if (typeof record.state === 'string' && record.state && typeof record.expiresAt === 'number' && record.expiresAt >= Date.now()) {
      return record.state;
    }
  } catch {
    // unreadable: removed below
  }
  storage.removeItem(PENDING_STATE_KEY);
  return null;
}

function pendingSignInState(): string | null {
  try {
    return validPendingState(sessionStorage) ?? validPendingState(localStorage);
  } catch {
    return null;
  }
}

function removeVerifierFromAddress(): void {
  const url = new URL(window.location.href);
  url.searchParams.delete(VERIFIER_PARAM);
  window.history.replaceState(window.history.state, '', `${url.pathname}${url.search}${url.hash}`);
}

export async function fetchNativeSession(): Promise<SessionAnswer | null> {
  const page = new URLSearchParams(window.location.search);
  const verifier = page.get(VERIFIER_PARAM);
  const shell = isDesktopShell();
  const base = shell ? `${buildSettings.authBase.replace(/\/+$/, '')}/get-session` : `${window.location.origin}/auth/native-session`;
  const url = new URL(base);
  if (verifier !== null) url.searchParams.set(VERIFIER_PARAM, verifier);
  const headers: Record<string, string> = { Accept: 'application/json' };
  if (!shell) headers[NATIVE_TRANSFER_HEADER] = page.get(NATIVE_STATE_PARAM) ?? pendingSignInState() ?? '';
  try {
    const response = await timedFetch(url.toString(), { credentials: 'include', cache: 'no-store', headers }, NATIVE_SESSION_TIMEOUT_MS);
    if (!response.ok) throw new Error(NATIVE_SESSION_FETCH_FAILED);
    const answer = (await response.json().catch(() => null)) as Partial<SessionAnswer> | null;
    if (!answer?.session?.token || !answer.user?.id) return null;
    return answer as SessionAnswer;
  } finally {
    if (verifier !== null) removeVerifierFromAddress();
  }
}

export async function revokeServerSession(token: string | null = getSessionToken()): Promise<void> {
  if (!token) return;
  let response: Response;
  try {
    response = await timedApiFetch(
      apiUrl('/users/session'),
      { method: 'DELETE', cache: 'no-store', headers: bearer(token) },
      REVOKE_TIMEOUT_MS,
    );
  } catch {
    throw new Error(REVOKE_FAILED);
  }
  if (response.ok || response.status === 401) return;
  throw new Error(REVOKE_FAILED);
}

export async function refreshNativeSession(): Promise<AuthUser> {
  const token = requireSessionToken();
  const saved = readSavedAccounts().find((account) => account.token === token) ?? null;
  const link = offlineLink();
  const tokenChanged = () => getSessionToken() !== token;
  const assertSameToken = () => {
    if (tokenChanged()) throw new Error(ACCOUNT_CHANGED);
  };

  // Without the API's answer (offline mode, no connection, a server fault) the account's last verdict
  // counts: a token the API refused stays refused.
  const fromLastVerdict = (account: SavedAccount) => {
    if (lastVerdict(account.id)?.accepted === false) {
      clearSession();
      throw new Error(NATIVE_SESSION_UNAVAILABLE);
    }
    return withoutToken(account);
  };

  if (saved) {
    await link.openOfflineAccount(saved.id);
    assertSameToken();
    if (link.isWorkingOffline()) return fromLastVerdict(saved);
  }

  let response: Response;
  try {
    response = await timedApiFetch(apiUrl('/users/me'), { headers: bearer(token) }, REFRESH_TIMEOUT_MS);
  } catch (networkError) {
    assertSameToken();
    if (!saved) throw networkError;
    link.setConnected(false);
    return fromLastVerdict(saved);
  }
  assertSameToken();
  if (response.status >= 500 && saved) {
    link.setConnected(false);
    return fromLastVerdict(saved);
  }
  if (!response.ok) {
    if (response.status === 401 && saved) recordVerdict(saved.id, false);
    if (response.status === 401 && !tokenChanged()) clearSession();
    throw new Error(NATIVE_SESSION_UNAVAILABLE);
  }
  const user = (await response.json().catch(() => null)) as AuthUser | null;
  assertSameToken();
  if (!user || typeof user.id !== 'string') throw new Error(NATIVE_SESSION_UNAVAILABLE);
  recordVerdict(user.id, true);
  await link.openOfflineAccount(user.id);
  assertSameToken();
  return user;
}
