// What the AI endpoints share across requests: the users' quota, the staff chat's store, the stream knobs of the tests.
import type { ApiContext } from '../../api/context.js';
import type { Reply, StreamReply } from '../../http/router.js';
import type { AiQuota } from '../quota/quota.js';
import type { StaffConversations } from '../staff/conversations.js';
import type { OwnKeyVault } from '../staff/own-key-vault.js';
import type { StreamKnobRules } from '../stream/knobs.js';

export interface AiDeps {
  quota: AiQuota;
  streams: StreamKnobRules;
  // The staff chat's conversations and pending actions, and its users' own keys (kept encrypted).
  staff: StaffConversations;
  keys: OwnKeyVault;
  // The store chat's own-key mode (POST /ai-chat with mode "byok"), when an adapter serves it.
  ownKeyChat?: OwnKeyChat;
}

export type OwnKeyChat = (c: ApiContext, ai: AiDeps, body: unknown, caller: { id: string; email: string }) => Promise<Reply | StreamReply>;
