// What the sign-in page does on arrival: a kept token (shell edition) or the address's query (web edition).
import { useEffect } from 'react';
import { authClient } from '@/lib/auth/authClient';
import { refreshNativeSession } from '@/lib/auth/nativeSession';
import { pageLife, type PageLife } from './cancellableWait';
import { CALLBACK_FAILED, CALLBACK_NOT_FINISHED, RETURN_ATTEMPTS, returnWaitMs } from './loginTexts';
import { failureText, sessionOf, type PageSession } from './sessionAnswer';

export interface LoginArrival {
  shell: boolean;
  search: string;
  hasKeptToken: () => boolean;
  publish: (found: PageSession) => void;
  leave: () => void;
  toPlainLogin: () => void;
  setError: (text: string) => void;
  setChecking: (checking: boolean) => void;
}

// The web edition after a provider's return: the session may arrive a little after the page.
async function finishReturn(life: PageLife, arrival: LoginArrival): Promise<void> {
  let failure: unknown = null;
  for (let attempt = 0; attempt < RETURN_ATTEMPTS; attempt += 1) {
    await life.wait(returnWaitMs(attempt));
    try {
      failure = null;
      const found = sessionOf(await authClient.getSession());
      if (life.left) return;
      if (found) {
        arrival.publish(found);
        return;
      }
    } catch (thrown) {
      if (life.left) return;
      failure = thrown;
    }
  }
  arrival.setError(failure === null ? CALLBACK_NOT_FINISHED : failureText(failure, CALLBACK_FAILED));
  arrival.toPlainLogin();
}

async function arrive(life: PageLife, arrival: LoginArrival): Promise<void> {
  if (arrival.shell) {
    if (!arrival.hasKeptToken()) return;
    try {
      await refreshNativeSession();
      if (!life.left) arrival.leave();
    } catch {
      // the form stays
    }
    return;
  }
  const query = new URLSearchParams(arrival.search);
  const queryError = query.get('error');
  if (queryError !== null) {
    arrival.setError(queryError);
    arrival.toPlainLogin();
    return;
  }
  if (query.has('token') || query.has('code')) {
    await finishReturn(life, arrival);
    return;
  }
  try {
    const found = sessionOf(await authClient.getSession());
    if (!life.left && found) arrival.publish(found);
  } catch {
    // the form shows
  }
}

export function useLoginArrival(arrival: LoginArrival): void {
  useEffect(() => {
    const life = pageLife();
    arrive(life, arrival)
      .catch(() => undefined)
      .finally(() => {
        if (!life.left) arrival.setChecking(false);
      });
    return () => life.leave();
    // Runs once per arrival; the address change it makes itself must not start it again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
