// The store chat's free mode (POST /ai-chat, mode "free"): the deterministic assistant's answer, streamed as word
// deltas with the phases of the store-chat stream, or as one JSON result when the caller does not take a stream.
import { z } from 'zod';
import type { ApiContext } from '../../api/context.js';
import { Reply, StreamReply } from '../../http/router.js';
import { sendJson } from '../../http/serve.js';
import { readAttachments, type ChatAttachment } from '../attachments/attachments.js';
import { attachmentAnswer } from '../attachments/summary.js';
import { answerQuestion, MAX_QUESTION, type AssistantReply } from '../engine/assistant.js';
import { estimateTokens, type Reservation } from '../quota/quota.js';
import { answerWithoutStream, wantsEventStream, writeEventStream, type StreamEvent } from '../stream/sse-writer.js';
import type { ToolContext } from '../tools/index.js';
import type { AiDeps } from './deps.js';

// The store chat fails a stream whose text passes this many characters.
export const MAX_ANSWER_CHARS = 12_100;
const MAX_MESSAGES = 40;
// The free assistant reads text, CSV and spreadsheet attachments; pictures and PDF it cannot.
export const FILES_UNREAD = 'Catatan: mode gratis belum dapat membaca gambar atau PDF; gunakan API key sendiri untuk lampiran itu.';

export const freeChatBody = z.object({
  organization_id: z.string().min(1),
  mode: z.literal('free'),
  messages: z
    .array(z.object({ role: z.enum(['user', 'assistant']), content: z.string().max(MAX_ANSWER_CHARS) }))
    .min(1)
    .max(MAX_MESSAGES),
  attachments: z.array(z.unknown()).optional(),
});
export type FreeChatBody = z.infer<typeof freeChatBody>;

export function chatResult(reply: AssistantReply) {
  return {
    message: reply.text.slice(0, MAX_ANSWER_CHARS),
    ...(reply.charts.length ? { charts: reply.charts } : {}),
    ...(reply.drafts.length ? { drafts: reply.drafts } : {}),
    ...(reply.context ? { context: reply.context } : {}),
  };
}

// Each word with the spaces after it, so the deltas join back into the text exactly.
export function wordDeltas(text: string): string[] {
  return text.match(/\S+\s*|\s+/g) ?? [];
}

export async function* freeChatEvents(answer: () => AssistantReply): AsyncGenerator<StreamEvent> {
  yield { data: { type: 'status', phase: 'checking_scope' } };
  yield { data: { type: 'status', phase: 'reading_store' } };
  const reply = answer();
  const result = chatResult(reply);
  yield { data: { type: 'status', phase: 'receiving_answer' } };
  for (const text of wordDeltas(result.message)) yield { data: { type: 'delta', text } };
  yield { data: { type: 'status', phase: 'preparing_result' } };
  yield { data: { type: 'done', result } };
}

// The reply from the question's attachments when it asks about them, else from the shop's data.
export function freeReply(question: string, files: readonly ChatAttachment[], ctx: ToolContext): AssistantReply {
  const fromFiles = attachmentAnswer(question, files);
  const reply: AssistantReply = fromFiles
    ? { text: fromFiles, charts: [], drafts: [], actions: [], context: null, intents: ['attachment_summary'] }
    : answerQuestion(question, ctx);
  if (files.some((file) => file.mime_type !== 'text/plain')) reply.text = `${reply.text}\n\n${FILES_UNREAD}`;
  return reply;
}

export function answerFreeChat(c: ApiContext, ai: AiDeps, body: FreeChatBody, userId: string, email: string): Reply | StreamReply {
  const question = body.messages.at(-1)!;
  if (question.role !== 'user' || question.content.trim() === '') return new Reply(400, { code: 'invalid_request' });
  const files = readAttachments(body);
  if (files === 'invalid') return new Reply(400, { code: 'invalid_attachment' });
  const now = c.deps.clock.now();
  const inputTokens = estimateTokens(body.messages.map((m) => m.content).join('\n'));
  const reserved = ai.quota.reserve(userId, inputTokens + estimateTokens('x'.repeat(MAX_ANSWER_CHARS)), now);
  if (!reserved.ok)
    return new Reply(reserved.reason === 'busy' ? 409 : 429, { code: reserved.reason === 'busy' ? 'ai_busy' : 'quota_exhausted' });
  const reservation: Reservation = reserved.reservation;
  const ctx: ToolContext = { db: c.db, userId, organizationId: body.organization_id, now };
  let answerTokens = 0;
  const answer = () => {
    const reply = freeReply(question.content.slice(0, MAX_QUESTION), files, ctx);
    answerTokens = estimateTokens(reply.text);
    return reply;
  };
  const knobs = ai.streams.take(c.path, email);
  return new StreamReply(async (res) => {
    try {
      if (answerWithoutStream(res, knobs, () => chatResult(answer()))) return;
      if (!wantsEventStream(c.req)) return sendJson(res, 200, chatResult(answer()));
      await writeEventStream(res, freeChatEvents(answer), knobs);
    } finally {
      ai.quota.settle(reservation, answerTokens ? inputTokens + answerTokens : 0);
    }
  });
}
