// Reads a provider's server-sent events: chunks may split a multi-byte character or a CRLF, and lines end
// in CRLF, LF or CR. An event too large for any real answer ends the read.
import { OwnKeyFailure } from './failures.js';

export interface SseEvent {
  event: string;
  data: string;
}

export const MAX_EVENT_CHARS = 1_048_576;

export async function* readSse(chunks: AsyncIterable<Buffer | string>): AsyncGenerator<SseEvent> {
  const decoder = new TextDecoder();
  let buffered = '';
  let event = '';
  let data: string[] = [];
  let size = 0;

  function* line(text: string): Generator<SseEvent> {
    if (text === '') {
      if (data.length > 0) yield { event: event || 'message', data: data.join('\n') };
      event = '';
      data = [];
      size = 0;
      return;
    }
    if (text.startsWith(':')) return;
    const colon = text.indexOf(':');
    const field = colon === -1 ? text : text.slice(0, colon);
    let value = colon === -1 ? '' : text.slice(colon + 1);
    if (value.startsWith(' ')) value = value.slice(1);
    if (field === 'data') {
      size += value.length;
      if (size > MAX_EVENT_CHARS) throw new OwnKeyFailure(null, 502, 'provider event too large');
      data.push(value);
    } else if (field === 'event') event = value;
  }

  for await (const chunk of chunks) {
    buffered += typeof chunk === 'string' ? chunk : decoder.decode(chunk, { stream: true });
    if (buffered.length > MAX_EVENT_CHARS * 2) throw new OwnKeyFailure(null, 502, 'provider line too long');
    let start = 0;
    for (;;) {
      const end = buffered.slice(start).search(/\r\n|\r|\n/);
      if (end === -1) break;
      const at = start + end;
      // A lone CR at the end of the chunk may be the first half of a CRLF: wait for the next chunk.
      if (buffered[at] === '\r' && at + 1 === buffered.length) break;
      yield* line(buffered.slice(start, at));
      start = at + (buffered.startsWith('\r\n', at) ? 2 : 1);
    }
    buffered = buffered.slice(start);
  }
  buffered += decoder.decode();
  for (const rest of buffered.split(/\r\n|\r|\n/)) yield* line(rest);
  yield* line('');
}
