// Refuses a state-changing request that a page of another site sent: CORS only hides the answer, while
// a form or a no-cors fetch still reaches the handler with the user's cookies.
import type { IncomingMessage } from 'node:http';
import { HttpError } from './errors.js';

export const CROSS_SITE_REFUSED = 'Permintaan dari situs lain ditolak.';

const SAFE_METHODS = new Set(['GET', 'HEAD', 'OPTIONS']);

// A request with no Origin and no fetch metadata comes from no browser page (a command-line or server
// client) and passes; a browser's own pages and the trusted origins pass too.
export function refuseCrossSite(req: IncomingMessage, allowedOrigins: string[]): void {
  if (SAFE_METHODS.has((req.method ?? 'GET').toUpperCase())) return;
  const origin = req.headers.origin;
  if (origin !== undefined) {
    if (!allowedOrigins.includes(origin)) throw new HttpError(403, CROSS_SITE_REFUSED);
    return;
  }
  if (req.headers['sec-fetch-site'] === 'cross-site') throw new HttpError(403, CROSS_SITE_REFUSED);
}
