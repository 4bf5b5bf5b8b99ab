// What the own-key mode takes and gives: one request in the protocol-neutral form, and the events an SSE
// writer sends on (text deltas, tool progress, proposals waiting for consent, the end with the usage).
import type { ToolKind } from '../tools/tool.js';

export const PROTOCOLS = ['openai', 'anthropic', 'gemini'] as const;
export type Protocol = (typeof PROTOCOLS)[number];

export interface ChatMessage {
  role: 'user' | 'assistant';
  content: string;
}

// A file handed to the model with the question: text as it is, pictures and PDF as Base64.
export interface RequestAttachment {
  name: string;
  mime_type: 'text/plain' | 'image/jpeg' | 'image/png' | 'image/webp' | 'application/pdf';
  data: string;
}

export interface OwnKeyRequest {
  protocol: Protocol;
  baseUrl: string;
  // Used for this request only: never stored, logged or put into an answer or an error.
  apiKey: string;
  model: string;
  system?: string;
  messages: ChatMessage[];
  // Files of the last question, for this request only.
  attachments?: RequestAttachment[];
}

export interface TokenUsage {
  input_tokens: number;
  output_tokens: number;
}

export type OwnKeyEvent =
  | { type: 'text'; delta: string }
  | { type: 'tool'; phase: 'start' | 'done' | 'failed'; callId: string; name: string; kind: ToolKind | null }
  // A write or print the model asked for: not run here, the channel's own consent step decides.
  | { type: 'proposal'; callId: string; name: string; kind: ToolKind; input: unknown }
  | { type: 'done'; usage: TokenUsage; toolRounds: number };

// The conversation as the tool loop keeps it; each protocol adapter writes it in its own wire form.
export interface ToolCall {
  id: string;
  name: string;
  input: unknown;
  // Protocol data that must travel back with the call (Gemini's thought signature).
  echo?: Record<string, unknown>;
}

export interface ToolResult {
  callId: string;
  name: string;
  output: unknown;
  isError: boolean;
}

export type Turn =
  | { role: 'user'; text: string; attachments?: RequestAttachment[] }
  | { role: 'assistant'; text: string; toolCalls: ToolCall[] }
  | { role: 'tool'; results: ToolResult[] };

// A tool as the model is told about it.
export interface ToolSpec {
  name: string;
  description: string;
  parameters: Record<string, unknown>;
}
