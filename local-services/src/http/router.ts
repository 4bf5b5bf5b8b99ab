// A small method-and-path router. Paths use ":name" segments; handlers answer a value (sent as JSON),
// a Reply for another status or body, or throw HttpError.
import type { IncomingMessage, ServerResponse } from 'node:http';

export class Reply {
  constructor(
    readonly status: number,
    readonly body?: unknown,
    readonly headers: Record<string, string> = {},
    readonly raw?: Buffer,
  ) {}
}

export const reply = (status: number, body?: unknown): Reply => new Reply(status, body);

// An answer the handler writes itself, as it goes (a stream of events).
export class StreamReply {
  constructor(readonly send: (res: ServerResponse) => Promise<void>) {}
}

export interface RequestContext {
  req: IncomingMessage;
  method: string;
  path: string;
  query: URLSearchParams;
  params: Record<string, string>;
  rawBody: Buffer;
  body: unknown;
}

export type Handler<C extends RequestContext> = (ctx: C) => unknown | Promise<unknown>;

interface Route<C extends RequestContext> {
  method: string;
  segments: string[];
  handler: Handler<C>;
}

export class Router<C extends RequestContext> {
  private routes: Route<C>[] = [];

  add(method: string, pattern: string, handler: Handler<C>): this {
    this.routes.push({ method, segments: pattern.split('/').filter(Boolean), handler });
    return this;
  }
  get(p: string, h: Handler<C>) {
    return this.add('GET', p, h);
  }
  post(p: string, h: Handler<C>) {
    return this.add('POST', p, h);
  }
  patch(p: string, h: Handler<C>) {
    return this.add('PATCH', p, h);
  }
  delete(p: string, h: Handler<C>) {
    return this.add('DELETE', p, h);
  }

  // Literal segments win over parameters, so /products/page is not read as /products/:id.
  match(method: string, path: string): { handler: Handler<C>; params: Record<string, string> } | 'method' | null {
    const parts = path
      .split('/')
      .filter(Boolean)
      .map((p) => {
        try {
          return decodeURIComponent(p);
        } catch {
          return p;
        }
      });
    let best: { route: Route<C>; params: Record<string, string>; score: number } | null = null;
    let pathMatched = false;
    for (const route of this.routes) {
      if (route.segments.length !== parts.length) continue;
      const params: Record<string, string> = {};
      let score = 0;
      let ok = true;
      for (let i = 0; i < parts.length; i++) {
        const seg = route.segments[i];
        if (seg.startsWith(':')) params[seg.slice(1)] = parts[i];
        else if (seg === parts[i]) score++;
        else {
          ok = false;
          break;
        }
      }
      if (!ok) continue;
      pathMatched = true;
      if (route.method !== method) continue;
      if (!best || score > best.score) best = { route, params, score };
    }
    if (best) return { handler: best.route.handler, params: best.params };
    return pathMatched ? 'method' : null;
  }
}
