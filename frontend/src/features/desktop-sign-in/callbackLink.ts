// The sign-in link that brings a browser's session back to the application, built and read.
import { APP_IDENTIFIER } from './texts';

export interface CallbackLink {
  token: string;
  state: string;
}

const APP_SCHEME = 'lumaro';
const CALLBACK_ROUTES = ['oauth/callback', '/oauth/callback'];
const INTENT_FORM = /^intent:\/\/([^#]*)#intent;(.*)$/is;
const INTENT_SCHEME = /^scheme=([^;]*);/i;

export function buildReturnLink(token: string, state: string, userAgent = globalThis.navigator?.userAgent ?? ''): string {
  const query = new URLSearchParams({ token, state }).toString();
  if (userAgent.toLowerCase().includes('android')) {
    return `intent://oauth/callback?${query}#Intent;scheme=${APP_SCHEME};package=${APP_IDENTIFIER};end`;
  }
  return `${APP_SCHEME}://oauth/callback?${query}`;
}

function candidates(text: string): string[] {
  const found = [text];
  const intent = INTENT_FORM.exec(text);
  if (intent) {
    const scheme = INTENT_SCHEME.exec(intent[2]!)?.[1] || APP_SCHEME;
    found.push(`${scheme}://${intent[1]}`);
  }
  if (text.startsWith('oauth/callback')) found.push(`${APP_SCHEME}://${text}`);
  return found;
}

function readCandidate(candidate: string): CallbackLink | null {
  let url: URL;
  try {
    url = new URL(candidate);
  } catch {
    return null;
  }
  if (url.protocol !== `${APP_SCHEME}:`) return null;
  if (!CALLBACK_ROUTES.includes(`${url.host}${url.pathname}`.replace(/\/{2,}/g, '/'))) return null;
  const token = (url.searchParams.get('token') ?? '').trim();
  const state = (url.searchParams.get('state') ?? '').trim();
  return token && state ? { token, state } : null;
}

export function parseCallbackLink(text: string): CallbackLink | null {
  for (const candidate of candidates(text.trim())) {
    const link = readCandidate(candidate);
    if (link) return link;
  }
  return null;
}
