// The AI service stand-in's endpoints on the shop API's address: the status with the user's quota and the
// store chat (its free mode here; the own-key mode is handed to the adapter that registers for it), the staff chat's
// routes and the report print jobs.
import type { ApiContext } from '../../api/context.js';
import { Reply, type Router } from '../../http/router.js';
import { chatHistoryRoutes } from '../history/history-routes.js';
import { connectRoutes } from './connect-routes.js';
import { draftRoutes } from './draft-routes.js';
import { answerFreeChat, freeChatBody } from './free-chat.js';
import { aiCaller } from './identity.js';
import { printJobRoutes } from './print-job-routes.js';
import { staffRoutes } from './staff-routes.js';

export const AI_NOT_AVAILABLE = new Reply(503, { code: 'AI_NOT_AVAILABLE' });

export function aiRoutes(r: Router<ApiContext>): void {
  const aiOf = (c: ApiContext) => c.deps.ai;
  staffRoutes(r);
  draftRoutes(r);
  chatHistoryRoutes(r);
  connectRoutes(r);
  printJobRoutes(r);

  r.get('/ai/status', async (c) => {
    const ai = aiOf(c);
    if (!ai) return AI_NOT_AVAILABLE;
    const caller = await aiCaller(c);
    if (caller instanceof Reply) return caller;
    const quota = ai.quota.status(caller.user.id, c.deps.clock.now());
    return {
      available: true,
      byok_configured: ai.keys.has(caller.user.id),
      quota: { percentage: quota.percentage, remaining: quota.remaining, allowance: quota.allowance, reserved: quota.reserved },
      reason: 'ready',
    };
  });

  r.post('/ai-chat', async (c) => {
    const ai = aiOf(c);
    if (!ai) return new Reply(503, { code: 'ai_not_available' });
    const caller = await aiCaller(c);
    if (caller instanceof Reply) return caller;
    const mode = (c.body as { mode?: unknown } | null)?.mode;
    const storeId = (c.body as { organization_id?: unknown } | null)?.organization_id;
    if (typeof storeId !== 'string' || c.memberRole(storeId, caller.user.id) !== 'admin')
      return new Reply(403, { code: 'not_store_admin' });
    if (mode === 'byok') {
      return ai.ownKeyChat
        ? ai.ownKeyChat(c, ai, c.body, { id: caller.user.id, email: caller.user.email })
        : new Reply(400, { code: 'ai_not_available' });
    }
    const body = freeChatBody.safeParse(c.body);
    if (!body.success) return new Reply(400, { code: 'invalid_request' });
    return answerFreeChat(c, ai, body.data, caller.user.id, caller.user.email);
  });
}
