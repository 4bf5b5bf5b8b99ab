// The own-key mode: the user's provider answers, calling the shop's tools through the shared tool layer for
// at most four rounds. Reads run at once; writes and prints become proposals for the channel's consent step.
import { z } from 'zod';
import { asToolError } from '../tools/errors.js';
import type { AiTool, ToolContext } from '../tools/tool.js';
import type { ProtocolAdapter } from './adapter.js';
import { resolveTarget, systemResolve, type FakeProviderAllowance, type Resolve } from './address.js';
import { anthropicAdapter } from './anthropic.js';
import { OwnKeyFailure } from './failures.js';
import { geminiAdapter } from './gemini.js';
import { postToProvider } from './https-post.js';
import { openaiAdapter } from './openai.js';
import { readSse } from './sse.js';
import type { OwnKeyEvent, OwnKeyRequest, Protocol, ToolCall, ToolResult, ToolSpec, Turn } from './types.js';

export const MAX_TOOL_ROUNDS = 4;
export const DEFAULT_IDLE_TIMEOUT_MS = 60_000;
// What a tool may hand back to the model; more is cut, the model is told so.
export const MAX_TOOL_OUTPUT_CHARS = 50_000;
// Model ids as providers write them ("gpt-4.1-mini", "claude-sonnet-4-5", "models/gemini-2.5-flash",
// "openai/gpt-4.1", "llama3:8b"); nothing that could leave the path segment.
const MODEL_ID = /^(?!.*\.\.)[A-Za-z0-9][A-Za-z0-9._:@+/-]{0,199}$/;

const API_KEY = /^[\x21-\x7e]{1,512}$/;

export const PENDING_CONSENT_TEXT = 'Tindakan ini belum dijalankan: menunggu konfirmasi pengguna di aplikasi Lumaro.';
export const UNKNOWN_TOOL_TEXT = 'Alat ini tidak tersedia.';
export const TOOL_FAILED_TEXT = 'Alat gagal dijalankan.';

export interface OwnKeySettings {
  // The stand-in's own fake providers, allowed although they listen on loopback (test and demo modes).
  fakeProviders: FakeProviderAllowance | null;
  idleTimeoutMs: number;
  resolve: Resolve;
}

export function ownKeySettings(fakeProviders: FakeProviderAllowance | null = null): OwnKeySettings {
  return { fakeProviders, idleTimeoutMs: DEFAULT_IDLE_TIMEOUT_MS, resolve: systemResolve };
}

export interface OwnKeyChat {
  request: OwnKeyRequest;
  tools: readonly AiTool<any, any>[];
  context: ToolContext;
  settings: OwnKeySettings;
  // The caller's end (the client left): the provider request ends with it.
  signal?: AbortSignal;
}

const ADAPTERS: Record<Protocol, ProtocolAdapter> = { openai: openaiAdapter, anthropic: anthropicAdapter, gemini: geminiAdapter };

export function toolSpec(tool: AiTool<any, any>): ToolSpec {
  const schema = z.toJSONSchema(tool.input, { io: 'input', unrepresentable: 'any' }) as Record<string, unknown>;
  delete schema.$schema;
  return { name: tool.name, description: tool.description, parameters: schema };
}

function limited(output: unknown): unknown {
  const text = JSON.stringify(output ?? null);
  if (text.length <= MAX_TOOL_OUTPUT_CHARS) return output ?? null;
  return { truncated: true, partial: text.slice(0, MAX_TOOL_OUTPUT_CHARS) };
}

