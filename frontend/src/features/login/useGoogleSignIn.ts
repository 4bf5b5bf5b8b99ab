// "Lanjutkan dengan Google": the web edition leaves for the provider; the shell edition opens the user's
// browser and stays pending until a sign-in link has been handled on the page.
import { useState, type RefObject } from 'react';
import { authClient } from '@/lib/auth/authClient';
import { SIGN_IN_NOT_KEPT } from '@/lib/session/sessionToken';
import {
  BROWSER_OPENED,
  LINK_CHECK_FAILED,
  LINK_NOT_VERIFIED,
  SIGNED_IN_OPENING,
  VERIFYING,
  startDesktopSignIn,
  useSignInLinkIntake,
} from '@/features/desktop-sign-in';
import type { PageLife } from './cancellableWait';
import { GOOGLE_FAILED, isInvalidCallbackError } from './loginTexts';
import { failureText } from './sessionAnswer';
import { isSignInServiceError, signInErrorText } from './signInErrors';

export interface GoogleSignIn {
  shell: boolean;
  lifeRef: RefObject<PageLife>;
  clearError: () => void;
  setError: (text: string) => void;
  setInfo: (text: string | null) => void;
  leave: () => void;
}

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

export function useGoogleSignIn({ shell, lifeRef, clearError, setError, setInfo, leave }: GoogleSignIn) {
  const [googlePending, setGooglePending] = useState(false);
  const endWait = (text: string) => {
    setInfo(null);
    setError(text);
    setGooglePending(false);
  };

  useSignInLinkIntake(shell, {
    verifying: () => {
      clearError();
      setInfo(VERIFYING);
    },
    unverified: () => endWait(LINK_NOT_VERIFIED),
    signedIn: (refused) => {
      if (refused) {
        endWait(SIGN_IN_NOT_KEPT);
        return;
      }
      setInfo(SIGNED_IN_OPENING);
      leave();
    },
    failed: () => endWait(LINK_CHECK_FAILED),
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
      setError(isSignInServiceError(thrown) ? signInErrorText(thrown, GOOGLE_FAILED) : failureText(thrown, GOOGLE_FAILED));
      setGooglePending(false);
    }
  };

  return { googlePending, google };
}
