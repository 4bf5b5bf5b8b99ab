import { describe, expect, it, vi } from 'vitest';
import { MAX_EVENT_CHARACTERS, MAX_STREAM_BYTES, MAX_STREAM_EVENTS, readChatEventStream } from './readChatEventStream';

const encoder = new TextEncoder();

// A body that hands out the given chunks one read at a time and records whether it was cancelled.
function streamOf(chunks: (string | Uint8Array)[]) {
  const state = { cancelled: false, index: 0 };
  const body = new ReadableStream<Uint8Array>({
    pull(controller) {
      if (state.index >= chunks.length) return controller.close();
      const chunk = chunks[state.index++];
      controller.enqueue(typeof chunk === 'string' ? encoder.encode(chunk) : chunk);
    },
    cancel() {
      state.cancelled = true;
    },
  });
  return { body, state };
}

async function events(chunks: (string | Uint8Array)[], stopAfter = Infinity) {
  const seen: [string, string][] = [];
  const { body, state } = streamOf(chunks);
  await readChatEventStream(body, new AbortController().signal, (name, data) => {
    seen.push([name, data]);
    return seen.length < stopAfter;
  });
  return { seen, state };
}

// Every stream of this table is also read split into two chunks at each byte offset.
const framing: [string, string, [string, string][]][] = [
  ['one event', 'data: {"a":1}\n\n', [['message', '{"a":1}']]],
  ['CRLF line ends', 'event: x\r\ndata: 1\r\n\r\n', [['x', '1']]],
  ['a lone CR ends a line', 'data: 1\r\rdata: 2\r\r', [['message', '1'], ['message', '2']]],
  ['two leading spaces keep one', 'data:  x\n\n', [['message', ' x']]],
  ['no space after the colon', 'data:x\n\n', [['message', 'x']]],
  ['several data lines joined with a line break', 'data: a\ndata: b\n\n', [['message', 'a\nb']]],
  ['comments, id and retry are ignored', ': hi\nid: 7\nretry: 10\ndata: z\n\n', [['message', 'z']]],
  ['an event without data is not dispatched, and its name resets', 'event: a\n\ndata: b\n\n', [['message', 'b']]],
  ['a final event without its empty line is never dispatched', 'data: 1\n\ndata: 2\n', [['message', '1']]],
  ['a character split between chunks stays whole', 'data: Rp 1.000 ✓ é\n\n', [['message', 'Rp 1.000 ✓ é']]],
];

describe('readChatEventStream framing', () => {
  it.each(framing)('%s, whole and through every two-chunk split', async (_name, text, expected) => {
    const bytes = encoder.encode(text);
    for (let split = 0; split <= bytes.length; split += 1) {
      const { seen } = await events([bytes.slice(0, split), bytes.slice(split)]);
      expect(seen, `split at byte ${split}`).toEqual(expected);
    }
  });

  it('reads "\\r" at the end of one chunk and "\\n" at the start of the next as one line break', async () => {
    // Were the two halves read as two breaks, the empty line between would dispatch "1" and "2" apart.
    const { seen } = await events(['data: 1\r', '\ndata: 2\r\n\r\n']);
    expect(seen).toEqual([['message', '1\n2']]);
  });
});

describe('readChatEventStream stopping', () => {
  it('stops when the handler answers false and cancels the body', async () => {
    const { seen, state } = await events(['data: 1\n\ndata: 2\n\n', 'data: 3\n\n'], 1);
    expect(seen).toEqual([['message', '1']]);
    expect(state.cancelled).toBe(true);
  });

  it('fails without a body', async () => {
    await expect(readChatEventStream(null, new AbortController().signal, () => true)).rejects.toThrow();
  });

  it('ends with the abort, cancelling the body, when the signal is aborted mid-stream', async () => {
    const controller = new AbortController();
    let cancelled = false;
    const body = new ReadableStream<Uint8Array>({
      start(stream) {
        stream.enqueue(encoder.encode('data: 1\n\n'));
      },
      cancel() {
        cancelled = true;
      },
    });
    const handler = vi.fn(() => {
      controller.abort();
      return true;
    });
    await expect(readChatEventStream(body, controller.signal, handler)).rejects.toMatchObject({ name: 'AbortError' });
    expect(cancelled).toBe(true);
  });
});

describe('readChatEventStream bounds', () => {
  const event = (data: string) => `data: ${data}\n\n`;

  it.each([
    // name, chunks, passes
    // Comment lines of 1,024 bytes with an empty line each, so no event grows past its own bound.
    ['2 MiB in all is read', Array.from({ length: MAX_STREAM_BYTES / 1_024 }, () => ':'.repeat(1_022) + '\n\n'), true],
    ['one byte more fails', [...Array.from({ length: MAX_STREAM_BYTES / 1_024 }, () => ':'.repeat(1_022) + '\n\n'), '\n'], false],
    // "data: " (6) + the data is the line; the line is the event's characters.
    ['an event of 131,072 characters is read', [event('x'.repeat(MAX_EVENT_CHARACTERS - 6))], true],
    ['one character more fails', [event('x'.repeat(MAX_EVENT_CHARACTERS - 5))], false],
    ['a line that never ends fails once it passes the bound', ['data: ', 'x'.repeat(MAX_EVENT_CHARACTERS), 'never read'], false],
    ['20,000 events are read', [event('1').repeat(MAX_STREAM_EVENTS)], true],
    ['one event more fails', [event('1').repeat(MAX_STREAM_EVENTS + 1)], false],
  ])('%s', async (_name, chunks, passes) => {
    const { body, state } = streamOf(chunks);
    const reading = readChatEventStream(body, new AbortController().signal, () => true);
    if (passes) await expect(reading).resolves.toBeUndefined();
    else {
      await expect(reading).rejects.toThrow();
      expect(state.cancelled).toBe(true);
    }
  });
});
