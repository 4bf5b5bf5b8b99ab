// A bounded reader of the store chat's server-sent event stream: at most 2 MiB in all, 131,072 characters
// in one event and 20,000 events, so a misbehaving service can neither fill the page's memory nor hold it.
export const MAX_STREAM_BYTES = 2_097_152;
export const MAX_EVENT_CHARACTERS = 131_072;
export const MAX_STREAM_EVENTS = 20_000;

export class ChatStreamError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'ChatStreamError';
  }
}

// Answers false to stop reading.
export type ChatEventHandler = (name: string, data: string) => boolean | void;

const LINE_BREAK = /[\r\n]/g;

const abortReason = (signal: AbortSignal) => (signal.reason instanceof Error || signal.reason instanceof DOMException ? signal.reason : new DOMException('The request was aborted.', 'AbortError'));

export async function readChatEventStream(body: ReadableStream<Uint8Array> | null, signal: AbortSignal, handler: ChatEventHandler): Promise<void> {
  if (!body) throw new ChatStreamError('The answer has no body.');
  const reader = body.getReader();
  const onAbort = () => void reader.cancel().catch(() => {});
  signal.addEventListener('abort', onAbort, { once: true });
  const decoder = new TextDecoder('utf-8');
  let buffer = '';
  let name = 'message';
  let data: string[] = [];
  let eventCharacters = 0;
  let bytes = 0;
  let events = 0;
  try {
    for (;;) {
      if (signal.aborted) throw abortReason(signal);
      const { done, value } = await reader.read();
      if (signal.aborted) throw abortReason(signal);
      if (done) buffer += decoder.decode();
      else {
        bytes += value.byteLength;
        if (bytes > MAX_STREAM_BYTES) throw new ChatStreamError('The stream is too long.');
        buffer += decoder.decode(value, { stream: true });
      }
      let start = 0;
      for (;;) {
        LINE_BREAK.lastIndex = start;
        const found = LINE_BREAK.exec(buffer);
        if (!found) break;
        const end = found.index;
        // A "\r" at the very end may be the first half of "\r\n".
        if (buffer[end] === '\r' && end === buffer.length - 1 && !done) break;
        const line = buffer.slice(start, end);
        start = buffer[end] === '\r' && buffer[end + 1] === '\n' ? end + 2 : end + 1;
        eventCharacters += line.length;
        if (eventCharacters > MAX_EVENT_CHARACTERS) throw new ChatStreamError('An event is too long.');
        if (line === '') {
          if (data.length > 0) {
            events += 1;
            if (events > MAX_STREAM_EVENTS) throw new ChatStreamError('The stream has too many events.');
            if (handler(name, data.join('\n')) === false) return;
          }
          name = 'message';
          data = [];
          eventCharacters = 0;
        } else if (line.startsWith('event:')) name = line.slice(6).trim();
        else if (line.startsWith('data:')) data.push(line.startsWith('data: ') ? line.slice(6) : line.slice(5));
      }
      buffer = buffer.slice(start);
      // A line that never ends is caught here, before it grows past one event's worth.
      if (buffer.length + eventCharacters > MAX_EVENT_CHARACTERS) throw new ChatStreamError('An event is too long.');
      // An event the stream ends without its closing empty line is never dispatched.
      if (done) return;
    }
  } finally {
    signal.removeEventListener('abort', onAbort);
    await reader.cancel().catch(() => {});
    reader.releaseLock();
  }
}
