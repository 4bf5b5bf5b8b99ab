// The form's e-mail sign-in or sign-up: the shell edition keeps a token only after the API accepted it.
import type { RefObject } from 'react';
import { authClient } from '@/lib/auth/authClient';
import { fetchNativeSession, verifyApiToken } from '@/lib/auth/nativeSession';
import { SIGN_IN_NOT_KEPT, storeSessionToken } from '@/lib/session/sessionToken';
import { PageLeft, type PageLife } from './cancellableWait';
import { SESSION_NOT_CREATED, SESSION_NOT_VERIFIED, SIGN_IN_EXTRA_READS, SIGN_IN_READ_GAP_MS, UNEXPECTED_ERROR, signUpName } from './loginTexts';
import { failureText, isEngineFailure, sessionOf, type PageSession } from './sessionAnswer';
import { signInErrorText } from './signInErrors';

export interface EmailSubmit {
  shell: boolean;
  lifeRef: RefObject<PageLife>;
  email: string;
  password: string;
  signUp: boolean;
  clearError: () => void;
  setError: (text: string) => void;
  setSubmitting: (submitting: boolean) => void;
  publish: (found: PageSession) => void;
  leave: () => void;
}

async function webSessionAfterSignIn(life: PageLife): Promise<PageSession | null> {
  for (let read = 0; read <= SIGN_IN_EXTRA_READS; read += 1) {
    if (read > 0) await life.wait(SIGN_IN_READ_GAP_MS);
    const found = sessionOf(await authClient.getSession());
    if (found) return found;
  }
  return null;
}

// The shell edition's session after the sign-in: read, checked by the API, then kept.
async function keepShellSession(life: PageLife, form: EmailSubmit): Promise<void> {
  // A session read that could not be made counts as no session: the user sees the step's own text.
  const native = await fetchNativeSession().catch((failure: unknown) => {
    if (isEngineFailure(failure)) return null;
    throw failure;
  });
  if (life.left) return;
  if (!native || !(await verifyApiToken(native.session.token))) {
    if (!life.left) form.setError(SESSION_NOT_VERIFIED);
    return;
  }
  if (life.left) return;
  const refused = await storeSessionToken(native);
  if (life.left) return;
  if (refused) {
    form.setError(SIGN_IN_NOT_KEPT);
    return;
  }
  form.leave();
}

export function useEmailSubmit(form: EmailSubmit): () => Promise<void> {
  return async () => {
    const life = form.lifeRef.current;
    form.clearError();
    form.setSubmitting(true);
    try {
      const address = form.email.trim();
      const answer = form.signUp
        ? await authClient.signUp.email({ name: signUpName(address), email: address, password: form.password })
        : await authClient.signIn.email({ email: address, password: form.password });
      if (life.left) return;
      if (answer.error) {
        form.setError(signInErrorText(answer.error, UNEXPECTED_ERROR));
        return;
      }
      if (form.shell) {
        await keepShellSession(life, form);
        return;
      }
      void storeSessionToken(answer.data as { token?: unknown } | null);
      const found = await webSessionAfterSignIn(life);
      if (life.left) return;
      if (found) form.publish(found);
      else form.setError(SESSION_NOT_CREATED);
    } catch (thrown) {
      if (thrown instanceof PageLeft || life.left) return;
      form.setError(failureText(thrown, UNEXPECTED_ERROR));
    } finally {
      if (!life.left) form.setSubmitting(false);
    }
  };
}
