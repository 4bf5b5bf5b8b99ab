// POST /ai-chat/draft-preview and /ai-chat/draft-commit: the store chat's draft cards priced and saved, for an
// admin of the store the card names (in the body and in X-Lumaro-Organization alike).
import type { ApiContext } from '../../api/context.js';
import { Reply, type Router } from '../../http/router.js';
import { draftBody } from '../drafts/draft-body.js';
import { commitDraft, priceSaleDraft } from '../drafts/draft-records.js';
import { aiCaller } from './identity.js';

const STORE_HEADER = 'x-lumaro-organization';
const NOT_ADMIN = new Reply(403, { code: 'not_store_admin' });
const INVALID = new Reply(400, { code: 'invalid_draft' });

async function readDraftRequest(c: ApiContext, commit: boolean) {
  const caller = await aiCaller(c);
  if (caller instanceof Reply) return caller;
  const body = draftBody.safeParse(c.body);
  if (!body.success || body.data.confirmed !== commit) return INVALID;
  const storeId = body.data.organization_id;
  if (c.req.headers[STORE_HEADER] !== storeId || c.memberRole(storeId, caller.user.id) !== 'admin') return NOT_ADMIN;
  return { storeId, body: body.data };
}

export function draftRoutes(r: Router<ApiContext>): void {
  r.post('/ai-chat/draft-preview', async (c) => {
    const request = await readDraftRequest(c, false);
    if (request instanceof Reply) return request;
    const { draft } = request.body;
    if (draft.kind !== 'sale') return INVALID;
    return { receipt: priceSaleDraft(c.db, request.storeId, draft, c.deps.clock.now()) };
  });

  r.post('/ai-chat/draft-commit', async (c) => {
    const request = await readDraftRequest(c, true);
    if (request instanceof Reply) return request;
    return { id: commitDraft(c.db, request.storeId, request.body, c.deps.clock.now()) };
  });
}
