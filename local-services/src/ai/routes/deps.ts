// What the AI endpoints share across requests: the users' quota and the stream knobs of the tests.
import type { ApiContext } from '../../api/context.js';
import type { Reply, StreamReply } from '../../http/router.js';
import type { AiQuota } from '../quota/quota.js';
import type { StreamKnobRules } from '../stream/knobs.js';

export interface AiDeps {
  quota: AiQuota;
  streams: StreamKnobRules;
  // Whether the user keeps an own key with the service (the staff chat's BYOK); none by default.
  byokConfigured?: (userId: string) => boolean;
  // The store chat's own-key mode (POST /ai-chat with mode "byok"), when an adapter serves it.
  ownKeyChat?: OwnKeyChat;
}

export type OwnKeyChat = (c: ApiContext, ai: AiDeps, body: unknown, caller: { id: string; email: string }) => Promise<Reply | StreamReply>;
