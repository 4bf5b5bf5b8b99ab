// Fixtures for the session tests: a credential store in memory, the two editions, and a
// scripted network.
import { vi } from 'vitest';
import type { ShellInterface } from '@/lib/shell/shellInterface';
import type { CredentialBackend, ProtectedEntry } from './protectedStorage';

export interface FakeCredentialStore extends CredentialBackend {
  entries: Map<string, string>;
  log: string[];
  failSet: boolean;
}

export function fakeCredentialStore(initial: Record<string, string> = {}): FakeCredentialStore {
  const store: FakeCredentialStore = {
    entries: new Map(Object.entries(initial)),
    log: [],
    failSet: false,
    async get(name: ProtectedEntry) {
      store.log.push(`get ${name}`);
      return store.entries.get(name) ?? null;
    },
    async set(name: ProtectedEntry, value: string) {
      store.log.push(`set ${name}`);
      if (store.failSet) throw new Error('Penyimpanan kredensial sistem tidak tersedia.');
      store.entries.set(name, value);
    },
    async delete(name: ProtectedEntry) {
      store.log.push(`delete ${name}`);
      store.entries.delete(name);
    },
  };
  return store;
}

export function enterShellEdition(): void {
  window.__LUMARO__ = { invoke: () => Promise.reject('Command not found') } as unknown as ShellInterface;
}

export function enterWebEdition(): void {
  delete window.__LUMARO__;
}

export interface Sent {
  method: string;
  url: string;
  headers: Record<string, string>;
  body: string | null;
}

type Route = (request: Sent) => Response | Promise<Response> | undefined;

// Replaces `fetch`; the route answers each request, or throws to fail it like a network error.
export function scriptNetwork(route: Route) {
  const sent: Sent[] = [];
  const spy = vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
    const url = typeof input === 'string' ? input : input instanceof URL ? input.toString() : input.url;
    const request: Sent = {
      method: (init.method ?? 'GET').toUpperCase(),
      url,
      headers: Object.fromEntries(new Headers(init.headers).entries()),
      body: typeof init.body === 'string' ? init.body : null,
    };
    sent.push(request);
    const signal = init.signal;
    const answer = route(request);
    if (answer === undefined) {
      // never answers; only an abort ends it
      return new Promise<Response>((_resolve, reject) => {
        signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
      });
    }
    return answer;
  });
  vi.stubGlobal('fetch', spy);
  return { sent, spy };
}

export function json(body: unknown, status = 200): Response {
  return new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
}

export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
