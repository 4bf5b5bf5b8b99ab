import { describe, expect, it } from 'vitest';
import { readSse, type SseEvent } from './sse.js';

async function eventsOf(chunks: (string | Buffer)[]): Promise<SseEvent[]> {
  const out: SseEvent[] = [];
  for await (const event of readSse((async function* () {
    yield* chunks;
  })())) out.push(event);
  return out;
}

const bytes = Buffer.from('event: delta\r\ndata: {"text":"Rp 15.000 ☕"}\r\n\r\ndata: [DONE]\r\n\r\n');
const cutAt = (...offsets: number[]) => [0, ...offsets, bytes.length].slice(1).map((end, i, ends) => bytes.subarray(i === 0 ? 0 : ends[i - 1], end));

describe('readSse', () => {
  const whole = [
    { event: 'delta', data: '{"text":"Rp 15.000 ☕"}' },
    { event: 'message', data: '[DONE]' },
  ];
  const coffee = bytes.indexOf(Buffer.from('☕'));
  const crlf = bytes.indexOf('\r\n');

  it.each([
    { name: 'one chunk', chunks: [bytes] },
    { name: 'a split inside a multi-byte character', chunks: cutAt(coffee + 1, coffee + 2) },
    { name: 'a split between CR and LF', chunks: cutAt(crlf + 1) },
    { name: 'one byte at a time', chunks: [...bytes].map((b) => Buffer.from([b])) },
  ])('reads $name', async ({ chunks }) => {
    expect(await eventsOf(chunks)).toEqual(whole);
  });

  it('reads LF and lone CR line ends, joins data lines, skips comments, and keeps a last event without its blank line', async () => {
    expect(await eventsOf([': ping\n\ndata: a\ndata: b\n\rdata:c\r\rdata: end'])).toEqual([
      { event: 'message', data: 'a\nb' },
      { event: 'message', data: 'c' },
      { event: 'message', data: 'end' },
    ]);
  });
});
