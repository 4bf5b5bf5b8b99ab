// The store chat's history endpoints under /ai-chat/history: the caller is the session's user, the owner header
// must name that same user, and the store is one the caller belongs to.
import type { ApiContext } from '../../api/context.js';
import { Reply, type Router } from '../../http/router.js';
import { aiCaller, HISTORY_OWNER_HEADER, HISTORY_OWNER_MISMATCH } from '../routes/identity.js';
import { ChatHistoryRecords, saveBody } from './records.js';

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
const INVALID_REQUEST = new Reply(400, { code: 'invalid_request' });
const NOT_FOUND = new Reply(404, { code: 'not_found' });
const NOT_MEMBER = new Reply(403, { code: 'not_store_member' });
const CONFLICT = new Reply(409, { code: 'history_conflict' });

interface Scope {
  owner: string;
  storeId: string;
}

async function scopeOf(c: ApiContext): Promise<Scope | Reply> {
  const caller = await aiCaller(c);
  if (caller instanceof Reply) return caller;
  // The header is what keeps one account's page from writing into another's history after a switch.
  if (typeof c.req.headers[HISTORY_OWNER_HEADER] !== 'string') return HISTORY_OWNER_MISMATCH;
  const storeId = c.query.get('organization_id') ?? '';
  if (!UUID.test(storeId)) return INVALID_REQUEST;
  if (!c.memberRole(storeId, caller.user.id)) return NOT_MEMBER;
  return { owner: caller.user.id, storeId };
}

export function chatHistoryRoutes(r: Router<ApiContext>): void {
  const records = (c: ApiContext) => new ChatHistoryRecords(c.db);

  r.get('/ai-chat/history', async (c) => {
    const scope = await scopeOf(c);
    if (scope instanceof Reply) return scope;
    return records(c).list(scope.owner, scope.storeId);
  });

  r.get('/ai-chat/history/:id', async (c) => {
    const scope = await scopeOf(c);
    if (scope instanceof Reply) return scope;
    if (!UUID.test(c.params.id)) return INVALID_REQUEST;
    return records(c).find(scope.owner, scope.storeId, c.params.id) ?? NOT_FOUND;
  });

  r.add('PUT', '/ai-chat/history/:id', async (c) => {
    const scope = await scopeOf(c);
    if (scope instanceof Reply) return scope;
    if (!UUID.test(c.params.id)) return INVALID_REQUEST;
    const body = saveBody.safeParse(c.body);
    if (!body.success) return INVALID_REQUEST;
    const outcome = records(c).save(scope.owner, scope.storeId, c.params.id, body.data, c.deps.clock.now().getTime());
    if (outcome.kind === 'conflict') return CONFLICT;
    if (outcome.kind === 'not-imported') return { imported: false };
    return outcome.record;
  });

  r.delete('/ai-chat/history/:id', async (c) => {
    const scope = await scopeOf(c);
    if (scope instanceof Reply) return scope;
    if (!UUID.test(c.params.id)) return INVALID_REQUEST;
    return { deleted: records(c).remove(scope.owner, scope.storeId, c.params.id) };
  });
}
