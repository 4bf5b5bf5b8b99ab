// Writes server-sent events from any source of events (the free assistant, an own-key provider, a script),
// shaped by the stream knobs: framing, cuts at byte offsets, a dropped last blank line, a mid-stream close,
// a held-open end. Events go out as they come; one write (or one piece of a cut) at a time.
import type { IncomingMessage, ServerResponse } from 'node:http';
import { sendJson } from '../../http/serve.js';
import { PLAIN_STREAM, type StreamKnobs } from './knobs.js';

export interface StreamEvent {
  // The "event:" name; none for a plain message.
  event?: string;
  data: unknown;
}

const ENDINGS = { lf: '\n', crlf: '\r\n', cr: '\r' } as const;
const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export function frameEvent(event: StreamEvent, knobs: StreamKnobs, last: boolean): Buffer {
  const eol = ENDINGS[knobs.line_ending];
  const lines: string[] = [];
  if (knobs.extra_lines) lines.push(': lumaro', `id: ${Date.now()}`, 'retry: 3000');
  if (event.event) lines.push(`event: ${event.event}`);
  lines.push(`data:${' '.repeat(knobs.data_spaces)}${JSON.stringify(event.data)}`);
  const text = lines.join(eol) + eol + (last && knobs.drop_final_blank_line ? '' : eol);
  return Buffer.from(text, 'utf8');
}

export interface StreamOutcome {
  // The client went away (or the knobs cut the stream) before the source ended.
  interrupted: boolean;
}

export class EventStreamWriter {
  private written = 0;
  private cuts: number[];
  private closed = false;

  constructor(
    private readonly res: ServerResponse,
    private readonly knobs: StreamKnobs = PLAIN_STREAM,
  ) {
    this.cuts = [...(knobs.split_at ?? [])].sort((a, b) => a - b);
    res.on('close', () => {
      this.closed = true;
    });
  }

  get isClosed(): boolean {
    return this.closed || this.res.destroyed;
  }

  start(status = 200): void {
    this.res.statusCode = status;
    this.res.setHeader('Content-Type', 'text/event-stream; charset=utf-8');
    this.res.setHeader('Cache-Control', 'no-store');
    this.res.setHeader('X-Accel-Buffering', 'no');
    this.res.socket?.setNoDelay(true);
    this.res.flushHeaders();
  }

  // Writes the bytes, cut where the knobs say; false once the stream is over (closed or cut off).
  async write(bytes: Buffer): Promise<boolean> {
    let offset = 0;
    while (offset < bytes.length) {
      if (this.isClosed) return false;
      const absolute = this.written;
      const limit = this.knobs.close_after_bytes;
      const nextCut = this.cuts.find((c) => c > absolute && c < absolute + (bytes.length - offset));
      let end = nextCut !== undefined ? offset + (nextCut - absolute) : bytes.length;
      if (limit !== undefined && absolute + (end - offset) >= limit) end = offset + Math.max(0, limit - absolute);
      if (end > offset) {
        this.res.write(bytes.subarray(offset, end));
        this.written += end - offset;
      }
      offset = end;
      if (limit !== undefined && this.written >= limit) {
        // Let the bytes leave before the connection is cut.
        await sleep(this.knobs.chunk_delay_ms);
        this.res.socket?.destroy();
        this.closed = true;
        return false;
      }
      if (nextCut !== undefined && offset < bytes.length) await sleep(this.knobs.chunk_delay_ms);
    }
    return !this.isClosed;
  }

  end(): void {
    if (this.isClosed) return;
    if (!this.knobs.hold_open) this.res.end();
  }
}

// Streams every event of the source as it comes. Only the knobs that change the last event make an event wait
// for the next one (the last is known only when the source ends).
export async function writeEventStream(
  res: ServerResponse,
  source: AsyncIterable<StreamEvent>,
  knobs: StreamKnobs = PLAIN_STREAM,
): Promise<StreamOutcome> {
  const writer = new EventStreamWriter(res, knobs);
  writer.start();
  const lookahead = knobs.drop_final_blank_line || knobs.omit_last_event;
  const iterator = source[Symbol.asyncIterator]();
  const send = async (event: StreamEvent, last: boolean) => {
    if (knobs.event_delay_ms) await sleep(knobs.event_delay_ms);
    return writer.write(frameEvent(event, knobs, last));
  };
  let pending: StreamEvent | null = null;
  try {
    for (;;) {
      const next = await iterator.next();
      if (writer.isClosed) return { interrupted: true };
      if (next.done) break;
      if (!lookahead) {
        if (!(await send(next.value, false))) return { interrupted: true };
        continue;
      }
      if (pending && !(await send(pending, false))) return { interrupted: true };
      pending = next.value;
    }
    if (pending && !knobs.omit_last_event && !(await send(pending, true))) return { interrupted: true };
    writer.end();
    return { interrupted: false };
  } finally {
    if (writer.isClosed) await iterator.return?.();
  }
}

// The knobs that answer without a stream: an error status with its code, or a JSON body. True when answered.
export function answerWithoutStream(res: ServerResponse, knobs: StreamKnobs, naturalJson: () => unknown): boolean {
  if (knobs.error_status) {
    sendJson(res, knobs.error_status.status, { code: knobs.error_status.code });
    return true;
  }
  if (knobs.json_status) {
    sendJson(res, 200, knobs.json_status === true ? naturalJson() : knobs.json_status);
    return true;
  }
  return false;
}

export function wantsEventStream(req: IncomingMessage): boolean {
  return (req.headers.accept ?? '').includes('text/event-stream');
}
