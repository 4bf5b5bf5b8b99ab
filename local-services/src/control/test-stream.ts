// A staff-chat-shaped event stream held open for a chosen time, served under the AI paths in test mode
// only, so the window tests can check that a long answer travels whole through the desktop edition.
import type { IncomingMessage, ServerResponse } from 'node:http';
import { parseJsonBody } from '../http/body.js';
import { HttpError } from '../http/errors.js';

export const TEST_STREAM_PATH = '/ai/test-stream';
const MAX_HOLD_MS = 300_000;

export const TEST_STREAM_BEFORE = ['Penjualan ', 'minggu ', 'ini '];
export const TEST_STREAM_AFTER = ['Rp ', '1.250.000 ', '☕'];

const block = (event: string, data: unknown) => `event: ${event}\r\ndata: ${JSON.stringify(data)}\r\n\r\n`;

export async function serveTestStream(req: IncomingMessage, res: ServerResponse, rawBody: Buffer): Promise<void> {
  if (req.method !== 'POST') throw new HttpError(405, 'Metode tidak didukung.');
  const body = (parseJsonBody(rawBody, req.headers['content-type']) ?? {}) as { hold_ms?: unknown };
  const hold = body.hold_ms ?? 0;
  if (typeof hold !== 'number' || !Number.isInteger(hold) || hold < 0 || hold > MAX_HOLD_MS) throw new HttpError(400, `hold_ms: 0 sampai ${MAX_HOLD_MS}`);
  res.writeHead(200, { 'Content-Type': 'text/event-stream; charset=utf-8', 'Cache-Control': 'no-store' });
  for (const text of TEST_STREAM_BEFORE) res.write(block('text', { text }));
  await new Promise((resolve) => setTimeout(resolve, hold));
  if (res.destroyed) return;
  for (const text of TEST_STREAM_AFTER) res.write(block('text', { text }));
  res.end(block('done', { status: 'complete' }));
}
