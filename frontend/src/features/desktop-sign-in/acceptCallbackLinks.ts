// Which sign-in link of a batch is let in: its state is the one the application waits for and the API
// accepts its token.
import { parseCallbackLink } from './callbackLink';

export const TOKEN_CHECK_CALLS = 5;
// The wait after failed try t (0 to 3).
export const tokenRetryWaitMs = (failedTry: number) => 700 + 350 * failedTry;

export type LinkOutcome = { token: string } | 'unverified' | null;
export type Wait = (ms: number) => Promise<void>;

export const plainWait: Wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function passesTokenCheck(token: string, verify: (token: string) => Promise<boolean>, wait: Wait = plainWait): Promise<boolean> {
  for (let call = 0; call < TOKEN_CHECK_CALLS; call += 1) {
    if (await verify(token)) return true;
    if (call < TOKEN_CHECK_CALLS - 1) await wait(tokenRetryWaitMs(call));
  }
  return false;
}

// A batch as the deep-link receiver may hand it: a list, a single text, or anything else (nothing).
export function linkBatch(payload: unknown): string[] {
  const list = Array.isArray(payload) ? payload : typeof payload === 'string' ? [payload] : [];
  return list.filter((entry): entry is string => typeof entry === 'string' && entry !== '');
}

export async function acceptCallbackLinks(
  urls: readonly string[],
  readExpectedState: () => Promise<string | null>,
  tokenCheck: (token: string) => Promise<boolean>,
): Promise<LinkOutcome> {
  let seen = false;
  for (const url of urls) {
    const link = parseCallbackLink(url);
    if (!link) continue;
    seen = true;
    const expected = await readExpectedState();
    if (expected && link.state === expected && (await tokenCheck(link.token))) return { token: link.token };
  }
  return seen ? 'unverified' : null;
}
