// The sign-in page: e-mail and password sign-in or sign-up, Google, and the accounts saved
// on this device (shell edition). Outside the session provider: it leaves for the next page.
import { Button, Card, Spinner } from '@heroui/react';
import { useEffect, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { postLoginPath } from '@/lib/auth/postLoginPath';
import { currentCredentialNotice, dismissCredentialNotice } from '@/lib/session/credentialNotice';
import { readSavedAccounts } from '@/lib/session/savedAccounts';
import { SIGN_IN_NOT_KEPT, hasSessionToken, setSessionToken, storeSessionToken } from '@/lib/session/sessionToken';
import type { SavedAccount } from '@/lib/session/types';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { authClient } from '@/lib/auth/authClient';
import { fetchNativeSession, refreshNativeSession, verifyApiToken } from '@/lib/auth/nativeSession';
import { PageLeft, pageLife, type PageLife } from './cancellableWait';
import { LoginForm } from './LoginForm';
import { LoginIntro } from './LoginIntro';
import {
  CALLBACK_FAILED,
  CALLBACK_NOT_FINISHED,
  GOOGLE_FAILED,
  LOADING_TEXT,
  RETURN_ATTEMPTS,
  SAVED_ACCOUNT_NOT_VERIFIED,
  SESSION_NOT_CREATED,
  SESSION_NOT_VERIFIED,
  SIGN_IN_EXTRA_READS,
  SIGN_IN_READ_GAP_MS,
  UNEXPECTED_ERROR,
  isInvalidCallbackError,
  returnWaitMs,
  signUpName,
} from './loginTexts';
import { failureText, isEngineFailure, sessionOf, type PageSession } from './sessionAnswer';
import { usePageLife } from './usePageLife';

type MobileStep = 'intro' | 'form';

export function LoginPage() {
  const navigate = useNavigate();
  const location = useLocation();
  const shell = isDesktopShell();
  const lifeRef = usePageLife();
  const [pageSession, setPageSession] = useState<PageSession | null>(null);
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [signUp, setSignUp] = useState(false);
  const [checking, setChecking] = useState(() => !shell || hasSessionToken());
  const [submitting, setSubmitting] = useState(false);
  const [googlePending, setGooglePending] = useState(false);
  const [info, setInfo] = useState<string | null>(null);
  // A sign-in the protected storage refused on the way in is told here, where the user lands.
  const [error, setError] = useState<string | null>(currentCredentialNotice);
  const [mobileStep, setMobileStep] = useState<MobileStep>('intro');
  const savedAccounts: SavedAccount[] = shell ? readSavedAccounts() : [];

  // On a narrow screen an error is shown with the form, not behind the introduction.
  useEffect(() => {
    if (error) setMobileStep('form');
  }, [error]);

  const clearError = () => {
    setError(null);
    dismissCredentialNotice();
  };
  const leave = () => {
    dismissCredentialNotice();
    navigate(postLoginPath(), { replace: true });
  };
  const toPlainLogin = () => navigate('/login', { replace: true });

  const publish = (found: PageSession) => {
    void storeSessionToken(found);
    setPageSession(found);
    leave();
  };

  // Arrival: a kept token (shell) or the query of the address (web).
  useEffect(() => {
    const life = pageLife();
    const arrive = async () => {
      if (shell) {
        if (!hasSessionToken()) return;
        try {
          await refreshNativeSession();
          if (!life.left) leave();
        } catch {
          // the form stays
        }
        return;
      }
      const query = new URLSearchParams(location.search);
      const queryError = query.get('error');
      if (queryError !== null) {
        setError(queryError);
        toPlainLogin();
        return;
      }
      if (query.has('token') || query.has('code')) {
        await finishReturn(life);
        return;
      }
      try {
        const found = sessionOf(await authClient.getSession());
        if (!life.left && found) publish(found);
      } catch {
        // the form shows
      }
    };
    arrive()
      .catch(() => undefined)
      .finally(() => {
        if (!life.left) setChecking(false);
      });
    return () => life.leave();
    // Runs once per arrival; the address change it makes itself must not start it again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const finishReturn = async (life: PageLife) => {
    let failure: unknown = null;
    for (let attempt = 0; attempt < RETURN_ATTEMPTS; attempt += 1) {
      await life.wait(returnWaitMs(attempt));
      try {
        failure = null;
        const found = sessionOf(await authClient.getSession());
        if (life.left) return;
        if (found) {
          publish(found);
          return;
        }
      } catch (thrown) {
        if (life.left) return;
        failure = thrown;
      }
    }
    setError(failure === null ? CALLBACK_NOT_FINISHED : failureText(failure, CALLBACK_FAILED));
    toPlainLogin();
  };

  const webSessionAfterSignIn = async (life: PageLife): Promise<PageSession | null> => {
    for (let read = 0; read <= SIGN_IN_EXTRA_READS; read += 1) {
      if (read > 0) await life.wait(SIGN_IN_READ_GAP_MS);
      const found = sessionOf(await authClient.getSession());
      if (found) return found;
    }
    return null;
  };

  const submit = async () => {
    const life = lifeRef.current;
    clearError();
    setSubmitting(true);
    try {
      const address = email.trim();
      const answer = signUp
        ? await authClient.signUp.email({ name: signUpName(address), email: address, password })
        : await authClient.signIn.email({ email: address, password });
      if (life.left) return;
      if (answer.error) {
        setError(answer.error.message || UNEXPECTED_ERROR);
        return;
      }
      if (shell) {
        // A session read that could not be made counts as no session: the user sees the step's own text.
        const native = await fetchNativeSession().catch((failure: unknown) => {
          if (isEngineFailure(failure)) return null;
          throw failure;
        });
        if (life.left) return;
        if (!native || !(await verifyApiToken(native.session.token))) {
          if (!life.left) setError(SESSION_NOT_VERIFIED);
          return;
        }
        if (life.left) return;
        const refused = await storeSessionToken(native);
        if (life.left) return;
        if (refused) {
          setError(SIGN_IN_NOT_KEPT);
          return;
        }
        leave();
        return;
      }
      void storeSessionToken(answer.data as { token?: unknown } | null);
      const found = await webSessionAfterSignIn(life);
      if (life.left) return;
      if (found) publish(found);
      else setError(SESSION_NOT_CREATED);
    } catch (thrown) {
      if (thrown instanceof PageLeft || life.left) return;
      setError(failureText(thrown, UNEXPECTED_ERROR));
    } finally {
      if (!life.left) setSubmitting(false);
    }
  };

  const google = async () => {
    const life = lifeRef.current;
    clearError();
    setInfo(null);
    setGooglePending(true);
    const start = async (callbackURL: string) => {
      const answer = await authClient.signIn.social({ provider: 'google', callbackURL });
      if (answer?.error) throw answer.error;
    };
    try {
      try {
        await start(`${window.location.origin}/auth/callback`);
      } catch (first) {
        if (!isInvalidCallbackError(first)) throw first;
        await start(`${window.location.origin}/api/auth/callback`);
      }
    } catch (thrown) {
      if (life.left) return;
      setError(failureText(thrown, GOOGLE_FAILED));
      setGooglePending(false);
    }
  };

  const chooseSavedAccount = async (account: SavedAccount) => {
    const life = lifeRef.current;
    clearError();
    setSubmitting(true);
    try {
      const accepted = await verifyApiToken(account.token);
      if (life.left) return;
      if (!accepted) {
        setError(SAVED_ACCOUNT_NOT_VERIFIED);
        return;
      }
      const refused = await setSessionToken(account.token);
      if (life.left) return;
      if (refused) {
        setError(SIGN_IN_NOT_KEPT);
        return;
      }
      leave();
    } finally {
      if (!life.left) setSubmitting(false);
    }
  };

  const signOutHere = async () => {
    await authClient.signOut().catch(() => undefined);
    setPageSession(null);
    setEmail('');
    setPassword('');
  };

  if (checking) {
    return (
      <main className="flex min-h-dvh flex-col items-center justify-center gap-3 bg-background">
        <div role="status" className="flex flex-col items-center gap-3">
          <Spinner />
          <p className="text-sm text-muted">{LOADING_TEXT}</p>
        </div>
      </main>
    );
  }

  if (pageSession) {
    return (
      <main className="flex min-h-dvh items-center justify-center bg-background p-4">
        <Card className="w-full max-w-sm">
          <Card.Header>
            <h1 className="text-xl font-extrabold">Selamat datang kembali!</h1>
            <Card.Description>Anda sudah masuk</Card.Description>
          </Card.Header>
          <Card.Content className="flex flex-col gap-2 text-sm">
            <p>
              <span className="text-muted">Email</span>
              <br />
              <span className="font-semibold">{pageSession.user.email}</span>
            </p>
            {pageSession.user.name && (
              <p>
                <span className="text-muted">Nama</span>
                <br />
                <span className="font-semibold">{pageSession.user.name}</span>
              </p>
            )}
          </Card.Content>
          <Card.Footer className="flex flex-col gap-2">
            <Button variant="primary" fullWidth onPress={leave}>
              Masuk ke Dashboard
            </Button>
            <Button variant="ghost" fullWidth onPress={() => void signOutHere()}>
              Keluar
            </Button>
          </Card.Footer>
        </Card>
      </main>
    );
  }

  return (
    <main className="min-h-dvh overflow-y-auto bg-background" style={{ height: '100dvh' }}>
      <div className="mx-auto grid min-h-full w-full max-w-6xl items-center gap-12 px-5 py-8 sm:px-8 lg:grid-cols-2 lg:px-12">
        <div className={mobileStep === 'intro' ? 'block' : 'hidden lg:block'}>
          <LoginIntro signUp={signUp} onContinue={() => setMobileStep('form')} />
        </div>
        <div className={mobileStep === 'form' ? 'flex justify-center lg:justify-end' : 'hidden lg:flex lg:justify-end'}>
          <LoginForm
            signUp={signUp}
            email={email}
            password={password}
            error={error}
            info={info}
            submitting={submitting}
            googlePending={googlePending}
            savedAccounts={savedAccounts}
            onEmail={setEmail}
            onPassword={setPassword}
            onSubmit={() => void submit()}
            onGoogle={() => void google()}
            onSavedAccount={(account) => void chooseSavedAccount(account)}
            onSwitchMode={() => {
              setSignUp((value) => !value);
              clearError();
            }}
          />
        </div>
      </div>
    </main>
  );
}
