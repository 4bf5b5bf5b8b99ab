// The three wire formats as the fake providers write them: a scripted turn as the frames of a stream,
// and each protocol's error body.
import type { Protocol } from '../types.js';
import type { ScriptedToolCall } from './script.js';

export interface FakeTurn {
  text: string;
  toolCalls: ScriptedToolCall[];
  model: string;
  inputTokens: number;
}

const frame = (data: unknown, event?: string) => `${event ? `event: ${event}\n` : ''}data: ${typeof data === 'string' ? data : JSON.stringify(data)}\n\n`;

// Word chunks with their spaces, as providers stream them.
export function words(text: string): string[] {
  return text.match(/\s*\S+\s*/g) ?? (text ? [text] : []);
}

const outputTokens = (turn: FakeTurn) => words(turn.text).length + turn.toolCalls.length * 10;

function openaiFrames(turn: FakeTurn): string[] {
  const base = { id: 'chatcmpl-fake', object: 'chat.completion.chunk', created: 0, model: turn.model };
  const chunk = (delta: unknown, finish: string | null = null) => frame({ ...base, choices: [{ index: 0, delta, finish_reason: finish }] });
  const frames = [chunk({ role: 'assistant', content: '' })];
  for (const piece of words(turn.text)) frames.push(chunk({ content: piece }));
  turn.toolCalls.forEach((call, index) => {
    const args = JSON.stringify(call.input);
    const half = Math.ceil(args.length / 2);
    frames.push(chunk({ tool_calls: [{ index, id: `call_${index + 1}`, type: 'function', function: { name: call.name, arguments: args.slice(0, half) } }] }));
    frames.push(chunk({ tool_calls: [{ index, function: { arguments: args.slice(half) } }] }));
  });
  frames.push(chunk({}, turn.toolCalls.length ? 'tool_calls' : 'stop'));
  const output = outputTokens(turn);
  frames.push(frame({ ...base, choices: [], usage: { prompt_tokens: turn.inputTokens, completion_tokens: output, total_tokens: turn.inputTokens + output } }));
  frames.push(frame('[DONE]'));
  return frames;
}

function anthropicFrames(turn: FakeTurn): string[] {
  const frames = [
    frame(
      { type: 'message_start', message: { id: 'msg_fake', type: 'message', role: 'assistant', model: turn.model, content: [], usage: { input_tokens: turn.inputTokens, output_tokens: 1 } } },
      'message_start',
    ),
    frame({ type: 'ping' }, 'ping'),
  ];
  let index = 0;
  if (turn.text) {
    frames.push(frame({ type: 'content_block_start', index, content_block: { type: 'text', text: '' } }, 'content_block_start'));
    for (const piece of words(turn.text)) frames.push(frame({ type: 'content_block_delta', index, delta: { type: 'text_delta', text: piece } }, 'content_block_delta'));
    frames.push(frame({ type: 'content_block_stop', index }, 'content_block_stop'));
    index++;
  }
  for (const call of turn.toolCalls) {
    const args = JSON.stringify(call.input);
    const half = Math.ceil(args.length / 2);
    frames.push(frame({ type: 'content_block_start', index, content_block: { type: 'tool_use', id: `toolu_${index}`, name: call.name, input: {} } }, 'content_block_start'));
    for (const part of [args.slice(0, half), args.slice(half)]) {
      frames.push(frame({ type: 'content_block_delta', index, delta: { type: 'input_json_delta', partial_json: part } }, 'content_block_delta'));
    }
    frames.push(frame({ type: 'content_block_stop', index }, 'content_block_stop'));
    index++;
  }
  const stop = turn.toolCalls.length ? 'tool_use' : 'end_turn';
  frames.push(frame({ type: 'message_delta', delta: { stop_reason: stop, stop_sequence: null }, usage: { output_tokens: outputTokens(turn) } }, 'message_delta'));
  frames.push(frame({ type: 'message_stop' }, 'message_stop'));
  return frames;
}

function geminiFrames(turn: FakeTurn): string[] {
  const usage = (final: boolean) => ({
    promptTokenCount: turn.inputTokens,
    candidatesTokenCount: final ? outputTokens(turn) : 0,
    totalTokenCount: turn.inputTokens + (final ? outputTokens(turn) : 0),
  });
  const chunk = (parts: unknown[], final = false) =>
    frame({ candidates: [{ content: { role: 'model', parts }, index: 0, ...(final ? { finishReason: 'STOP' } : {}) }], usageMetadata: usage(final), modelVersion: turn.model });
  const frames = words(turn.text).map((piece) => chunk([{ text: piece }]));
  const calls = turn.toolCalls.map((call) => ({ functionCall: { name: call.name, args: call.input } }));
  frames.push(chunk(calls, true));
  return frames;
}

export function turnFrames(protocol: Protocol, turn: FakeTurn): string[] {
  if (protocol === 'openai') return openaiFrames(turn);
  if (protocol === 'anthropic') return anthropicFrames(turn);
  return geminiFrames(turn);
}

const ANTHROPIC_ERROR_TYPES: Record<number, string> = { 400: 'invalid_request_error', 401: 'authentication_error', 403: 'permission_error', 404: 'not_found_error', 429: 'rate_limit_error', 529: 'overloaded_error' };
const GEMINI_STATUS: Record<number, string> = { 400: 'INVALID_ARGUMENT', 401: 'UNAUTHENTICATED', 403: 'PERMISSION_DENIED', 404: 'NOT_FOUND', 429: 'RESOURCE_EXHAUSTED', 500: 'INTERNAL', 503: 'UNAVAILABLE' };

export function errorBody(protocol: Protocol, status: number): unknown {
  const message = `fake provider answered ${status}`;
  if (protocol === 'openai') return { error: { message, type: status === 429 ? 'rate_limit_exceeded' : 'invalid_request_error', code: null } };
  if (protocol === 'anthropic') return { type: 'error', error: { type: ANTHROPIC_ERROR_TYPES[status] ?? 'api_error', message } };
  return { error: { code: status, message, status: GEMINI_STATUS[status] ?? 'UNKNOWN' } };
}

// The error frame a provider sends inside a stream.
export function streamErrorFrame(protocol: Protocol, status: number): string {
  if (protocol === 'anthropic') return frame(errorBody(protocol, status), 'error');
  return frame(errorBody(protocol, status));
}
