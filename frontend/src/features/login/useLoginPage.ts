// State of the sign-in page and its actions: arrival, the form, Google and the saved accounts.
import { useEffect, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { authClient } from '@/lib/auth/authClient';
import { verifyApiToken } from '@/lib/auth/nativeSession';
import { postLoginPath } from '@/lib/auth/postLoginPath';
import { currentCredentialNotice, dismissCredentialNotice } from '@/lib/session/credentialNotice';
import { readSavedAccounts } from '@/lib/session/savedAccounts';
import { SIGN_IN_NOT_KEPT, hasSessionToken, noticeIfSignInNotRemembered, setSessionToken, storeSessionToken } from '@/lib/session/sessionToken';
import type { SavedAccount } from '@/lib/session/types';
import { isDesktopShell } from '@/lib/shell/isDesktopShell';
import { SAVED_ACCOUNT_NOT_VERIFIED } from './loginTexts';
import type { PageSession } from './sessionAnswer';
import { useEmailSubmit } from './useEmailSubmit';
import { useGoogleSignIn } from './useGoogleSignIn';
import { useLoginArrival } from './useLoginArrival';
import { usePageLife } from './usePageLife';

export type MobileStep = 'intro' | 'form';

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
    noticeIfSignInNotRemembered();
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

  const { googlePending, google } = useGoogleSignIn({ shell, lifeRef, clearError, setError, setInfo, leave });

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
