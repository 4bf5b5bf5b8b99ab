// What each protocol adapter does: write the conversation as its wire request, and read its stream back
// as text deltas and one end carrying the tool calls and the usage.
import type { ProviderPost } from './https-post.js';
import type { SseEvent } from './sse.js';
import type { OwnKeyRequest, TokenUsage, ToolCall, ToolSpec, Turn } from './types.js';

export interface TurnResult {
  text: string;
  toolCalls: ToolCall[];
  usage: TokenUsage;
}

export type AdapterEvent = { type: 'text'; delta: string } | { type: 'end'; result: TurnResult };

export interface ProtocolAdapter {
  // toolsAllowed false: the tools are still described (a conversation holding tool calls needs them) but
  // the model is told to answer in text.
  post(request: OwnKeyRequest, turns: Turn[], tools: ToolSpec[], toolsAllowed: boolean): ProviderPost;
  read(events: AsyncIterable<SseEvent>): AsyncGenerator<AdapterEvent>;
}

export function parseJson(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

export const asRecord = (value: unknown): Record<string, any> =>
  typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, any>) : {};

export const count = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
