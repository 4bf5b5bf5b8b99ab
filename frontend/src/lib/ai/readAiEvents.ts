// Reads the staff chat's answer: an event stream of "event:"/"data:" blocks, or a JSON status given instead.
// Bounded like the store chat's reader; any failure once the stream has started reads as an interrupted one,
// since the service may already have acted.
import { AI_DEFAULT_ERROR_TEXT, AI_INTERRUPTED_TEXT, AI_RUNNING_TEXT } from './aiErrors';

export const MAX_STREAM_BYTES = 2 * 1024 * 1024;
export const MAX_EVENT_CHARS = 131_072;
export const MAX_EVENTS = 20_000;

export type AiEventHandler = (name: string, data: unknown) => void;

function parseBlock(block: string): { name: string; data: string } {
  let name: string | null = null;
  const data: string[] = [];
  for (const line of block.split('\n')) {
    if (name === null && line.startsWith('event:')) name = line.slice(6).trim();
    else if (line.startsWith('data:')) data.push(line.slice(5).trim());
  }
  return { name: name ?? 'message', data: data.join('\n') };
}

export async function readAiEvents(response: Response, handle: AiEventHandler): Promise<void> {
  if ((response.headers.get('Content-Type') ?? '').includes('application/json')) {
    const status = (await response.json().catch(() => null)) as { status?: unknown } | null;
    if (!status || typeof status !== 'object') throw new Error(AI_DEFAULT_ERROR_TEXT);
    if (status.status === 'running') throw new Error(AI_RUNNING_TEXT);
    handle(status.status === 'complete' ? 'done' : 'error', status);
    return;
  }
  if (!response.body) throw new Error(AI_DEFAULT_ERROR_TEXT);
  const reader = response.body.getReader();
  const decoder = new TextDecoder('utf-8');
  let buffer = '';
  let bytes = 0;
  let events = 0;
  // A CR at the end of a read may be the first half of a CRLF pair: it waits for the next read.
  let heldCr = false;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      bytes += value.byteLength;
      if (bytes > MAX_STREAM_BYTES) throw new Error(AI_INTERRUPTED_TEXT);
      let text: string = (heldCr ? '\r' : '') + decoder.decode(value, { stream: true });
      heldCr = text.endsWith('\r');
      if (heldCr) text = text.slice(0, -1);
      buffer += text.replace(/\r\n/g, '\n');
      for (let end = buffer.indexOf('\n\n'); end !== -1; end = buffer.indexOf('\n\n')) {
        const block = buffer.slice(0, end);
        buffer = buffer.slice(end + 2);
        if (block.length > MAX_EVENT_CHARS || ++events > MAX_EVENTS) throw new Error(AI_INTERRUPTED_TEXT);
        const { name, data } = parseBlock(block);
        if (data === '') continue;
        let parsed: unknown;
        try {
          parsed = JSON.parse(data);
        } catch {
          throw new Error(AI_INTERRUPTED_TEXT);
        }
        handle(name, parsed);
      }
      if (buffer.length > MAX_EVENT_CHARS) throw new Error(AI_INTERRUPTED_TEXT);
    }
  } catch (error) {
    if (error instanceof Error && error.message === AI_INTERRUPTED_TEXT) throw error;
    // A read that failed (the connection dropped, the time ran out, the request was aborted).
    throw new Error(AI_INTERRUPTED_TEXT, { cause: error });
  } finally {
    reader.cancel().catch(() => {});
    reader.releaseLock();
  }
}