async function* callTool(call: ToolCall, tools: readonly AiTool<any, any>[], context: ToolContext, results: ToolResult[]): AsyncGenerator<OwnKeyEvent> {
  const tool = tools.find((candidate) => candidate.name === call.name);
  const answer = (output: unknown, isError: boolean) => results.push({ callId: call.id, name: call.name, output, isError });
  yield { type: 'tool', phase: 'start', callId: call.id, name: call.name, kind: tool?.kind ?? null };
  if (!tool) {
    answer({ error: UNKNOWN_TOOL_TEXT }, true);
    yield { type: 'tool', phase: 'failed', callId: call.id, name: call.name, kind: null };
    return;
  }
  const parsed = tool.input.safeParse(call.input);
  if (!parsed.success) {
    answer({ error: `Masukan alat tidak valid: ${parsed.error.issues.map((issue) => `${issue.path.join('.') || '(masukan)'} ${issue.message}`).join('; ')}` }, true);
    yield { type: 'tool', phase: 'failed', callId: call.id, name: call.name, kind: tool.kind };
    return;
  }
  if (tool.kind !== 'read') {
    answer({ status: 'pending_confirmation', message: PENDING_CONSENT_TEXT }, false);
    yield { type: 'proposal', callId: call.id, name: tool.name, kind: tool.kind, input: parsed.data };
    yield { type: 'tool', phase: 'done', callId: call.id, name: call.name, kind: tool.kind };
    return;
  }
  try {
    answer(limited(await tool.run(context, parsed.data)), false);
    yield { type: 'tool', phase: 'done', callId: call.id, name: call.name, kind: tool.kind };
  } catch (error) {
    // A refusal is written for the model (a product not found); any other fault may name tables or paths.
    const refusal = asToolError(error);
    if (refusal) {
      answer({ error: refusal.message }, true);
      yield { type: 'tool', phase: 'failed', callId: call.id, name: call.name, kind: tool.kind };
      return;
    }
    console.error(`[ai] tool ${tool.name} failed:`, error instanceof Error ? error.message : error);
    answer({ error: TOOL_FAILED_TEXT }, true);
    yield { type: 'tool', phase: 'failed', callId: call.id, name: call.name, kind: tool.kind };
  }
}

export async function* runOwnKeyChat(chat: OwnKeyChat): AsyncGenerator<OwnKeyEvent> {
  const { request, tools, context, settings, signal } = chat;
  const adapter = ADAPTERS[request.protocol];
  if (!adapter) throw new OwnKeyFailure(null, 400, 'unknown protocol');
  if (!MODEL_ID.test(request.model)) throw new OwnKeyFailure('unsupported_model');
  // Keys are printable ASCII without spaces; anything else could not travel in a header anyway.
  if (!API_KEY.test(request.apiKey)) throw new OwnKeyFailure('invalid_api_key');
  const target = await resolveTarget(request.baseUrl, settings);
  const specs = tools.map(toolSpec);
  const last = request.messages.length - 1;
  const turns: Turn[] = request.messages.map((message, index) =>
    message.role === 'user'
      ? { role: 'user', text: message.content, ...(index === last && request.attachments?.length ? { attachments: request.attachments } : {}) }
      : { role: 'assistant', text: message.content, toolCalls: [] },
  );
  const usage = { input_tokens: 0, output_tokens: 0 };

  for (let round = 0; ; round++) {
    const toolsAllowed = round < MAX_TOOL_ROUNDS;
    const body = await postToProvider(target, adapter.post(request, turns, specs, toolsAllowed), { idleTimeoutMs: settings.idleTimeoutMs, signal });
    let result = null;
    for await (const event of adapter.read(readSse(body))) {
      if (event.type === 'text') yield event;
      else result = event.result;
    }
    if (!result) throw new OwnKeyFailure(null, 502, 'provider stream ended early');
    usage.input_tokens += result.usage.input_tokens;
    usage.output_tokens += result.usage.output_tokens;
    // After the last round a model that still asks for tools has had its say.
    if (!toolsAllowed || result.toolCalls.length === 0 || specs.length === 0) {
      yield { type: 'done', usage, toolRounds: round };
      return;
    }
    turns.push({ role: 'assistant', text: result.text, toolCalls: result.toolCalls });
    const results: ToolResult[] = [];
    for (const call of result.toolCalls) yield* callTool(call, tools, context, results);
    turns.push({ role: 'tool', results });
  }
}
