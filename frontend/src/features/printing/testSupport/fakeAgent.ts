// A stand-in of the local print agent, answered in-process through the page's fetch: no socket, so a prompt answer
// settles before any timer can run and the client's time limits never race a loaded machine. A delayed answer
// waits on setTimeout; tests that use one drive the clock with fake timers.
import { vi } from 'vitest';
import { PRINT_AGENT_ORIGIN } from '@/features/printing/transports/agentClient';

export interface AgentCall {
  method: string;
  path: string;
  body: unknown;
  /** Header names in lower case, as a server sees them. */
  headers: Record<string, string>;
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
  /** The agent goes away: pending and later requests fail as a refused connection does. */
  stop(): void;
}

const refused = () => new TypeError('fetch failed');

function toResponse(reply: AgentReply): Response {
  return new Response(typeof reply.body === 'string' ? reply.body : JSON.stringify(reply.body), {
    status: reply.status ?? 200,
    headers: { 'Content-Type': 'application/json; charset=utf-8' },
  });
}

/** Starts the fake agent; routes are keyed "GET /v1/status" and so on. Unknown routes answer 404. */
export function startFakeAgent(routes: Record<string, AgentRoute> = {}): FakeAgent {
  const handlers = new Map(Object.entries(routes));
  const calls: AgentCall[] = [];
  const pending = new Set<() => void>();
  let running = true;

  const answer = (url: string, init: RequestInit = {}): Promise<Response> => {
    const signal = init.signal;
    if (!running) return Promise.reject(refused());
    if (signal?.aborted) return Promise.reject(signal.reason);
    const method = init.method ?? 'GET';
    const call: AgentCall = {
      method,
      path: url.slice(PRINT_AGENT_ORIGIN.length),
      body: method === 'POST' && typeof init.body === 'string' && init.body ? JSON.parse(init.body) : undefined,
      headers: Object.fromEntries(new Headers(init.headers)),
    };
    calls.push(call);
    const handler = handlers.get(`${call.method} ${call.path}`);
    const reply = handler ? handler(call) : { status: 404, body: { error: 'Layanan cetak tidak ditemukan.', ok: false } };
    if (!reply.delayMs) return Promise.resolve(toResponse(reply));

    return new Promise<Response>((resolve, reject) => {
      const settle = (outcome: () => void) => {
        clearTimeout(timer);
        signal?.removeEventListener('abort', onAbort);
        pending.delete(onStop);
        outcome();
      };
      const onAbort = () => settle(() => reject(signal!.reason));
      const onStop = () => settle(() => reject(refused()));
      const timer = setTimeout(() => settle(() => resolve(toResponse(reply))), reply.delayMs);
      signal?.addEventListener('abort', onAbort, { once: true });
      pending.add(onStop);
    });
  };

  const pageFetch = globalThis.fetch;
  vi.stubGlobal('fetch', (input: string | URL, init?: RequestInit) => {
    const url = String(input);
    return url.startsWith(PRINT_AGENT_ORIGIN + '/') ? answer(url, init) : pageFetch(input, init);
  });
  return {
    calls,
    route: (key, handler) => handlers.set(key, handler),
    paths: () => calls.map((call) => `${call.method} ${call.path}`),
    stop: () => {
      running = false;
      for (const onStop of [...pending]) onStop();
    },
  };
}

/** An agent that is not running: every request fails as a refused connection does. */
export function stubAgentDown(): void {
  const pageFetch = globalThis.fetch;
  vi.stubGlobal('fetch', (input: string | URL, init?: RequestInit) =>
    String(input).startsWith(PRINT_AGENT_ORIGIN) ? Promise.reject(refused()) : pageFetch(input, init),
  );
}
