// State of the sign-in page and its actions: arrival, the form, Google and the saved accounts.
import { useEffect, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { authClient } from '@/lib/auth/authClient';
import { verifyApiToken } from '@/lib/auth/nativeSession';
import { postLoginPath } from '@/lib/auth/postLoginPath';
import { currentCredentialNotice, dismissCredentialNotice } from '@/lib/session/credentialNotice';
import { readSavedAccounts } from '@/lib/session/savedAccounts';
import { SIGN_IN_NOT_KEPT, hasSessionToken, setSessionToken, storeSessionToken } from '@/lib/session/sessionToken';
import type { SavedAccount } from '@/lib/session/types';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import {
  BROWSER_OPENED,
  LINK_CHECK_FAILED,
  LINK_NOT_VERIFIED,
  SIGNED_IN_OPENING,
  VERIFYING,
  startDesktopSignIn,
  useSignInLinkIntake,
} from '@/features/desktop-sign-in';
import { GOOGLE_FAILED, SAVED_ACCOUNT_NOT_VERIFIED, isInvalidCallbackError } from './loginTexts';
import { failureText, type PageSession } from './sessionAnswer';
import { useEmailSubmit } from './useEmailSubmit';
import { useLoginArrival } from './useLoginArrival';
import { usePageLife } from './usePageLife';

export type MobileStep = 'intro' | 'form';

// The web edition's Google sign-in: the client leaves the page for the provider.
async function startWebGoogle(): Promise<void> {
  const start = async (callbackURL: string) => {
    const answer = await authClient.signIn.social({ provider: 'google', callbackURL });
    if (answer?.error) throw answer.error;
  };
  try {
    await start(`${window.location.origin}/auth/callback`);
  } catch (first) {
    if (!isInvalidCallbackError(first)) throw first;
    await start(`${window.location.origin}/api/auth/callback`);
  }
}

export function useLoginPage() {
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

  useLoginArrival({ shell, search: location.search, hasKeptToken: hasSessionToken, publish, leave, toPlainLogin, setError, setChecking });

  const submit = useEmailSubmit({ shell, lifeRef, email, password, signUp, clearError, setError, setSubmitting, publish, leave });

  // The shell edition's Google sign-in stays pending until a sign-in link has been handled here.
  useSignInLinkIntake(shell, {
    verifying: () => {
      clearError();
      setInfo(VERIFYING);
    },
    unverified: () => {
      setInfo(null);
      setError(LINK_NOT_VERIFIED);
      setGooglePending(false);
    },
    signedIn: (refused) => {
      if (refused) {
        setInfo(null);
        setError(SIGN_IN_NOT_KEPT);
        setGooglePending(false);
        return;
      }
      setInfo(SIGNED_IN_OPENING);
      leave();
    },
    failed: () => {
      setInfo(null);
      setError(LINK_CHECK_FAILED);
      setGooglePending(false);
    },
  });

  const google = async () => {
    const life = lifeRef.current;
    clearError();
    setInfo(null);
    setGooglePending(true);
    try {
      if (shell) {
        await startDesktopSignIn();
        if (!life.left) setInfo(BROWSER_OPENED);
        return;
      }
      await startWebGoogle();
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

  const switchMode = () => {
    setSignUp((value) => !value);
    clearError();
  };

  return {
    checking,
    pageSession,
    mobileStep,
    showForm: () => setMobileStep('form'),
    leave,
    signOutHere: () => void signOutHere(),
    form: {
      signUp,
      email,
      password,
      error,
      info,
      submitting,
      googlePending,
      savedAccounts,
      onEmail: setEmail,
      onPassword: setPassword,
      onSubmit: () => void submit(),
      onGoogle: () => void google(),
      onSavedAccount: (account: SavedAccount) => void chooseSavedAccount(account),
      onSwitchMode: switchMode,
    },
  };
}
