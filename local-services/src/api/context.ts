// Per-request identity for the shop API: the signed-in user (bearer token or the sign-in cookie) and the
// store the request works on (the store header, else the session's active store), with its role.
import type Database from 'better-sqlite3';
import type { OwnKeySettings } from '../ai/providers/index.js';
import type { Auth } from '../auth/auth.js';
import type { AiDeps } from '../ai/routes/deps.js';
import type { Clock } from '../control/clock.js';
import { HttpError } from '../http/errors.js';
import type { RequestContext } from '../http/router.js';

export type StoreRole = 'admin' | 'user';

export interface ApiSettings {
  probeMessage: string;
  conflictCheck: boolean;
  publicOrigin: string;
}

export interface ApiDeps {
  db: Database.Database;
  auth: Auth;
  clock: Clock;
  settings: ApiSettings;
  // The AI service stand-in's state (quota, stream knobs); its routes answer only when it is present.
  ai?: AiDeps;
  // Where own keys may be sent, for the AI routes.
  ownKey?: OwnKeySettings;
}

export interface SessionUser {
  sessionId: string;
  token: string;
  user: { id: string; email: string; name: string; image: string | null; role: string | null };
}

export interface StoreScope {
  storeId: string;
  role: StoreRole;
}

export const STORE_HEADER = 'x-lumaro-organization';

// The session of a bearer token or the sign-in cookie, if any.
export async function findSession(auth: Auth, req: RequestContext['req']) {
  const headers = new Headers();
  for (const name of ['authorization', 'cookie']) {
    const value = req.headers[name];
    if (typeof value === 'string') headers.set(name, value);
  }
  if (!headers.has('authorization') && !headers.has('cookie')) return null;
  return auth.api.getSession({ headers, query: { disableCookieCache: true } });
}

export class ApiContext implements RequestContext {
  private sessionValue?: SessionUser | null;

  constructor(
    readonly deps: ApiDeps,
    readonly req: RequestContext['req'],
    readonly method: string,
    readonly path: string,
    readonly query: URLSearchParams,
    readonly params: Record<string, string>,
    readonly rawBody: Buffer,
    readonly body: unknown,
  ) {}

  get db() {
    return this.deps.db;
  }

  async session(): Promise<SessionUser> {
    if (this.sessionValue === undefined) {
      const found = await findSession(this.deps.auth, this.req);
      this.sessionValue = found
        ? {
            sessionId: found.session.id,
            token: found.session.token,
            user: {
              id: found.user.id,
              email: found.user.email,
              name: found.user.name,
              image: found.user.image ?? null,
              role: (found.user as { role?: string | null }).role ?? null,
            },
          }
        : null;
    }
    if (!this.sessionValue) throw new HttpError(401, 'Sesi tidak valid. Silakan masuk kembali.');
    return this.sessionValue;
  }

  memberRole(storeId: string, userId: string): StoreRole | null {
    const row = this.db.prepare('SELECT role FROM members WHERE store_id = ? AND user_id = ?').get(storeId, userId) as
      { role: StoreRole } | undefined;
    return row?.role ?? null;
  }

  async store(): Promise<StoreScope> {
    const { user, sessionId } = await this.session();
    const header = this.req.headers[STORE_HEADER];
    let storeId: string | null = typeof header === 'string' && header.trim() !== '' ? header.trim() : null;
    if (!storeId) {
      const active = this.db.prepare('SELECT store_id FROM active_stores WHERE session_id = ?').get(sessionId) as
        { store_id: string | null } | undefined;
      storeId = active?.store_id ?? null;
      if (!storeId) throw new HttpError(400, 'Belum ada toko aktif. Pilih toko terlebih dahulu.');
    }
    const role = this.memberRole(storeId, user.id);
    if (!role) throw new HttpError(403, 'Anda bukan anggota toko ini.');
    return { storeId, role };
  }

  async adminStore(): Promise<StoreScope> {
    const scope = await this.store();
    if (scope.role !== 'admin') throw new HttpError(403, 'Hanya admin toko yang dapat melakukan ini.');
    return scope;
  }
}
