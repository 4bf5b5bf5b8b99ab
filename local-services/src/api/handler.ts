import type { IncomingMessage, ServerResponse } from 'node:http';
import { parseJsonBody } from '../http/body.js';
import { HttpError } from '../http/errors.js';
import { Reply, StreamReply } from '../http/router.js';
import { sendJson } from '../http/serve.js';
import { ApiContext, type ApiDeps } from './context.js';
import { isMcpAppPath } from '../ai/mcp/mcp-app.js';
import { apiRoutes } from './routes.js';

// The web edition reaches the API under /api of its own origin; the same paths answer with that prefix.
const OPTIONAL_PREFIX = '/api';

export function createApiHandler(deps: ApiDeps) {
  const router = apiRoutes();
  return async (req: IncomingMessage, res: ServerResponse, rawBody: Buffer): Promise<void> => {
    const url = new URL(req.url ?? '/', 'http://localhost');
    let path = url.pathname;
    if (path === OPTIONAL_PREFIX || path.startsWith(`${OPTIONAL_PREFIX}/`)) path = path.slice(OPTIONAL_PREFIX.length) || '/';
    const method = (req.method ?? 'GET').toUpperCase();
    // The MCP and OAuth paths are served by the SDK's handlers, which read their bodies their own way.
    if (deps.ai?.connect && isMcpAppPath(path)) return deps.ai.connect.handle(req, res, rawBody, path);
    const found = router.match(method === 'HEAD' ? 'GET' : method, path);
    if (found === null) throw new HttpError(404, 'Alamat tidak ditemukan.');
    if (found === 'method') throw new HttpError(405, 'Metode tidak didukung untuk alamat ini.');
    const isMultipart = req.headers['content-type']?.toLowerCase().startsWith('multipart/') ?? false;
    const body = isMultipart ? undefined : parseJsonBody(rawBody, req.headers['content-type']);
    const ctx = new ApiContext(deps, req, method, path, url.searchParams, found.params, rawBody, body);
    const result = await found.handler(ctx);
    if (result instanceof StreamReply) return result.send(res);
    if (result instanceof Reply) {
      if (result.raw) {
        res.statusCode = result.status;
        for (const [name, value] of Object.entries(result.headers)) res.setHeader(name, value);
        res.setHeader('Content-Length', result.raw.length);
        res.end(method === 'HEAD' ? undefined : result.raw);
        return;
      }
      sendJson(res, result.status, result.body, result.headers);
      return;
    }
    sendJson(res, 200, result);
  };
}
