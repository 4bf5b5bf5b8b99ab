// Request handler of the sign-in service: Better Auth under its base path, and the stand-in Google pages.
import type { IncomingMessage, ServerResponse } from 'node:http';
import { toFetchRequest, sendFetchResponse } from '../http/fetch-bridge.js';
import { HttpError } from '../http/errors.js';
import { AUTH_BASE_PATH, type Auth } from './auth.js';
import { STAND_IN_GOOGLE_PATH, type GoogleStandIn } from './google-stand-in.js';

// The cookies are SameSite=Lax. A fetch from a trusted page of another site (the desktop window's asset
// origin; the CORS check has passed it) needs them as None to keep its session, and partitioned, since
// browsers that block third-party cookies still keep a partitioned one. First-party cookies stay Lax.
function isCrossSiteFetch(req: IncomingMessage): boolean {
  return req.headers['sec-fetch-site'] === 'cross-site' && req.headers['sec-fetch-mode'] !== 'navigate';
}

function crossSiteCookie(cookie: string): string {
  const none = /;\s*samesite=[a-z]+/i.test(cookie) ? cookie.replace(/;\s*samesite=[a-z]+/i, '; SameSite=None') : `${cookie}; SameSite=None`;
  return /;\s*partitioned/i.test(none) ? none : `${none}; Partitioned`;
}

function cookiesForCrossSite(answer: Response): Response {
  const cookies = answer.headers.getSetCookie();
  if (cookies.length === 0) return answer;
  const headers = new Headers(answer.headers);
  headers.delete('set-cookie');
  for (const cookie of cookies) headers.append('set-cookie', crossSiteCookie(cookie));
  return new Response(answer.body, { status: answer.status, statusText: answer.statusText, headers });
}

export function createAuthHandler(auth: Auth, google: GoogleStandIn, origin: string, trustedOrigins: string[]) {
  const isTrusted = (req: IncomingMessage) => typeof req.headers.origin === 'string' && trustedOrigins.includes(req.headers.origin);
  return async (req: IncomingMessage, res: ServerResponse, rawBody: Buffer): Promise<void> => {
    const url = new URL(req.url ?? '/', origin);
    if (url.pathname === STAND_IN_GOOGLE_PATH) {
      res.setHeader('Cache-Control', 'no-store');
      if (req.method === 'GET') {
        const page = google.page(url.searchParams);
        res.writeHead(page.status, { 'Content-Type': 'text/html; charset=utf-8' }).end(page.html);
        return;
      }
      if (req.method === 'POST') {
        const target = google.approve(new URLSearchParams(rawBody.toString('utf8')));
        if (!target) throw new HttpError(400, 'Permintaan login tidak valid.');
        res.writeHead(302, { Location: target }).end();
        return;
      }
      throw new HttpError(405, 'Metode tidak didukung.');
    }
    if (url.pathname === AUTH_BASE_PATH || url.pathname.startsWith(`${AUTH_BASE_PATH}/`)) {
      const answer = await auth.handler(toFetchRequest(req, rawBody, origin));
      await sendFetchResponse(res, isCrossSiteFetch(req) && isTrusted(req) ? cookiesForCrossSite(answer) : answer);
      return;
    }
    throw new HttpError(404, 'Alamat tidak ditemukan.');
  };
}
