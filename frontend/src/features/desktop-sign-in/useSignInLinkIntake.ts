// The sign-in page's intake of sign-in links (shell edition): the link the process was started with and
// any handed to it later, one batch at a time; leaving the page stops listening and drops a running check.
import { useEffect, useRef } from 'react';
import { verifyApiToken } from '@/lib/auth/nativeSession';
import { setSessionToken } from '@/lib/session/sessionToken';
import { shellInterface, type Unlisten } from '@/lib/shell/shellInterface';
import { takeStartLinks } from '@/lib/shell/startLinks';
import { acceptCallbackLinks, linkBatch, passesTokenCheck, type Wait } from './acceptCallbackLinks';
import { parseCallbackLink } from './callbackLink';
import { clearExpectedState, expectedState } from './signInState';

export interface IntakeHandlers {
  verifying: () => void;
  unverified: () => void;
  // The token is kept and the expected state cleared; `refused` is the protected storage's text when it refused it.
  signedIn: (refused: string | null) => void;
  failed: () => void;
}

class IntakeStopped extends Error {}

function stoppableWait(signal: AbortSignal): Wait {
  return (ms) =>
    new Promise((resolve, reject) => {
      if (signal.aborted) return reject(new IntakeStopped());
      const timer = setTimeout(resolve, ms);
      signal.addEventListener('abort', () => {
        clearTimeout(timer);
        reject(new IntakeStopped());
      });
    });
}

export function useSignInLinkIntake(enabled: boolean, handlers: IntakeHandlers): void {
  const latest = useRef(handlers);
  latest.current = handlers;

  useEffect(() => {
    if (!enabled) return;
    const stop = new AbortController();
    const wait = stoppableWait(stop.signal);
    let busy = false;
    let unlisten: Unlisten | null = null;

    const handle = async (payload: unknown) => {
      if (busy || stop.signal.aborted) return;
      busy = true;
      try {
        const urls = linkBatch(payload);
        if (urls.some((url) => parseCallbackLink(url))) latest.current.verifying();
        const outcome = await acceptCallbackLinks(urls, expectedState, (token) => passesTokenCheck(token, verifyApiToken, wait));
        if (stop.signal.aborted || outcome === null) return;
        if (outcome === 'unverified') {
          latest.current.unverified();
          return;
        }
        const refused = await setSessionToken(outcome.token);
        if (!refused) await clearExpectedState();
        if (!stop.signal.aborted) latest.current.signedIn(refused);
      } catch (thrown) {
        if (!(thrown instanceof IntakeStopped) && !stop.signal.aborted) latest.current.failed();
      } finally {
        busy = false;
      }
    };

    const register = async () => {
      const { deepLink } = shellInterface();
      const stopListening = await deepLink.onOpenUrl((urls) => void handle(urls));
      // Left while the listener was being registered.
      if (stop.signal.aborted) {
        stopListening();
        return;
      }
      unlisten = stopListening;
      // Only sign-in links: a print link the window started with is the report page's.
      const current = await takeStartLinks((url) => parseCallbackLink(url) !== null);
      if (!stop.signal.aborted && current.length > 0) void handle(current);
    };
    register().catch(() => undefined);

    return () => {
      stop.abort();
      unlisten?.();
    };
  }, [enabled]);
}
