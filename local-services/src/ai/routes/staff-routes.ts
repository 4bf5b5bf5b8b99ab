// The staff chat's endpoints under /ai/: conversations per user and store, the chat answer, the confirmation
// of proposed actions (each runs its tool at most once) and the user's own key.
import { z } from 'zod';
import type { ApiContext } from '../../api/context.js';
import { Reply, type Router } from '../../http/router.js';
import { runOwnKeyChat } from '../providers/index.js';
import { callAiTool } from '../tools/index.js';
import type { AiDeps } from './deps.js';
import { aiCaller } from './identity.js';
import { answerStaffChat, OWN_KEY_MODEL, ownKeyBase, ownKeyCode, refusal, staffChatBody } from './staff-chat.js';

const AI_NOT_AVAILABLE = refusal(503, 'AI_NOT_AVAILABLE');
const INVALID_REQUEST = refusal(400, 'INVALID_REQUEST');
const NOT_FOUND = refusal(404, 'NOT_FOUND');
const PROCESSED = refusal(409, 'ACTION_EXPIRED_OR_PROCESSED');
const MIN_KEY = 10;
const MAX_KEY = 512;

const storeBody = z.object({ organization_id: z.string().min(1) });
const confirmBody = z.object({ approved: z.boolean() });
const keyBody = z.object({ key: z.string().trim().min(MIN_KEY).max(MAX_KEY) });

type Caller = { ai: AiDeps; user: { id: string; email: string } };

async function callerOf(c: ApiContext): Promise<Caller | Reply> {
  const ai = c.deps.ai;
  if (!ai?.staff) return AI_NOT_AVAILABLE;
  const session = await aiCaller(c);
  if (session instanceof Reply) return session;
  return { ai, user: { id: session.user.id, email: session.user.email } };
}

const resultText = (value: unknown) => ({ content: [{ type: 'text', text: JSON.stringify(value) }] });

export function staffRoutes(r: Router<ApiContext>): void {
  r.get('/ai/conversations', async (c) => {
    const caller = await callerOf(c);
    if (caller instanceof Reply) return caller;
    const storeId = c.query.get('organization_id') ?? '';
    if (!c.memberRole(storeId, caller.user.id)) return refusal(403, 'AI_DISABLED');
    return { conversations: caller.ai.staff.list(caller.user.id, storeId).map((k) => ({ id: k.id, updated_at: k.updatedAt })) };
  });

  r.post('/ai/conversations', async (c) => {
    const caller = await callerOf(c);
    if (caller instanceof Reply) return caller;
    const body = storeBody.safeParse(c.body);
    if (!body.success) return INVALID_REQUEST;
    if (!c.memberRole(body.data.organization_id, caller.user.id)) return refusal(403, 'AI_DISABLED');
    const conversation = caller.ai.staff.create(caller.user.id, body.data.organization_id, c.deps.clock.now());
    return new Reply(201, { id: conversation.id });
  });

  r.get('/ai/conversations/:id', async (c) => {
    const caller = await callerOf(c);
    if (caller instanceof Reply) return caller;
    const conversation = caller.ai.staff.find(c.params.id, caller.user.id);
    if (!conversation) return NOT_FOUND;
    return { id: conversation.id, updated_at: conversation.updatedAt, messages: conversation.messages, actions: conversation.actions };
  });

  r.post('/ai/chat', async (c) => {
    const caller = await callerOf(c);
    if (caller instanceof Reply) return caller;
    const body = staffChatBody.safeParse(c.body);
    if (!body.success) return INVALID_REQUEST;
    return answerStaffChat(c, caller.ai, body.data, caller.user);
  });

  r.post('/ai/actions/:id/confirm', async (c) => {
    const caller = await callerOf(c);
    if (caller instanceof Reply) return caller;
    const body = confirmBody.safeParse(c.body);
    if (!body.success) return INVALID_REQUEST;
    const found = caller.ai.staff.findAction(c.params.id, caller.user.id);
    if (!found) return NOT_FOUND;
    const { action, conversation } = found;
    const now = c.deps.clock.now();
    if (action.status !== 'pending' || now.getTime() >= Date.parse(action.expires_at)) return PROCESSED;
    if (!c.memberRole(conversation.organizationId, caller.user.id)) return refusal(403, 'AI_DISABLED');
    if (!body.data.approved) {
      action.status = 'cancelled';
      return { id: action.id, status: action.status, result: action.result };
    }
    // Leaves "pending" before the tool runs, so no second confirmation can reach it.
    action.status = 'completed';
    const { idempotency_key: _key, ...input } = action.arguments;
    const ctx = { db: c.db, userId: caller.user.id, organizationId: conversation.organizationId, now };
    const outcome = callAiTool(ctx, action.tool, input, { consented: true });
    if (outcome.ok) action.result = resultText(outcome.value);
    else {
      action.status = 'failed';
      action.result = resultText({ code: outcome.code, error: outcome.error });
    }
    return { id: action.id, status: action.status, result: action.result };
  });

  r.post('/ai/byok', async (c) => {
    const caller = await callerOf(c);
    if (caller instanceof Reply) return caller;
    const settings = c.deps.ownKey;
    if (!settings) return AI_NOT_AVAILABLE;
    const body = keyBody.safeParse(c.body);
    if (!body.success) return refusal(400, 'AI_CREDENTIAL_REJECTED');
    // The key is tested with one short request to its provider before it is kept.
    try {
      const events = runOwnKeyChat({
        request: {
          protocol: 'openai',
          baseUrl: ownKeyBase(settings),
          apiKey: body.data.key,
          model: OWN_KEY_MODEL,
          messages: [{ role: 'user', content: 'Balas "ok".' }],
        },
        tools: [],
        context: { db: c.db, userId: caller.user.id, organizationId: '', now: c.deps.clock.now() },
        settings,
      });
      for await (const _ of events);
    } catch (error) {
      console.error('[ai] own key test failed:', error instanceof Error ? error.message : error);
      return refusal(400, ownKeyCode(error) === 'AI_RATE_LIMIT' ? 'AI_RATE_LIMIT' : 'AI_CREDENTIAL_REJECTED');
    }
    caller.ai.keys.store(caller.user.id, body.data.key);
    return { byok_configured: true };
  });

  r.delete('/ai/byok', async (c) => {
    const caller = await callerOf(c);
    if (caller instanceof Reply) return caller;
    caller.ai.keys.remove(caller.user.id);
    return { byok_configured: false };
  });
}
