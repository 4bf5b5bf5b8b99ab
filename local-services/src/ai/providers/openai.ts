// OpenAI-compatible chat completions: POST {base}/chat/completions with a bearer key, streamed as
// "data:" chunks ending in [DONE]; tool calls arrive as indexed fragments of JSON arguments.
import { asRecord, count, parseJson, type AdapterEvent, type ProtocolAdapter } from './adapter.js';
import { openaiParts } from './attachment-parts.js';
import { OwnKeyFailure, failureOfStreamError } from './failures.js';
import type { SseEvent } from './sse.js';
import type { ToolCall, Turn } from './types.js';

function wireMessages(system: string | undefined, turns: Turn[]): unknown[] {
  const out: unknown[] = system ? [{ role: 'system', content: system }] : [];
  for (const turn of turns) {
    if (turn.role === 'user') out.push({ role: 'user', content: turn.attachments?.length ? openaiParts(turn.text, turn.attachments) : turn.text });
    else if (turn.role === 'assistant') {
      const calls = turn.toolCalls.map((call) => ({ id: call.id, type: 'function', function: { name: call.name, arguments: JSON.stringify(call.input ?? {}) } }));
      out.push({ role: 'assistant', content: turn.text || null, ...(calls.length ? { tool_calls: calls } : {}) });
    } else {
      for (const result of turn.results) out.push({ role: 'tool', tool_call_id: result.callId, content: JSON.stringify(result.output) });
    }
  }
  return out;
}

export const openaiAdapter: ProtocolAdapter = {
  post(request, turns, tools, toolsAllowed) {
    const body: Record<string, unknown> = {
      model: request.model,
      messages: wireMessages(request.system, turns),
      stream: true,
      stream_options: { include_usage: true },
    };
    if (tools.length > 0) {
      body.tools = tools.map((tool) => ({ type: 'function', function: tool }));
      body.tool_choice = toolsAllowed ? 'auto' : 'none';
    }
    return { path: '/chat/completions', headers: { authorization: `Bearer ${request.apiKey}` }, body };
  },

  async *read(events: AsyncIterable<SseEvent>): AsyncGenerator<AdapterEvent> {
    let text = '';
    const calls: { id: string; name: string; args: string }[] = [];
    const usage = { input_tokens: 0, output_tokens: 0 };
    let finished = false;
    for await (const event of events) {
      if (event.data.trim() === '[DONE]') {
        finished = true;
        break;
      }
      const chunk = asRecord(parseJson(event.data));
      if (chunk.error) throw failureOfStreamError(asRecord(chunk.error).code ?? asRecord(chunk.error).type);
      if (chunk.usage) {
        usage.input_tokens = count(chunk.usage.prompt_tokens);
        usage.output_tokens = count(chunk.usage.completion_tokens);
      }
      const choice = asRecord(Array.isArray(chunk.choices) ? chunk.choices[0] : undefined);
      const delta = asRecord(choice.delta);
      if (typeof delta.content === 'string' && delta.content !== '') {
        text += delta.content;
        yield { type: 'text', delta: delta.content };
      }
      for (const fragment of Array.isArray(delta.tool_calls) ? delta.tool_calls : []) {
        const part = asRecord(fragment);
        const index = typeof part.index === 'number' ? part.index : calls.length;
        calls[index] ??= { id: '', name: '', args: '' };
        const call = calls[index];
        if (typeof part.id === 'string') call.id = part.id;
        const fn = asRecord(part.function);
        if (typeof fn.name === 'string') call.name += fn.name;
        if (typeof fn.arguments === 'string') call.args += fn.arguments;
      }
      if (choice.finish_reason) finished = true;
    }
    if (!finished) throw new OwnKeyFailure(null, 502, 'provider stream ended early');
    const toolCalls: ToolCall[] = calls
      .filter((call) => call && call.name)
      .map((call, i) => ({ id: call.id || `call_${i}`, name: call.name, input: call.args.trim() === '' ? {} : parseJson(call.args) }));
    yield { type: 'end', result: { text, toolCalls, usage } };
  },
};
