// Google Gemini: POST {base}/models/{model}:streamGenerateContent?alt=sse with x-goog-api-key; each event is
// a whole GenerateContentResponse whose parts hold text or a complete functionCall.
import { asRecord, count, type AdapterEvent, type ProtocolAdapter, parseJson } from './adapter.js';
import { geminiParts } from './attachment-parts.js';
import { OwnKeyFailure, failureOfStreamError } from './failures.js';
import type { SseEvent } from './sse.js';
import type { ToolCall, Turn } from './types.js';

// The OpenAPI subset that Gemini's function parameters accept; JSON Schema words beyond it are refused.
const SCHEMA_WORDS = new Set(['type', 'format', 'description', 'nullable', 'enum', 'properties', 'required', 'items', 'minItems', 'maxItems', 'minimum', 'maximum', 'minLength', 'maxLength', 'pattern', 'anyOf']);

export function geminiSchema(schema: unknown): unknown {
  if (Array.isArray(schema)) return schema.map(geminiSchema);
  if (typeof schema !== 'object' || schema === null) return schema;
  const out: Record<string, unknown> = {};
  for (const [word, value] of Object.entries(schema)) {
    if (!SCHEMA_WORDS.has(word)) continue;
    if (word === 'properties') out.properties = Object.fromEntries(Object.entries(asRecord(value)).map(([name, sub]) => [name, geminiSchema(sub)]));
    else out[word] = word === 'items' || word === 'anyOf' ? geminiSchema(value) : value;
  }
  return out;
}

function wireContents(turns: Turn[]): unknown[] {
  return turns.map((turn) => {
    if (turn.role === 'user') return { role: 'user', parts: turn.attachments?.length ? geminiParts(turn.text, turn.attachments) : [{ text: turn.text }] };
    if (turn.role === 'assistant') {
      const parts: unknown[] = turn.text ? [{ text: turn.text }] : [];
      for (const call of turn.toolCalls) parts.push({ functionCall: { name: call.name, args: call.input ?? {} }, ...call.echo });
      return { role: 'model', parts };
    }
    return {
      role: 'user',
      parts: turn.results.map((result) => ({ functionResponse: { name: result.name, response: result.isError ? { error: result.output } : { result: result.output } } })),
    };
  });
}

// Model ids sometimes come as "models/gemini-…"; the id is one path segment.
const modelSegment = (model: string) => encodeURIComponent(model.replace(/^models\//, ''));

export const geminiAdapter: ProtocolAdapter = {
  post(request, turns, tools, toolsAllowed) {
    const body: Record<string, unknown> = { contents: wireContents(turns) };
    if (request.system) body.systemInstruction = { parts: [{ text: request.system }] };
    if (tools.length > 0) {
      body.tools = [{ functionDeclarations: tools.map((tool) => ({ name: tool.name, description: tool.description, parameters: geminiSchema(tool.parameters) })) }];
      body.toolConfig = { functionCallingConfig: { mode: toolsAllowed ? 'AUTO' : 'NONE' } };
    }
    return { path: `/models/${modelSegment(request.model)}:streamGenerateContent`, query: 'alt=sse', headers: { 'x-goog-api-key': request.apiKey }, body };
  },

  async *read(events: AsyncIterable<SseEvent>): AsyncGenerator<AdapterEvent> {
    let text = '';
    const toolCalls: ToolCall[] = [];
    const usage = { input_tokens: 0, output_tokens: 0 };
    let finished = false;
    for await (const event of events) {
      const chunk = asRecord(parseJson(event.data));
      if (chunk.error) throw failureOfStreamError(count(asRecord(chunk.error).code) || asRecord(chunk.error).status);
      const meta = asRecord(chunk.usageMetadata);
      if (chunk.usageMetadata) {
        usage.input_tokens = count(meta.promptTokenCount);
        usage.output_tokens = count(meta.candidatesTokenCount) + count(meta.thoughtsTokenCount);
      }
      const candidate = asRecord(Array.isArray(chunk.candidates) ? chunk.candidates[0] : undefined);
      for (const raw of Array.isArray(asRecord(candidate.content).parts) ? asRecord(candidate.content).parts : []) {
        const part = asRecord(raw);
        if (part.thought === true) continue;
        if (typeof part.text === 'string' && part.text !== '') {
          text += part.text;
          yield { type: 'text', delta: part.text };
        }
        const call = asRecord(part.functionCall);
        if (typeof call.name === 'string' && call.name !== '') {
          toolCalls.push({
            id: typeof call.id === 'string' ? call.id : `gemini_${toolCalls.length}`,
            name: call.name,
            input: call.args ?? {},
            ...(typeof part.thoughtSignature === 'string' ? { echo: { thoughtSignature: part.thoughtSignature } } : {}),
          });
        }
      }
      if (candidate.finishReason) finished = true;
    }
    if (!finished) throw new OwnKeyFailure(null, 502, 'provider stream ended early');
    yield { type: 'end', result: { text, toolCalls, usage } };
  },
};
