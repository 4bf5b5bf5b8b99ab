// Which redirect addresses a client may register: https, http to this machine only (a desktop client's
// loopback listener), or an app's own scheme. Anything a browser would run or read locally is refused.
const LOOPBACK_HOSTS = new Set(['localhost', '127.0.0.1', '[::1]']);

// Schemes that are not an app's own: they run script, read local data, or leave the OAuth flow in the clear.
const REFUSED_SCHEMES = new Set(['javascript:', 'data:', 'vbscript:', 'blob:', 'file:', 'about:', 'filesystem:', 'ftp:', 'ws:', 'wss:', 'mailto:', 'tel:', 'view-source:']);

export function isRegistrableRedirectUri(text: string): boolean {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return false;
  }
  // A fragment never reaches a redirect target as a query would; OAuth forbids it.
  if (url.hash !== '' || text.includes('#')) return false;
  if (url.protocol === 'https:') return url.hostname !== '';
  if (url.protocol === 'http:') return LOOPBACK_HOSTS.has(url.hostname);
  return !REFUSED_SCHEMES.has(url.protocol) && /^[a-z][a-z0-9+.-]*:$/.test(url.protocol);
}
