// What the AI endpoints share across requests: the users' quota, the staff chat's store, the stream knobs of the tests.
import type { ApiContext } from '../../api/context.js';
import type { Reply, StreamReply } from '../../http/router.js';
import type { IncomingMessage, ServerResponse } from 'node:http';
import type { AiConnectGrants } from '../oauth/grants.js';
import type { TicketSigner } from '../oauth/ticket.js';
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
  // The MCP server and its OAuth server, when they are served.
  connect?: AiConnect;
}

export interface AiConnect {
  grants: AiConnectGrants;
  tickets: TicketSigner;
  // Serves the MCP and OAuth paths (the SDK's own handlers) with the body the pipeline has read.
  handle: (req: IncomingMessage, res: ServerResponse, rawBody: Buffer, path: string) => Promise<void>;
}

export type OwnKeyChat = (c: ApiContext, ai: AiDeps, body: unknown, caller: { id: string; email: string }) => Promise<Reply | StreamReply>;
