// The web edition's host: the built application with the history fallback, /api and /auth forwarded,
// and its own /auth/native-session and /auth/bridge.
import { createReadStream, promises as fs } from 'node:fs';
import type { IncomingMessage, ServerResponse } from 'node:http';
import path from 'node:path';
import type { TLSSocket } from 'node:tls';
import { AUTH_BASE_PATH } from '../auth/auth.js';
import { HttpError } from '../http/errors.js';
import { forward } from '../http/proxy.js';
import { readRawBody } from '../http/body.js';
import { builtInOrigins, contentSecurityPolicy, inlineScriptHashes, securityHeaders, type PolicyOrigins } from './security-headers.js';

// Application routes under the forwarded prefixes; matched exactly.
export const APP_ROUTES_UNDER_PREFIXES = ['/auth/callback', '/auth/desktop-sign-in', '/api/auth/callback'];
export const NATIVE_TRANSFER_HEADER = 'x-lumaro-native-transfer';
const SIGN_IN_STATE = /^[0-9a-fA-F-]{20,64}$/;

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.webp': 'image/webp',
  '.ico': 'image/x-icon',
  '.woff': 'font/woff',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.map': 'application/json',
  '.wasm': 'application/wasm',
};

export interface WebHostOptions {
  webRoot: string;
  apiOrigin: string;
  authOrigin: string;
  // The print agent's and web fonts' origins; by default those of the build settings.
  policyOrigins?: Pick<PolicyOrigins, 'printAgent' | 'fonts'>;
}

const isUnder = (pathname: string, prefix: string) => pathname === prefix || pathname.startsWith(`${prefix}/`);

// A document's policy allows its own inline scripts by their hashes.
async function serveFile(res: ServerResponse, file: string, method: string, cache: string, policy: PolicyFor): Promise<void> {
  const stat = await fs.stat(file);
  const isDocument = path.extname(file).toLowerCase() === '.html';
  const hashes = isDocument ? inlineScriptHashes(await fs.readFile(file, 'utf8')) : [];
  res.writeHead(200, {
    'Content-Security-Policy': policy(hashes),
    'Content-Type': CONTENT_TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
    'Content-Length': stat.size,
    'Cache-Control': cache,
  });
  if (method === 'HEAD') {
    res.end();
    return;
  }
  await new Promise<void>((resolve, reject) => {
    createReadStream(file).on('error', reject).on('end', resolve).pipe(res);
  });
}

type PolicyFor = (scriptHashes: string[]) => string;

async function serveApp(res: ServerResponse, root: string, pathname: string, method: string, policy: PolicyFor): Promise<void> {
  if (method !== 'GET' && method !== 'HEAD') throw new HttpError(405, 'Metode tidak didukung.');
  let decoded: string;
  try {
    decoded = decodeURIComponent(pathname);
  } catch {
    throw new HttpError(400, 'Alamat tidak valid.');
  }
  const resolvedRoot = path.resolve(root);
  const candidate = path.resolve(resolvedRoot, `.${path.posix.normalize(decoded)}`);
  if (candidate.startsWith(resolvedRoot + path.sep) && !decoded.includes('\0')) {
    const stat = await fs.stat(candidate).catch(() => null);
    if (stat?.isFile()) {
      const immutable = candidate.startsWith(path.join(resolvedRoot, 'assets') + path.sep);
      await serveFile(res, candidate, method, immutable ? 'public, max-age=31536000, immutable' : 'no-cache', policy);
      return;
    }
  }
  // A missing file with an extension is a missing asset, not a page of the application.
  if (path.posix.extname(decoded) && !APP_ROUTES_UNDER_PREFIXES.includes(pathname)) throw new HttpError(404, 'Berkas tidak ditemukan.');
  const index = path.join(resolvedRoot, 'index.html');
  if (!(await fs.stat(index).catch(() => null))) {
    throw new HttpError(503, 'Aplikasi web belum dibangun. Jalankan npm run build -w frontend.');
  }
  await serveFile(res, index, method, 'no-cache', policy);
}

export function createWebHostHandler(options: WebHostOptions) {
  const origins: PolicyOrigins = {
    api: new URL(options.apiOrigin).origin,
    auth: new URL(options.authOrigin).origin,
    ...(options.policyOrigins ?? builtInOrigins()),
  };
  const policy: PolicyFor = (hashes) => contentSecurityPolicy(origins, hashes);
  return async (req: IncomingMessage, res: ServerResponse): Promise<void> => {
    const url = new URL(req.url ?? '/', 'http://localhost');
    const method = (req.method ?? 'GET').toUpperCase();
    const { pathname } = url;
    // Every answer, forwarded ones included; the policy itself goes with the files served here.
    const https = (req.socket as TLSSocket).encrypted === true;
    for (const [name, value] of Object.entries(securityHeaders(policy([]), https))) res.setHeader(name, value);

    if (APP_ROUTES_UNDER_PREFIXES.includes(pathname)) return serveApp(res, options.webRoot, pathname, method, policy);

    if (pathname === '/auth/native-session') {
      if (method !== 'GET') throw new HttpError(405, 'Metode tidak didukung.');
      const state = req.headers[NATIVE_TRANSFER_HEADER];
      if (typeof state !== 'string' || !SIGN_IN_STATE.test(state.trim())) {
        throw new HttpError(400, 'Status login tidak valid. Coba lagi dari aplikasi Lumaro.');
      }
      const target = new URL(`${AUTH_BASE_PATH}/get-session`, options.authOrigin);
      const verifier = url.searchParams.get('neon_auth_session_verifier');
      if (verifier) target.searchParams.set('neon_auth_session_verifier', verifier);
      res.setHeader('Cache-Control', 'no-store');
      return forward(req, res, target);
    }
    if (pathname === '/auth/bridge') {
      if (method !== 'POST') throw new HttpError(405, 'Metode tidak didukung.');
      const body = await readRawBody(req);
      res.setHeader('Cache-Control', 'no-store');
      return forward(req, res, new URL(`${AUTH_BASE_PATH}/lumaro/bridge`, options.authOrigin), body);
    }
    if (isUnder(pathname, '/auth')) {
      return forward(req, res, new URL(`${AUTH_BASE_PATH}${pathname.slice('/auth'.length)}${url.search}`, options.authOrigin));
    }
    if (isUnder(pathname, '/api')) {
      return forward(req, res, new URL(`${pathname.slice('/api'.length) || '/'}${url.search}`, options.apiOrigin));
    }
    try {
      await serveApp(res, options.webRoot, pathname, method, policy);
    } catch (error) {
      if (error instanceof HttpError && error.status === 404 && method === 'GET') {
        res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found');
        return;
      }
      throw error;
    }
  };
}
