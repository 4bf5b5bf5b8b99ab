// Session provider. This first form only reads the sign-in service's session; the full session
// handling (protected token storage, saved accounts, refresh and retries) builds on the same interface.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { isDesktopShell } from '../../lib/shell/isDesktopShell';
import { removeSessionToken, setSessionToken } from '../../lib/session/sessionToken';
import { setRequestStore } from '../../lib/api/requestStore';
import { authClient } from './authClient';

export interface AuthUser {
  id: string;
  email: string;
  name?: string | null;
  image?: string | null;
  role?: string | null;
  [key: string]: unknown;
}

export interface AuthSession {
  id: string;
  userId: string;
  token?: string;
  [key: string]: unknown;
}

export interface AuthContextValue {
  user: AuthUser | null;
  session: AuthSession | null;
  loading: boolean;
  signOut: () => Promise<void>;
  refreshSession: () => Promise<void>;
}

export const USE_AUTH_OUTSIDE_TEXT = 'useAuth must be used within an AuthProvider';
export const NATIVE_SESSION_ID = 'native-session';

const AuthContext = createContext<AuthContextValue | null>(null);

export function AuthProvider({ children }: { children: ReactNode }) {
  const [user, setUser] = useState<AuthUser | null>(null);
  const [session, setSession] = useState<AuthSession | null>(null);
  const [loading, setLoading] = useState(true);
  const generation = useRef(0);

  const publish = useCallback((nextUser: AuthUser | null, nextSession: AuthSession | null) => {
    setUser(nextUser);
    setSession(nextSession);
    setLoading(false);
  }, []);

  const refreshSession = useCallback(async () => {
    const mine = ++generation.current;
    try {
      const answer = await authClient.getSession();
      if (mine !== generation.current) return;
      const data = answer.data as { session?: AuthSession; user?: AuthUser } | null;
      if (!data?.session || !data.user) {
        publish(null, null);
        return;
      }
      if (data.session.token) setSessionToken(data.session.token);
      const published = isDesktopShell() ? { id: NATIVE_SESSION_ID, userId: data.user.id } : data.session;
      publish(data.user, published);
    } catch {
      if (mine === generation.current) publish(null, null);
    }
  }, [publish]);

  const signOut = useCallback(async () => {
    const mine = ++generation.current;
    try {
      await authClient.signOut();
    } catch {
      // Signing out locally goes ahead.
    }
    if (mine !== generation.current) return;
    removeSessionToken();
    setRequestStore(null);
    publish(null, null);
  }, [publish]);

  useEffect(() => {
    void refreshSession();
    const onStorage = () => void refreshSession();
    window.addEventListener('storage', onStorage);
    return () => {
      window.removeEventListener('storage', onStorage);
      generation.current += 1;
    };
  }, [refreshSession]);

  const value = useMemo(
    () => ({ user, session, loading, signOut, refreshSession }),
    [user, session, loading, signOut, refreshSession],
  );
  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

export function useAuth(): AuthContextValue {
  const value = useContext(AuthContext);
  if (!value) throw new Error(USE_AUTH_OUTSIDE_TEXT);
  return value;
}
