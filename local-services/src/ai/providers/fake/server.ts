// The fake providers: the OpenAI, Anthropic and Gemini endpoints the own-key mode talks to in the test and
// demo modes, served by the sign-in service's HTTPS server (the adapters speak https only). Kept out of the
// request log, which must never hold a key.
import type { IncomingMessage, ServerResponse } from 'node:http';
import { readRawBody } from '../../../http/body.js';
import type { Protocol } from '../types.js';
import type { FakeProviderScript, ScriptedTurn } from './script.js';
import { errorBody, streamErrorFrame, turnFrames } from './wire.js';

export const FAKE_PROVIDER_PREFIX = '/stand-in-ai/';
export const DEFAULT_FAKE_TEXT = 'Halo! Ini jawaban dari penyedia AI uji.';
const DEFAULT_REDIRECT = 'https://provider.example/v2';

export function fakeProviderBaseUrls(origin: string): Record<Protocol, string> {
  return {
    openai: `${origin}${FAKE_PROVIDER_PREFIX}openai/v1`,
    anthropic: `${origin}${FAKE_PROVIDER_PREFIX}anthropic/v1`,
    gemini: `${origin}${FAKE_PROVIDER_PREFIX}gemini/v1beta`,
  };
}

interface Endpoint {
  protocol: Protocol;
  model: string | null;
  key: string | null;
}

function endpointOf(req: IncomingMessage, url: URL): Endpoint | null {
  const header = (name: string) => {
    const value = req.headers[name];
    return typeof value === 'string' && value !== '' ? value : null;
  };
  const path = url.pathname.slice(FAKE_PROVIDER_PREFIX.length - 1);
  if (path === '/openai/v1/chat/completions') {
    const bearer = /^Bearer\s+(.+)$/i.exec(header('authorization') ?? '');
    return { protocol: 'openai', model: null, key: bearer?.[1] ?? null };
  }
  if (path === '/anthropic/v1/messages') return { protocol: 'anthropic', model: null, key: header('x-api-key') };
  const gemini = /^\/gemini\/v1beta\/models\/([^/:]+):streamGenerateContent$/.exec(path);
  if (gemini) return { protocol: 'gemini', model: decodeURIComponent(gemini[1]), key: header('x-goog-api-key') ?? url.searchParams.get('key') };
  return null;
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

function sendError(res: ServerResponse, protocol: Protocol, status: number, location?: string): void {
  if (status < 400) {
    res.writeHead(status, { location: location ?? DEFAULT_REDIRECT, 'content-length': '0' });
    res.end();
    return;
  }
  const text = JSON.stringify(errorBody(protocol, status));
  res.writeHead(status, { 'content-type': 'application/json', 'content-length': Buffer.byteLength(text) });
  res.end(text);
}

async function stream(req: IncomingMessage, res: ServerResponse, frames: string[], turn: ScriptedTurn): Promise<void> {
  res.writeHead(200, { 'content-type': 'text/event-stream; charset=utf-8', 'cache-control': 'no-cache' });
  res.flushHeaders();
  for (let sent = 0; sent <= frames.length; sent++) {
    if (res.destroyed) return;
    if (turn.hang_after_chunks === sent) return; // held open until the client leaves or the server stops
    if (turn.close_after_chunks === sent) {
      req.socket.destroy();
      return;
    }
    if (sent === frames.length) break;
    if (turn.chunk_delay_ms && sent > 0) await sleep(turn.chunk_delay_ms);
    res.write(frames[sent]);
  }
  res.end();
}

export function createFakeProviderHandler(script: FakeProviderScript) {
  return async (req: IncomingMessage, res: ServerResponse): Promise<void> => {
    const url = new URL(req.url ?? '/', 'https://localhost');
    const endpoint = req.method === 'POST' ? endpointOf(req, url) : null;
    const raw = await readRawBody(req).catch(() => Buffer.alloc(0));
    if (!endpoint) {
      res.writeHead(404, { 'content-type': 'application/json' });
      res.end(JSON.stringify({ error: { message: 'not found' } }));
      return;
    }
    let body: unknown = null;
    try {
      body = JSON.parse(raw.toString('utf8'));
    } catch {
      /* recorded as null; answered 400 below */
    }
    const headers: Record<string, string> = {};
    for (const [name, value] of Object.entries(req.headers)) if (value !== undefined) headers[name] = Array.isArray(value) ? value.join(', ') : value;
    script.record({ protocol: endpoint.protocol, at: new Date().toISOString(), method: 'POST', path: url.pathname, query: Object.fromEntries(url.searchParams), headers, body });

    const { protocol } = endpoint;
    if (!endpoint.key) return sendError(res, protocol, 401);
    if (body === null || typeof body !== 'object') return sendError(res, protocol, 400);
    const turn = script.take(protocol) ?? { text: DEFAULT_FAKE_TEXT };
    if (turn.delay_ms) await sleep(turn.delay_ms);
    if (res.destroyed) return;
    if (turn.status) return sendError(res, protocol, turn.status, turn.location);
    const model = endpoint.model ?? String((body as { model?: unknown }).model ?? 'fake-model');
    const frames = turnFrames(protocol, { text: turn.text ?? '', toolCalls: turn.tool_calls ?? [], model, inputTokens: Math.ceil(raw.length / 4) });
    if (turn.stream_error) frames.splice(turn.stream_error.after_chunks, frames.length, streamErrorFrame(protocol, turn.stream_error.status));
    await stream(req, res, frames, turn);
  };
}
