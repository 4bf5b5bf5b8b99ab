// The staff chat's answer (POST /ai/chat): the free assistant, or the user's own key through the provider
// adapters, streamed as text, action and done events. Writes and prints become pending actions; nothing runs here.
import { z } from 'zod';
import type { ApiContext } from '../../api/context.js';
import { Reply, StreamReply } from '../../http/router.js';
import { answerQuestion } from '../engine/assistant.js';
import { OwnKeyFailure, runOwnKeyChat, type OwnKeySettings } from '../providers/index.js';
import { estimateTokens } from '../quota/quota.js';
import type { StaffConversation } from '../staff/conversations.js';
import { answerWithoutStream, writeEventStream, type StreamEvent } from '../stream/sse-writer.js';
import { aiTools, type ToolContext } from '../tools/index.js';
import type { AiDeps } from './deps.js';
import type { StaffAction } from './staff-events.js';

export const MAX_STAFF_MESSAGE = 6_000;
// What a conversation may hold before the service asks for a new one.
export const MAX_CONVERSATION_CHARS = 60_000;
export const CHAT_RATE_LIMIT = { requests: 20, windowMs: 60_000 };
// The tokens a staff answer reserves from the free quota while it runs.
const ANSWER_RESERVE_TOKENS = 3_000;
// The staff chat's own key is an OpenRouter key (OpenAI protocol).
export const OPENROUTER_BASE = 'https://openrouter.ai/api/v1';
export const OWN_KEY_MODEL = 'openai/gpt-4.1-mini';

export const staffChatBody = z.object({
  id: z.uuid(),
  conversation_id: z.string().min(1),
  organization_id: z.string().min(1),
  mode: z.enum(['free', 'byok']),
  message: z.string().trim().min(1).max(MAX_STAFF_MESSAGE),
});
export type StaffChatBody = z.infer<typeof staffChatBody>;

export const refusal = (status: number, code: string) => new Reply(status, { code });

// The own-key provider address: the stand-in's fake OpenAI in the test and demo modes, else OpenRouter.
export function ownKeyBase(settings: OwnKeySettings): string {
  return settings.fakeProviders ? `${settings.fakeProviders.origin}/stand-in-ai/openai/v1` : OPENROUTER_BASE;
}

const OWN_KEY_CODES: Record<string, string> = { invalid_api_key: 'AI_CREDENTIAL_REJECTED', ai_rate_limit: 'AI_RATE_LIMIT' };
export const ownKeyCode = (error: unknown) =>
  error instanceof OwnKeyFailure && error.code && OWN_KEY_CODES[error.code] ? OWN_KEY_CODES[error.code] : 'AI_NOT_AVAILABLE';

const conversationChars = (c: StaffConversation) => c.messages.reduce((n, m) => n + m.content.length, 0);

async function* freeEvents(conversation: StaffConversation, body: StaffChatBody, ctx: ToolContext, ai: AiDeps, now: Date) {
  const reply = answerQuestion(body.message, ctx);
  const actions = reply.actions.map((a) => ai.staff.propose(conversation, a.tool, a.arguments, now));
  conversation.messages.push({ role: 'assistant', content: reply.text });
  for (const text of reply.text.match(/\S+\s*|\s+/g) ?? []) yield { event: 'text', data: { text } } as StreamEvent;
  for (const action of actions) yield { event: 'action', data: action } as StreamEvent;
  yield { event: 'done', data: { actions } } as StreamEvent;
}

async function* ownKeyEvents(conversation: StaffConversation, apiKey: string, ctx: ToolContext, c: ApiContext, ai: AiDeps, now: Date) {
  const settings = c.deps.ownKey!;
  const actions: StaffAction[] = [];
  let text = '';
  try {
    const events = runOwnKeyChat({
      request: { protocol: 'openai', baseUrl: ownKeyBase(settings), apiKey, model: OWN_KEY_MODEL, messages: conversation.messages.slice(-40) },
      tools: aiTools,
      context: ctx,
      settings,
    });
    for await (const event of events) {
      if (event.type === 'text') {
        text += event.delta;
        yield { event: 'text', data: { text: event.delta } } as StreamEvent;
      } else if (event.type === 'proposal') {
        const action = ai.staff.propose(conversation, event.name, (event.input ?? {}) as Record<string, unknown>, now);
        actions.push(action);
        yield { event: 'action', data: action } as StreamEvent;
      }
    }
  } catch (error) {
    console.error('[ai] staff own-key chat failed:', error instanceof Error ? error.message : error);
    conversation.messages.push({ role: 'assistant', content: text });
    yield { event: 'error', data: { code: ownKeyCode(error) } } as StreamEvent;
    return;
  }
  conversation.messages.push({ role: 'assistant', content: text });
  yield { event: 'done', data: { actions } } as StreamEvent;
}

export function answerStaffChat(c: ApiContext, ai: AiDeps, body: StaffChatBody, user: { id: string; email: string }): Reply | StreamReply {
  const seen = ai.staff.chatRun(body.id, user.id);
  if (seen === 'foreign') return refusal(409, 'SESSION_CHANGED');
  // A repeated request id is answered with the first one's status: the service may already have acted.
  if (seen) return new Reply(200, { status: seen });
  if (!c.memberRole(body.organization_id, user.id)) return refusal(403, 'AI_DISABLED');
  const conversation = ai.staff.find(body.conversation_id, user.id, body.organization_id);
  if (!conversation) return refusal(404, 'CONVERSATION_NOT_FOUND');
  if (conversationChars(conversation) + body.message.length > MAX_CONVERSATION_CHARS) return refusal(413, 'CONTEXT_TOO_LARGE');
  if (!ai.staff.admit(user.id, new Date(), CHAT_RATE_LIMIT.requests, CHAT_RATE_LIMIT.windowMs)) return refusal(429, 'AI_RATE_LIMIT');
  const now = c.deps.clock.now();
  const ctx: ToolContext = { db: c.db, userId: user.id, organizationId: body.organization_id, now };
  let source: AsyncIterable<StreamEvent>;
  let settle = () => {};
  if (body.mode === 'byok') {
    const apiKey = ai.keys.open(user.id);
    if (!apiKey || !c.deps.ownKey) return refusal(400, 'AI_CREDENTIAL_REJECTED');
    source = ownKeyEvents(conversation, apiKey, ctx, c, ai, now);
  } else {
    const inputTokens = estimateTokens(conversation.messages.map((m) => m.content).join('\n') + body.message);
    const reserved = ai.quota.reserve(user.id, inputTokens + ANSWER_RESERVE_TOKENS, now);
    if (!reserved.ok) return reserved.reason === 'busy' ? refusal(409, 'AI_BUSY') : refusal(429, 'QUOTA_EXHAUSTED');
    settle = () => ai.quota.settle(reserved.reservation, inputTokens + estimateTokens(conversation.messages.at(-1)?.content ?? ''));
    source = freeEvents(conversation, body, ctx, ai, now);
  }
  ai.staff.setChatRun(body.id, user.id, 'running');
  conversation.messages.push({ role: 'user', content: body.message });
  conversation.updatedAt = now.toISOString();
  const knobs = ai.streams.take(c.path, user.email);
  return new StreamReply(async (res) => {
    try {
      // A test's JSON status still lets the answer happen, as a service that answered elsewhere would.
      if (knobs.json_status && !knobs.error_status) for await (const _ of source);
      if (answerWithoutStream(res, knobs, () => ({ status: 'complete' }))) return;
      await writeEventStream(res, source, knobs);
    } finally {
      settle();
      ai.staff.setChatRun(body.id, user.id, 'complete');
    }
  });
}
