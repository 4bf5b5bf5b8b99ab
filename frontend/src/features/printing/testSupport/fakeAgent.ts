// A stand-in of the local print agent on a loopback port of its own; the page's fetch is pointed at it.
import { createServer, type IncomingMessage, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { vi } from 'vitest';
import { PRINT_AGENT_ORIGIN } from '../transports/agentClient';

export interface AgentCall {
  method: string;
  path: string;
  body: unknown;
  headers: IncomingMessage['headers'];
}

export interface AgentReply {
  status?: number;
  body: unknown;
  delayMs?: number;
}

export type AgentRoute = (call: AgentCall) => AgentReply;

export interface FakeAgent {
  calls: AgentCall[];
  route(key: string, handler: AgentRoute): void;
  paths(): string[];
  stop(): Promise<void>;
}

function readBody(request: IncomingMessage): Promise<unknown> {
  return new Promise((resolve) => {
    const chunks: Buffer[] = [];
    request.on('data', (chunk: Buffer) => chunks.push(chunk));
    request.on('end', () => {
      const text = Buffer.concat(chunks).toString('utf8');
      resolve(text ? JSON.parse(text) : undefined);
    });
  });
}

/** Starts the fake agent; routes are keyed "GET /v1/status" and so on. Unknown routes answer 404. */
export async function startFakeAgent(routes: Record<string, AgentRoute> = {}): Promise<FakeAgent> {
  const handlers = new Map(Object.entries(routes));
  const calls: AgentCall[] = [];
  const timers = new Set<ReturnType<typeof setTimeout>>();
  const server: Server = createServer(async (request, response) => {
    const call: AgentCall = {
      method: request.method ?? '',
      path: request.url ?? '',
      body: request.method === 'POST' ? await readBody(request) : undefined,
      headers: request.headers,
    };
    calls.push(call);
    const handler = handlers.get(`${call.method} ${call.path}`);
    const reply = handler ? handler(call) : { status: 404, body: { error: 'Layanan cetak tidak ditemukan.', ok: false } };
    const send = () => {
      if (response.destroyed) return;
      response.writeHead(reply.status ?? 200, { 'Content-Type': 'application/json; charset=utf-8' });
      response.end(typeof reply.body === 'string' ? reply.body : JSON.stringify(reply.body));
    };
    if (reply.delayMs) {
      const timer = setTimeout(() => {
        timers.delete(timer);
        send();
      }, reply.delayMs);
      timers.add(timer);
    } else send();
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  const realFetch = globalThis.fetch;
  vi.stubGlobal('fetch', (input: string, init?: RequestInit) => realFetch(input.replace(PRINT_AGENT_ORIGIN, origin), init));
  return {
    calls,
    route: (key, handler) => handlers.set(key, handler),
    paths: () => calls.map((call) => `${call.method} ${call.path}`),
    stop: async () => {
      for (const timer of timers) clearTimeout(timer);
      server.closeAllConnections();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}

/** An agent that is not running: every request fails as a refused connection does. */
export function stubAgentDown(): void {
  const realFetch = globalThis.fetch;
  vi.stubGlobal('fetch', (input: string, init?: RequestInit) =>
    input.startsWith(PRINT_AGENT_ORIGIN) ? Promise.reject(new TypeError('fetch failed')) : realFetch(input, init),
  );
}
