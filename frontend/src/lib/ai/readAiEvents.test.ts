import { describe, expect, it } from 'vitest';
import { AI_DEFAULT_ERROR_TEXT, AI_INTERRUPTED_TEXT, AI_RUNNING_TEXT } from './aiErrors';
import { MAX_EVENT_CHARS, readAiEvents } from './readAiEvents';

const streamOf = (chunks: Uint8Array[]) =>
  new Response(
    new ReadableStream({
      start(controller) {
        for (const chunk of chunks) controller.enqueue(chunk);
        controller.close();
      },
    }),
    { headers: { 'Content-Type': 'text/event-stream' } },
  );

async function read(response: Response) {
  const seen: [string, unknown][] = [];
  await readAiEvents(response, (name, data) => seen.push([name, data]));
  return seen;
}

// CRLF framing, a block with two data lines, one with only an event line, a 3-byte (€) and a 4-byte (😀)
// character, a plain message, and a final done that no blank line ends.
const FIXTURE =
  'event: text\r\ndata: {"text":"Harga €5"}\r\n\r\n' +
  'event: action\r\ndata: {"id":"a1",\r\ndata: "tool":"adjust_stock"}\r\n\r\n' +
  'event: ping\r\n\r\n' +
  'data: {"text":"😀"}\r\n\r\n' +
  'event: done\r\ndata: {"actions":[]}\r\n';
const EXPECTED = [
  ['text', { text: 'Harga €5' }],
  ['action', { id: 'a1', tool: 'adjust_stock' }],
  ['message', { text: '😀' }],
];

describe('readAiEvents', () => {
  it('reads the same events however the stream is cut in two', async () => {
    const bytes = new TextEncoder().encode(FIXTURE);
    for (let cut = 0; cut <= bytes.length; cut++) {
      const seen = await read(streamOf([bytes.slice(0, cut), bytes.slice(cut)]));
      expect(seen, `cut at byte ${cut}`).toEqual(EXPECTED);
    }
  });

  it.each([
    ['running', { status: 'running' }, null, AI_RUNNING_TEXT],
    ['complete', { status: 'complete' }, 'done', null],
    ['anything else', { status: 'failed', code: 'AI_BUSY' }, 'error', null],
  ])('answers a JSON status (%s)', async (_name, body, event, failure) => {
    const response = new Response(JSON.stringify(body), { headers: { 'Content-Type': 'application/json; charset=utf-8' } });
    if (failure) await expect(read(response)).rejects.toThrow(failure);
    else expect(await read(response)).toEqual([[event, body]]);
  });

  it.each([
    ['a broken data line', ['event: text\ndata: {"text":\n\n']],
    ['an event over its bound', [`data: "${'x'.repeat(MAX_EVENT_CHARS)}"\n\n`]],
    ['a block that never ends past the bound', [`data: "${'x'.repeat(MAX_EVENT_CHARS + 10)}`]],
  ])('reads %s as an interrupted stream, after the events before it', async (_name, tail) => {
    const seen: string[] = [];
    const chunks = ['event: text\ndata: {"text":"a"}\n\n', ...tail].map((t) => new TextEncoder().encode(t));
    await expect(readAiEvents(streamOf(chunks), (name) => seen.push(name))).rejects.toThrow(AI_INTERRUPTED_TEXT);
    expect(seen).toEqual(['text']);
  });

  it('reads a dropped connection as interrupted, and no body as the default failure', async () => {
    const dropped = new Response(
      new ReadableStream({
        start(controller) {
          controller.enqueue(new TextEncoder().encode('event: text\ndata: {"text":"a"}\n\n'));
          controller.error(new TypeError('network error'));
        },
      }),
    );
    await expect(read(dropped)).rejects.toThrow(AI_INTERRUPTED_TEXT);
    await expect(read(new Response(null))).rejects.toThrow(AI_DEFAULT_ERROR_TEXT);
  });
});
