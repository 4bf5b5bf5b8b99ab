// The callback page's hand-over of the browser's new session to the desktop application.
import { fetchNativeSession } from '@/lib/auth/nativeSession';
import { storeSessionToken } from '@/lib/session/sessionToken';
import { buildReturnLink } from './callbackLink';
import { clearPendingState, readPendingState } from './signInState';
import { NATIVE_STATE_PARAM, SESSION_NOT_RECEIVED } from './texts';

// The login state a return carries: the address's, else the one this browser remembers.
export function transferState(search: string): string | null {
  const fromAddress = (new URLSearchParams(search).get(NATIVE_STATE_PARAM) ?? '').trim();
  return fromAddress || readPendingState();
}

// Answers the sign-in link to open; a failure clears the pending state and rejects with its text.
export async function transferSession(state: string): Promise<string> {
  try {
    const answer = await fetchNativeSession();
    const token = answer?.session?.token;
    if (!token) throw new Error(SESSION_NOT_RECEIVED);
    await storeSessionToken(answer);
    const link = buildReturnLink(token, state);
    clearPendingState();
    return link;
  } catch (failure) {
    clearPendingState();
    throw failure;
  }
}
