// The session provider: loads the session of the edition on mount and on every `storage`
// event, and ends it on sign-out. The latest load or sign-out wins; older ones drop results.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { authClient } from './authClient';
import { bridgeLegacySession } from '@/lib/session/legacyBridge';
import { fetchNativeSession, refreshNativeSession, revokeServerSession } from './nativeSession';
import { reportCredentialNotice } from '@/lib/session/credentialNotice';
import { ACCOUNT_NOT_KEPT, forgetAccount, saveAccount } from '@/lib/session/savedAccounts';
import {
  SIGN_IN_FOR_THIS_RUN,
  SIGN_IN_NOT_KEPT,
  clearSession,
  getSessionToken,
  hasSessionToken,
  signInHeldForThisRunOnly,
  storeSessionToken,
} from '@/lib/session/sessionToken';
import type { AuthSession, AuthUser } from '@/lib/session/types';

export type { AuthSession, AuthUser };

export const WEB_RETRY_STEP_MS = 500;
const WEB_LAST_ATTEMPT = 2;
export const NATIVE_SESSION_ID = 'native-session';
export const USE_AUTH_OUTSIDE_TEXT = 'useAuth must be used within an AuthProvider';

export interface AuthContextValue {
  user: AuthUser | null;
  session: AuthSession | null;
  loading: boolean;
  signOut: () => Promise<void>;
  refreshSession: () => Promise<void>;
}

const AuthContext = createContext<AuthContextValue | null>(null);

interface Published {
  user: AuthUser | null;
  session: AuthSession | null;
  loading: boolean;
}

const SIGNED_OUT: Published = { user: null, session: null, loading: false };

function notKept(text: string): Error {
  reportCredentialNotice(text);
  return new Error(text);
}

function wait(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

export function AuthProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState<Published>({ user: null, session: null, loading: true });
  const generation = useRef(0);

  const loadShell = useCallback(async (isCurrent: () => boolean) => {
    try {
      if (!hasSessionToken()) {
        const answer = await fetchNativeSession();
        if (!isCurrent()) return;
        if (!answer) throw new Error('No sign-in session');
        const refused = await storeSessionToken(answer);
        if (!isCurrent()) return;
        if (refused) throw notKept(SIGN_IN_NOT_KEPT);
      }
      const user = await refreshNativeSession();
      if (!isCurrent()) return;
      // The account is told as not kept, not hidden: the next start or an offline start would not find it.
      if (await saveAccount(user, getSessionToken())) {
        if (!isCurrent()) return;
        if (!hasSessionToken()) {
          clearSession();
          throw notKept(SIGN_IN_NOT_KEPT);
        }
        reportCredentialNotice(signInHeldForThisRunOnly() ? SIGN_IN_FOR_THIS_RUN : ACCOUNT_NOT_KEPT);
      } else if (signInHeldForThisRunOnly()) {
        reportCredentialNotice(SIGN_IN_FOR_THIS_RUN);
      }
      if (!isCurrent()) return;
      setState({ user, session: { id: NATIVE_SESSION_ID, userId: user.id }, loading: false });
    } catch {
      if (isCurrent()) setState(SIGNED_OUT);
    }
  }, []);

  const loadWeb = useCallback(async (attempt: number, isCurrent: () => boolean): Promise<void> => {
    if (attempt >= 1) {
      await wait(WEB_RETRY_STEP_MS * attempt);
      if (!isCurrent()) return;
    }
    try {
      await bridgeLegacySession();
      if (!isCurrent()) return;
      const { data, error } = await authClient.getSession();
      if (!isCurrent()) return;
      if (data?.session && data?.user) {
        void storeSessionToken(data);
        setState({ user: data.user as AuthUser, session: data.session as AuthSession, loading: false });
        return;
      }
      if (error && attempt === 0) return loadWeb(1, isCurrent);
      if (!error && attempt < WEB_LAST_ATTEMPT) return loadWeb(attempt + 1, isCurrent);
      clearSession();
      setState(SIGNED_OUT);
    } catch {
      if (!isCurrent()) return;
      if (attempt < WEB_LAST_ATTEMPT) return loadWeb(attempt + 1, isCurrent);
      setState(SIGNED_OUT);
    }
  }, []);

  const refreshSession = useCallback(async () => {
    const mine = ++generation.current;
    const isCurrent = () => generation.current === mine;
    if (isDesktopShell()) await loadShell(isCurrent);
    else await loadWeb(0, isCurrent);
  }, [loadShell, loadWeb]);

  const signOut = useCallback(async () => {
    const mine = ++generation.current;
    const token = getSessionToken();
    const shell = isDesktopShell();
    try {
      if (shell && token) {
        await revokeServerSession(token);
      } else {
        await bridgeLegacySession().catch(() => undefined);
        await authClient.signOut();
      }
    } catch {
      // sign-out goes on locally
    }
    if (shell && token) {
      // The sign-in service's own session in the web view would sign the user back in on
      // the next load, so it ends too.
      await authClient.signOut().catch(() => undefined);
      forgetAccount(token);
    }
    if (generation.current !== mine || (shell && getSessionToken() !== token)) return;
    clearSession();
    setState(SIGNED_OUT);
  }, []);

  useEffect(() => {
    void refreshSession();
    const onStorage = () => void refreshSession();
    window.addEventListener('storage', onStorage);
    return () => {
      window.removeEventListener('storage', onStorage);
      generation.current += 1;
    };
  }, [refreshSession]);

  const value = useMemo<AuthContextValue>(() => ({ ...state, signOut, refreshSession }), [state, signOut, refreshSession]);
  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

export function useAuth(): AuthContextValue {
  const value = useContext(AuthContext);
  if (!value) throw new Error(USE_AUTH_OUTSIDE_TEXT);
  return value;
}
