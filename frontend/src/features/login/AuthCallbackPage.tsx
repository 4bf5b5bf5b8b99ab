// Where the sign-in service returns the browser after a Google sign-in (web edition); with a desktop
// sign-in's login state it hands the browser's session over to the desktop application instead.
import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { postLoginPath } from '@/lib/auth/postLoginPath';
import { storeSessionToken } from '@/lib/session/sessionToken';
import { authClient } from '@/lib/auth/authClient';
import { ReturnLinkView, SignInPanel, clearPendingState, transferSession, transferState } from '@/features/desktop-sign-in';
import { PageLeft, pageLife } from './cancellableWait';
import { failureText, sessionOf } from './sessionAnswer';

export const FIRST_READ_DELAY_MS = 1000;
export const EXTRA_READS = 6;
export const extraReadWaitMs = (read: number) => 800 + 400 * read;
export const ERROR_REDIRECT_MS = 2000;
export const SUCCESS_REDIRECT_MS = 500;
export const FAILURE_REDIRECT_MS = 3000;

export const MISSING_PARAMETERS = 'Missing OAuth callback parameters. Please try logging in again.';
export const SESSION_NOT_ESTABLISHED = 'Failed to establish session. The authentication may have expired. Please try logging in again.';
export const CALLBACK_ERROR = 'An error occurred during authentication';
const FAILURE_LOGIN_PATH = '/login?error=Authentication%20failed';

type View = 'processing' | 'transfer' | 'success' | 'error';

export function AuthCallbackPage() {
  const navigate = useNavigate();
  const [view, setView] = useState<View>('processing');
  const [error, setError] = useState<string | null>(null);
  const [returnLink, setReturnLink] = useState<string | null>(null);

  useEffect(() => {
    const life = pageLife();
    const query = new URLSearchParams(window.location.search);
    const fail = (text: string) => {
      setError(text);
      setView('error');
    };
    const run = async () => {
      const queryError = query.get('error');
      if (queryError !== null) {
        clearPendingState();
        fail(queryError);
        await life.wait(ERROR_REDIRECT_MS);
        navigate(`/login?error=${encodeURIComponent(queryError)}`, { replace: true });
        return;
      }
      const state = transferState(window.location.search);
      if (state) {
        const link = await transferSession(state);
        if (life.left) return;
        setReturnLink(link);
        setView('transfer');
        return;
      }
      await life.wait(FIRST_READ_DELAY_MS);
      let found = sessionOf(await authClient.getSession());
      for (let read = 0; !found && read < EXTRA_READS; read += 1) {
        await life.wait(extraReadWaitMs(read));
        found = sessionOf(await authClient.getSession());
      }
      if (life.left) return;
      if (found) {
        void storeSessionToken(found);
        setView('success');
        await life.wait(SUCCESS_REDIRECT_MS);
        navigate(postLoginPath(), { replace: true });
        return;
      }
      fail(query.has('code') || query.has('token') ? SESSION_NOT_ESTABLISHED : MISSING_PARAMETERS);
      await life.wait(FAILURE_REDIRECT_MS);
      navigate(FAILURE_LOGIN_PATH, { replace: true });
    };
    run().catch((thrown) => {
      if (thrown instanceof PageLeft || life.left) return;
      clearPendingState();
      fail(failureText(thrown, CALLBACK_ERROR));
    });
    return () => life.leave();
  }, [navigate]);

  if (view === 'transfer' && returnLink) {
    return (
      <SignInPanel>
        <ReturnLinkView link={returnLink} />
      </SignInPanel>
    );
  }

  return (
    <div className="flex min-h-dvh items-center justify-center bg-background p-6">
      <div className="login-clay-panel flex w-full max-w-sm flex-col items-center gap-4 text-center">
        {view === 'processing' && (
          <div role="status" className="flex flex-col items-center gap-4">
            <span
              className="size-10 animate-spin rounded-full border-4 border-[var(--clay-edge)] border-t-[var(--accent)]"
              aria-hidden="true"
            />
            <p className="text-sm font-semibold">Completing authentication...</p>
          </div>
        )}
        {view === 'success' && (
          <div role="status" className="flex flex-col items-center gap-3">
            <span className="size-3 rounded-full bg-[var(--success)]" aria-hidden="true" />
            <p className="text-sm font-semibold">Authentication successful! Redirecting...</p>
          </div>
        )}
        {view === 'error' && (
          <div role="alert" className="flex flex-col items-center gap-3">
            <span className="size-3 rounded-full bg-[var(--danger)]" aria-hidden="true" />
            <p className="text-sm font-semibold">{error || 'Authentication failed'}</p>
            <p className="text-sm text-muted">Kembali ke Lumaro untuk mencoba lagi.</p>
          </div>
        )}
      </div>
    </div>
  );
}
