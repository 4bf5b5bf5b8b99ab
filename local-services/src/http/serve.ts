// The request pipeline every service shares: request log, fault rules, CORS, then the service's own handler.
import type { IncomingMessage, ServerResponse } from 'node:http';
import type { FaultRules, ServiceName } from '../control/faults.js';
import type { RequestLog } from '../control/request-log.js';
import { redactLoggedBody } from '../control/log-redaction.js';
import { applyCors } from './cors.js';
import { refuseCrossSite } from './cross-site.js';
import { readRawBody } from './body.js';
import { HttpError } from './errors.js';

export interface PipelineOptions {
  service: ServiceName;
  faults: FaultRules;
  log: RequestLog;
  corsOrigins?: string[];
  // Refuse state-changing requests from pages whose origin is not among corsOrigins (403).
  refuseCrossSite?: boolean;
  // When false, the body stays unread for the handler (a proxy streams it on).
  readBody?: boolean;
  handle: (req: IncomingMessage, res: ServerResponse, rawBody: Buffer) => Promise<void>;
  // The signed-in caller's e-mail, for the request log and fault rules scoped to a user.
  identify?: (req: IncomingMessage) => Promise<string | null>;
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export function sendJson(res: ServerResponse, status: number, body: unknown, headers: Record<string, string> = {}): void {
  if (res.headersSent || res.destroyed) return;
  for (const [name, value] of Object.entries(headers)) res.setHeader(name, value);
  if (body === undefined || status === 204) {
    res.statusCode = status;
    res.end();
    return;
  }
  const text = JSON.stringify(body);
  res.statusCode = status;
  res.setHeader('Content-Type', 'application/json; charset=utf-8');
  res.setHeader('Content-Length', Buffer.byteLength(text));
  res.end(text);
}

function headerRecord(req: IncomingMessage): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [name, value] of Object.entries(req.headers)) {
    if (value !== undefined) out[name] = Array.isArray(value) ? value.join(', ') : value;
  }
  return out;
}

function loggedBody(raw: Buffer, contentType: string | undefined): unknown {
  if (raw.length === 0) return null;
  if (contentType?.includes('json')) {
    try {
      return JSON.parse(raw.toString('utf8'));
    } catch {
      /* logged as text below */
    }
  }
  if (contentType?.startsWith('multipart/')) return `<multipart ${raw.length} bytes>`;
  return raw.toString('utf8').slice(0, 4096);
}

export function createPipeline(options: PipelineOptions) {
  const { service, faults, log } = options;
  return async (req: IncomingMessage, res: ServerResponse): Promise<void> => {
    const url = new URL(req.url ?? '/', 'http://localhost');
    const method = (req.method ?? 'GET').toUpperCase();
    try {
      const rawBody = options.readBody === false ? Buffer.alloc(0) : await readRawBody(req);
      const user = options.identify && (log.enabled || faults.needsUser()) ? ((await options.identify(req))?.toLowerCase() ?? null) : null;
      const entry = log.record({
        service,
        at: new Date().toISOString(),
        method,
        path: url.pathname,
        query: Object.fromEntries(url.searchParams),
        headers: headerRecord(req),
        body: redactLoggedBody(url.pathname, loggedBody(rawBody, req.headers['content-type'])),
        status: null,
        user,
      });
      res.on('finish', () => {
        entry.status = res.statusCode;
      });

      if (options.corsOrigins && applyCors(req, res, options.corsOrigins)) return;
      if (options.refuseCrossSite) refuseCrossSite(req, options.corsOrigins ?? []);

      const fault = method === 'OPTIONS' ? null : faults.take(service, method, url.pathname, user, rawBody.toString('utf8'));
      if (fault) {
        if (fault.delayMs > 0) await sleep(fault.delayMs);
        switch (fault.action.kind) {
          case 'hang':
            // Never answered; the socket closes when the client gives up or the server stops.
            return;
          case 'drop':
            req.socket.destroy();
            return;
          case 'answer':
            sendJson(res, fault.action.status, fault.action.body);
            return;
          case 'commit-then-drop': {
            // Run the handler against a response that is never sent, then cut the connection.
            const socket = req.socket;
            const swallow = new Proxy(res, {
              get(target, prop) {
                if (prop === 'end' || prop === 'write' || prop === 'writeHead') return () => swallow;
                const value = Reflect.get(target, prop);
                return typeof value === 'function' ? value.bind(target) : value;
              },
            });
            try {
              await options.handle(req, swallow, rawBody);
            } catch {
              /* the answer is lost anyway */
            }
            socket.destroy();
            return;
          }
          case 'pass':
            break;
        }
      }
      await options.handle(req, res, rawBody);
    } catch (error) {
      if (error instanceof HttpError) sendJson(res, error.status, { error: error.message });
      else {
        console.error(`[${service}] ${method} ${url.pathname}:`, error);
        sendJson(res, 500, { error: 'Terjadi kesalahan pada server.' });
      }
    }
  };
}
