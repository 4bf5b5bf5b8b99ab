// The store chat's own-key mode (POST /ai-chat, mode "byok"): the body checked, the provider asked through its
// adapter with the shop's tools, and its answer streamed in the store-chat events (status, delta, error, done).
// Failures before the first event are answered as a status with the code; later ones as an error event.
import { z } from 'zod';
import type { ApiContext } from '../../api/context.js';
import { Reply, StreamReply } from '../../http/router.js';
import { sendJson } from '../../http/serve.js';
import type { AiDeps, OwnKeyChat } from '../routes/deps.js';
import { answerWithoutStream, wantsEventStream, writeEventStream, type StreamEvent } from '../stream/sse-writer.js';
import { readAttachments } from '../attachments/attachments.js';
import { aiTools, type AiTool } from '../tools/index.js';
import { OwnKeyFailure } from './failures.js';
import { runOwnKeyChat, type OwnKeySettings } from './own-key-chat.js';
import { PROTOCOLS, type OwnKeyEvent } from './types.js';

// The store chat fails a stream whose text passes this many characters.
export const MAX_ANSWER_CHARS = 12_100;
const MAX_MESSAGES = 40;
export const KEY_MASK = '[kunci API disembunyikan]';

const ownKeyBody = z.object({
  organization_id: z.string().min(1),
  mode: z.literal('byok'),
  provider: z.enum(PROTOCOLS),
  base_url: z.string().min(1).max(2048),
  api_key: z.string().min(1).max(512),
  model: z.string().min(1).max(200),
  messages: z
    .array(z.object({ role: z.enum(['user', 'assistant']), content: z.string().max(MAX_ANSWER_CHARS) }))
    .min(1)
    .max(MAX_MESSAGES),
  attachments: z.array(z.unknown()).optional(),
});

function systemPrompt(now: Date): string {
  const today = new Intl.DateTimeFormat('id-ID', { dateStyle: 'full', timeZone: 'Asia/Jakarta' }).format(now);
  return [
    'Anda adalah asisten toko di aplikasi kasir Lumaro. Jawab dalam bahasa Indonesia, singkat dan jelas.',
    `Hari ini ${today} (waktu Jakarta).`,
    'Pakai alat yang tersedia untuk angka toko; jangan menebak angka.',
    'Perubahan data dan cetak laporan hanya diusulkan: pengguna yang mengonfirmasinya di aplikasi.',
  ].join('\n');
}

// The key, should the model echo it, never reaches the answer: whole occurrences are masked, and the last
// characters wait until it is clear they do not start one.
export class KeyMasker {
  private held = '';
  constructor(private readonly key: string) {}
  push(text: string): string {
    this.held = (this.held + text).split(this.key).join(KEY_MASK);
    const keep = Math.min(this.held.length, this.key.length - 1);
    const out = this.held.slice(0, this.held.length - keep);
    this.held = this.held.slice(this.held.length - keep);
    return out;
  }
  flush(): string {
    const out = this.held.split(this.key).join(KEY_MASK);
    this.held = '';
    return out;
  }
}

const failureEvent = (failure: OwnKeyFailure): StreamEvent => ({ data: { type: 'error', status: failure.status, ...(failure.code ? { code: failure.code } : {}) } });

export function createOwnKeyChat(settings: OwnKeySettings, tools: readonly AiTool<any, any>[] = aiTools): OwnKeyChat {
  return async (c: ApiContext, ai: AiDeps, raw: unknown, caller: { id: string; email: string }) => {
    const parsed = ownKeyBody.safeParse(raw);
    if (!parsed.success) return new Reply(400, { code: 'invalid_request' });
    const body = parsed.data;
    const question = body.messages.at(-1)!;
    if (question.role !== 'user' || question.content.trim() === '') return new Reply(400, { code: 'invalid_request' });
    const attachments = readAttachments(body);
    if (attachments === 'invalid') return new Reply(400, { code: 'invalid_attachment' });
    const now = c.deps.clock.now();
    const abort = new AbortController();
    const events = runOwnKeyChat({
      request: {
        protocol: body.provider,
        baseUrl: body.base_url.trim(),
        apiKey: body.api_key.trim(),
        model: body.model.trim(),
        system: systemPrompt(now),
        messages: body.messages,
        attachments,
      },
      tools,
      context: { db: c.db, userId: caller.id, organizationId: body.organization_id, now },
      settings,
      signal: abort.signal,
    });

    // The first event comes once the provider has accepted the request: its refusals are still a status.
    let first: IteratorResult<OwnKeyEvent>;
    try {
      first = await events.next();
    } catch (error) {
      if (error instanceof OwnKeyFailure) return new Reply(error.status, error.code ? { code: error.code } : { code: 'provider_error' });
      throw error;
    }
    const masker = new KeyMasker(body.api_key.trim());
    let answer = '';
    const result = () => ({ message: answer.slice(0, MAX_ANSWER_CHARS) });

    async function* storeChatEvents(): AsyncGenerator<StreamEvent> {
      yield { data: { type: 'status', phase: 'waiting_provider' } };
      let next = first;
      try {
        for (;;) {
          if (next.done) break;
          const event = next.value;
          if (event.type === 'text') {
            const text = masker.push(event.delta);
            answer += text;
            if (text) yield { data: { type: 'delta', text } };
          } else if (event.type === 'tool' && event.phase === 'start') yield { data: { type: 'status', phase: 'reading_store' } };
          else if (event.type === 'tool') yield { data: { type: 'status', phase: 'receiving_answer' } };
          next = await events.next();
        }
        const rest = masker.flush();
        if (rest) {
          answer += rest;
          yield { data: { type: 'delta', text: rest } };
        }
        yield { data: { type: 'status', phase: 'preparing_result' } };
        yield { data: { type: 'done', result: result() } };
      } catch (error) {
        if (!(error instanceof OwnKeyFailure)) throw error;
        yield failureEvent(error);
      }
    }

    const knobs = ai.streams.take(c.path, caller.email);
    return new StreamReply(async (res) => {
      res.on('close', () => abort.abort());
      if (answerWithoutStream(res, knobs, () => ({ message: '' }))) return abort.abort();
      if (!wantsEventStream(c.req)) {
        // A caller without a stream gets the whole answer at once.
        for await (const event of storeChatEvents()) {
          const data = event.data as { type: string; status?: number; code?: string };
          if (data.type === 'error') return sendJson(res, data.status ?? 502, { code: data.code ?? 'provider_error' });
        }
        return sendJson(res, 200, result());
      }
      await writeEventStream(res, storeChatEvents(), knobs);
    });
  };
}
