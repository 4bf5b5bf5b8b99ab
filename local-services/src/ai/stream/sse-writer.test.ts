import http from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterEach, describe, expect, it } from 'vitest';
import { streamKnobsSchema, StreamKnobRules } from './knobs.js';
import { writeEventStream, type StreamEvent } from './sse-writer.js';

// "–" is three bytes in UTF-8 and "🧾" four, so cuts can fall inside them.
const EVENTS: StreamEvent[] = [
  { data: { type: 'delta', text: 'Penjualan 14–17 ' } },
  { event: 'text', data: { text: 'struk 🧾' } },
  { data: { type: 'done', result: { message: 'ok' } } },
];

async function* source(events = EVENTS) {
  for (const event of events) yield event;
}

interface Received {
  chunks: Buffer[];
  ended: boolean;
  aborted: boolean;
  headers: http.IncomingHttpHeaders;
}

let server: http.Server | null = null;
afterEach(() => new Promise<void>((resolve) => (server ? server.close(() => resolve()) : resolve())));

async function* failing() {
  yield EVENTS[0];
  throw new Error('the source broke');
}

async function stream(knobs: Record<string, unknown>, waitMs = 10_000, events: () => AsyncIterable<StreamEvent> = source): Promise<Received> {
  const parsed = streamKnobsSchema.parse({ path: '/', chunk_delay_ms: 40, ...knobs });
  server = http.createServer((_req, res) => void writeEventStream(res, events(), parsed).catch(() => {}));
  await new Promise<void>((resolve) => server!.listen(0, '127.0.0.1', () => resolve()));
  const port = (server.address() as AddressInfo).port;
  return new Promise((resolve) => {
    const got: Received = { chunks: [], ended: false, aborted: false, headers: {} };
    const req = http.get({ host: '127.0.0.1', port, path: '/' }, (res) => {
      got.headers = res.headers;
      res.on('data', (chunk: Buffer) => got.chunks.push(chunk));
      res.on('end', () => {
        got.ended = true;
        resolve(got);
      });
      res.on('aborted', () => (got.aborted = true));
      res.on('close', () => resolve(got));
    });
    req.on('error', () => resolve(got));
    // A held stream never ends: the client gives up after a while. Streams that end resolve long before.
    setTimeout(() => {
      req.destroy();
      resolve(got);
    }, waitMs);
  });
}

const text = (r: Received) => Buffer.concat(r.chunks).toString('utf8');
const boundaries = (r: Received) => r.chunks.map((_, i) => r.chunks.slice(0, i + 1).reduce((n, c) => n + c.length, 0));
const LF_BODY =
  'data: {"type":"delta","text":"Penjualan 14–17 "}\n\nevent: text\ndata: {"text":"struk 🧾"}\n\ndata: {"type":"done","result":{"message":"ok"}}\n\n';

describe('event stream writer', () => {
  it('writes LF framing whole by default and ends', async () => {
    const r = await stream({});
    expect(r.headers['content-type']).toBe('text/event-stream; charset=utf-8');
    expect(text(r)).toBe(LF_BODY);
    expect(r.ended).toBe(true);
  });

  it.each([
    ['crlf', LF_BODY.replaceAll('\n', '\r\n')],
    ['cr', LF_BODY.replaceAll('\n', '\r')],
  ])('frames lines with %s', async (ending, body) => {
    expect(text(await stream({ line_ending: ending }))).toBe(body);
  });

  it('cuts the body at byte offsets inside a multi-byte character and between CR and LF', async () => {
    const body = Buffer.from(LF_BODY.replaceAll('\n', '\r\n'));
    const dash = body.indexOf(Buffer.from('–')) + 1;
    const receipt = body.indexOf(Buffer.from('🧾')) + 2;
    const betweenCrLf = body.indexOf(Buffer.from('\r\n')) + 1;
    const r = await stream({ line_ending: 'crlf', split_at: [dash, betweenCrLf, receipt] });
    expect(Buffer.concat(r.chunks).equals(body)).toBe(true);
    for (const cut of [dash, betweenCrLf, receipt]) expect(boundaries(r)).toContain(cut);
  });

  it('drops the final blank line, or the last event', async () => {
    expect(text(await stream({ drop_final_blank_line: true }))).toBe(LF_BODY.slice(0, -1));
    const omitted = await stream({ omit_last_event: true });
    expect(text(omitted)).toBe(LF_BODY.slice(0, LF_BODY.indexOf('data: {"type":"done"')));
    expect(omitted.ended).toBe(true);
  });

  it('closes the connection mid-stream after the given bytes', async () => {
    const r = await stream({ close_after_bytes: 30 });
    expect(Buffer.concat(r.chunks).length).toBe(30);
    expect(r.ended).toBe(false);
  });

  it('holds the stream open after the last event', async () => {
    const r = await stream({ hold_open: true }, 1_500);
    expect(text(r)).toBe(LF_BODY);
    expect(r.ended).toBe(false);
  });

  it('ends the body when the source fails, without a last event', async () => {
    const r = await stream({}, 10_000, failing);
    expect(text(r)).toBe(LF_BODY.slice(0, LF_BODY.indexOf('event: text')));
    expect(r.ended).toBe(true);
  });

  it('adds the lines readers ignore and more spaces after data:', async () => {
    const body = text(await stream({ extra_lines: true, data_spaces: 2 }));
    expect(body).toMatch(/^: lumaro\nid: \d+\nretry: 3000\ndata: {2}\{"type":"delta"/);
  });
});

describe('stream knob rules', () => {
  it('match by path and caller, and are used up by their count', () => {
    const rules = new StreamKnobRules();
    rules.add({ path: '/ai/*', line_ending: 'crlf', count: 1 });
    rules.add({ path: '/ai-chat', user: 'Admin@Test.lumaro', hold_open: true });
    expect(rules.take('/ai-chat', 'lain@test.lumaro').hold_open).toBe(false);
    expect(rules.take('/ai-chat', 'admin@test.lumaro').hold_open).toBe(true);
    expect(rules.take('/ai/chat', null).line_ending).toBe('crlf');
    expect(rules.take('/ai/chat', null).line_ending).toBe('lf');
    expect(() => rules.add({ path: 'ai-chat' })).toThrow();
    expect(() => rules.add({ path: '/x', error_status: { status: 200, code: 'x' } })).toThrow();
  });
});
