// Anthropic Messages: POST {base}/messages with x-api-key and the API version, streamed as typed events
// (message_start, content blocks of text or tool_use with partial JSON, message_delta, message_stop).
import { asRecord, count, parseJson, type AdapterEvent, type ProtocolAdapter } from './adapter.js';
import { anthropicParts } from './attachment-parts.js';
import { OwnKeyFailure, failureOfStreamError } from './failures.js';
import type { SseEvent } from './sse.js';
import type { ToolCall, Turn } from './types.js';

export const ANTHROPIC_VERSION = '2023-06-01';
export const ANTHROPIC_MAX_TOKENS = 4096;

function wireMessages(turns: Turn[]): unknown[] {
  return turns.map((turn) => {
    if (turn.role === 'user') return { role: 'user', content: turn.attachments?.length ? anthropicParts(turn.text, turn.attachments) : turn.text };
    if (turn.role === 'assistant') {
      const blocks: unknown[] = turn.text ? [{ type: 'text', text: turn.text }] : [];
      for (const call of turn.toolCalls) blocks.push({ type: 'tool_use', id: call.id, name: call.name, input: call.input ?? {} });
      return { role: 'assistant', content: blocks };
    }
    return {
      role: 'user',
      content: turn.results.map((result) => ({
        type: 'tool_result',
        tool_use_id: result.callId,
        content: JSON.stringify(result.output),
        ...(result.isError ? { is_error: true } : {}),
      })),
    };
  });
}

export const anthropicAdapter: ProtocolAdapter = {
  post(request, turns, tools, toolsAllowed) {
    const body: Record<string, unknown> = {
      model: request.model,
      max_tokens: ANTHROPIC_MAX_TOKENS,
      stream: true,
      messages: wireMessages(turns),
    };
    if (request.system) body.system = request.system;
    if (tools.length > 0) {
      body.tools = tools.map((tool) => ({ name: tool.name, description: tool.description, input_schema: tool.parameters }));
      body.tool_choice = { type: toolsAllowed ? 'auto' : 'none' };
    }
    return { path: '/messages', headers: { 'x-api-key': request.apiKey, 'anthropic-version': ANTHROPIC_VERSION }, body };
  },

  async *read(events: AsyncIterable<SseEvent>): AsyncGenerator<AdapterEvent> {
    let text = '';
    const blocks = new Map<number, { id: string; name: string; json: string }>();
    const usage = { input_tokens: 0, output_tokens: 0 };
    let stopped = false;
    for await (const event of events) {
      const data = asRecord(parseJson(event.data));
      const type = data.type ?? event.event;
      if (type === 'error') throw failureOfStreamError(asRecord(data.error).type);
      if (type === 'message_start') {
        const start = asRecord(asRecord(data.message).usage);
        usage.input_tokens = count(start.input_tokens) + count(start.cache_creation_input_tokens) + count(start.cache_read_input_tokens);
        usage.output_tokens = count(start.output_tokens);
      } else if (type === 'content_block_start') {
        const block = asRecord(data.content_block);
        if (block.type === 'tool_use') blocks.set(count(data.index), { id: String(block.id ?? ''), name: String(block.name ?? ''), json: '' });
      } else if (type === 'content_block_delta') {
        const delta = asRecord(data.delta);
        if (delta.type === 'text_delta' && typeof delta.text === 'string' && delta.text !== '') {
          text += delta.text;
          yield { type: 'text', delta: delta.text };
        } else if (delta.type === 'input_json_delta' && typeof delta.partial_json === 'string') {
          const block = blocks.get(count(data.index));
          if (block) block.json += delta.partial_json;
        }
      } else if (type === 'message_delta') {
        usage.output_tokens = count(asRecord(data.usage).output_tokens) || usage.output_tokens;
      } else if (type === 'message_stop') {
        stopped = true;
        break;
      }
    }
    if (!stopped) throw new OwnKeyFailure(null, 502, 'provider stream ended early');
    const toolCalls: ToolCall[] = [...blocks.entries()]
      .sort(([a], [b]) => a - b)
      .filter(([, block]) => block.name)
      .map(([index, block]) => ({ id: block.id || `toolu_${index}`, name: block.name, input: block.json.trim() === '' ? {} : parseJson(block.json) }));
    yield { type: 'end', result: { text, toolCalls, usage } };
  },
};
