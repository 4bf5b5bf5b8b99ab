// What the fake providers will answer next, set from the test-control surface, and what each received.
import { PROTOCOLS, type Protocol } from '../types.js';

export interface ScriptedToolCall {
  name: string;
  input: unknown;
}

// One answer of a fake provider. Without a status it is a streamed turn: the text in word chunks, then the
// tool calls. The knobs shape the stream: a late start, slow chunks, a stream held open or cut.
export interface ScriptedTurn {
  text?: string;
  tool_calls?: ScriptedToolCall[];
  // An error status answered instead (401, 404, 429, 500 …); with 3xx, `location` is where it points.
  status?: number;
  location?: string;
  delay_ms?: number;
  chunk_delay_ms?: number;
  // After this many stream chunks: hold the stream open for ever, or close the connection.
  hang_after_chunks?: number;
  close_after_chunks?: number;
  // An error reported inside the stream after some chunks, as providers do when overloaded mid-answer.
  stream_error?: { after_chunks: number; status: number };
}

export interface ReceivedRequest {
  protocol: Protocol;
  at: string;
  method: string;
  path: string;
  query: Record<string, string>;
  // As received: a provider sees the key, so this record is the fake provider's and the tests'.
  headers: Record<string, string>;
  body: unknown;
}

const MAX_DELAY_MS = 600_000;
const MAX_RECEIVED = 1_000;

function isProtocol(value: unknown): value is Protocol {
  return typeof value === 'string' && (PROTOCOLS as readonly string[]).includes(value);
}

function delay(value: unknown, name: string): number | undefined {
  if (value === undefined) return undefined;
  if (typeof value !== 'number' || !Number.isInteger(value) || value < 0 || value > MAX_DELAY_MS) throw new Error(`${name} must be an integer from 0 to ${MAX_DELAY_MS}`);
  return value;
}

export function validateTurn(input: unknown): ScriptedTurn {
  if (typeof input !== 'object' || input === null) throw new Error('a turn must be an object');
  const raw = input as Record<string, unknown>;
  const turn: ScriptedTurn = {};
  if (raw.text !== undefined) {
    if (typeof raw.text !== 'string') throw new Error('text must be a string');
    turn.text = raw.text;
  }
  if (raw.tool_calls !== undefined) {
    if (!Array.isArray(raw.tool_calls)) throw new Error('tool_calls must be a list');
    turn.tool_calls = raw.tool_calls.map((call) => {
      const { name, input: args } = (call ?? {}) as Record<string, unknown>;
      if (typeof name !== 'string' || name === '') throw new Error('each tool call needs a name');
      return { name, input: args ?? {} };
    });
  }
  if (raw.status !== undefined) {
    if (typeof raw.status !== 'number' || !Number.isInteger(raw.status) || raw.status < 300 || raw.status > 599) throw new Error('status must be 300 to 599');
    turn.status = raw.status;
  }
  if (raw.location !== undefined) {
    if (typeof raw.location !== 'string') throw new Error('location must be a string');
    turn.location = raw.location;
  }
  turn.delay_ms = delay(raw.delay_ms, 'delay_ms');
  turn.chunk_delay_ms = delay(raw.chunk_delay_ms, 'chunk_delay_ms');
  for (const knob of ['hang_after_chunks', 'close_after_chunks'] as const) {
    const value = raw[knob];
    if (value === undefined) continue;
    if (typeof value !== 'number' || !Number.isInteger(value) || value < 0) throw new Error(`${knob} must be a whole number`);
    turn[knob] = value;
  }
  if (raw.stream_error !== undefined) {
    const { after_chunks: after, status } = (raw.stream_error ?? {}) as Record<string, unknown>;
    if (typeof after !== 'number' || !Number.isInteger(after) || after < 0) throw new Error('stream_error.after_chunks must be a whole number');
    if (typeof status !== 'number' || !Number.isInteger(status) || status < 400 || status > 599) throw new Error('stream_error.status must be 400 to 599');
    turn.stream_error = { after_chunks: after, status };
  }
  return turn;
}

export class FakeProviderScript {
  private queues = new Map<Protocol, ScriptedTurn[]>();
  private received: ReceivedRequest[] = [];

  add(protocol: unknown, turns: unknown): number {
    if (!isProtocol(protocol)) throw new Error(`protocol must be one of ${PROTOCOLS.join(', ')}`);
    if (!Array.isArray(turns) || turns.length === 0) throw new Error('turns must be a non-empty list');
    const queue = this.queues.get(protocol) ?? [];
    queue.push(...turns.map(validateTurn));
    this.queues.set(protocol, queue);
    return queue.length;
  }

  // The next scripted turn, or null: the fake then answers its default turn.
  take(protocol: Protocol): ScriptedTurn | null {
    return this.queues.get(protocol)?.shift() ?? null;
  }

  record(entry: ReceivedRequest): void {
    this.received.push(entry);
    if (this.received.length > MAX_RECEIVED) this.received.shift();
  }

  list(protocol?: string): ReceivedRequest[] {
    return this.received.filter((entry) => !protocol || entry.protocol === protocol);
  }

  clear(): void {
    this.queues.clear();
    this.received = [];
  }
}
