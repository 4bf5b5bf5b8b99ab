// The AI-client connections of a store (list, activity, revocation), the stores a user may connect, and the
// consent decision of /oauth/approve. Only a store's admins see or change its connections.
import type { ApiContext } from '../../api/context.js';
import { HttpError } from '../../http/errors.js';
import { Reply, type Router } from '../../http/router.js';
import { approveConsent } from '../oauth/approve.js';
import type { AiConnect } from './deps.js';

export const CONNECT_TEXTS = {
  notAvailable: 'MCP belum diaktifkan di server ini.',
  notAdmin: 'Hanya admin toko yang dapat mengelola koneksi aplikasi AI.',
  missingStore: 'Toko belum dipilih.',
  unknownConnection: 'Koneksi tidak ditemukan.',
  signInAgain: 'Sesi Lumaro berakhir. Masuk kembali, lalu ulangi koneksi dari aplikasi AI.',
} as const;

const NOT_AVAILABLE = new Reply(503, { error: CONNECT_TEXTS.notAvailable });

function connectOf(c: ApiContext): AiConnect {
  const connect = c.deps.ai?.connect;
  if (!connect) throw new HttpError(503, CONNECT_TEXTS.notAvailable);
  return connect;
}

// The store of the query, which the caller must administer.
async function adminStoreOfQuery(c: ApiContext): Promise<string> {
  const { user } = await c.session();
  const storeId = c.query.get('organization_id')?.trim();
  if (!storeId) throw new HttpError(400, CONNECT_TEXTS.missingStore);
  if (c.memberRole(storeId, user.id) !== 'admin') throw new HttpError(403, CONNECT_TEXTS.notAdmin);
  return storeId;
}

export function connectRoutes(r: Router<ApiContext>): void {
  r.get('/ai-connect/eligible-stores', async (c) => {
    if (!c.deps.ai?.connect) return NOT_AVAILABLE;
    const { user } = await c.session();
    return c.db
      .prepare(`SELECT s.id, s.name FROM stores s JOIN members m ON m.store_id = s.id WHERE m.user_id = ? AND m.role = 'admin' ORDER BY s.name, s.id`)
      .all(user.id);
  });

  r.get('/ai-connect/connections', async (c) => {
    const connect = connectOf(c);
    const storeId = await adminStoreOfQuery(c);
    const store = c.db.prepare('SELECT name FROM stores WHERE id = ?').get(storeId) as { name: string } | undefined;
    return connect.grants.connectionsOf(storeId).map((connection) => ({
      id: connection.id,
      name: connection.name,
      organization_name: store?.name ?? '',
      created_at: connection.createdAt,
      last_used_at: connection.lastUsedAt,
      revoked_at: connection.revokedAt,
      scope: connection.scopes.join(' '),
    }));
  });

  r.get('/ai-connect/activity', async (c) => {
    const connect = connectOf(c);
    const storeId = await adminStoreOfQuery(c);
    return connect.grants.activityOf(storeId).map((entry) => ({
      id: entry.id,
      client_name: entry.clientName,
      tool: entry.tool,
      created_at: entry.createdAt,
    }));
  });

  r.delete('/ai-connect/connections/:id', async (c) => {
    const connect = connectOf(c);
    const storeId = await adminStoreOfQuery(c);
    if (!connect.grants.revokeConnection(storeId, c.params.id)) throw new HttpError(404, CONNECT_TEXTS.unknownConnection);
    return new Reply(204);
  });

  r.post('/oauth/approve', async (c) => {
    const connect = connectOf(c);
    const session = await c.session().catch((error: unknown) => {
      if (error instanceof HttpError && error.status === 401) throw new HttpError(401, CONNECT_TEXTS.signInAgain);
      throw error;
    });
    const outcome = approveConsent(
      { grants: connect.grants, tickets: connect.tickets, isStoreAdmin: (storeId, userId) => c.memberRole(storeId, userId) === 'admin' },
      session.user.id,
      c.body,
    );
    return 'redirect' in outcome ? { redirect: outcome.redirect } : new Reply(outcome.status, { error: outcome.error });
  });
}
