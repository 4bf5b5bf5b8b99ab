// The MCP and OAuth endpoints on the shop API's address, as the SDK serves them: its OAuth handlers with our
// provider (metadata, registration, authorize, token, revoke) and the Streamable HTTP transport at /mcp behind
// its bearer check, with a fresh server instance per request.
import { authorizationHandler } from '@modelcontextprotocol/sdk/server/auth/handlers/authorize.js';
import { clientRegistrationHandler } from '@modelcontextprotocol/sdk/server/auth/handlers/register.js';
import { revocationHandler } from '@modelcontextprotocol/sdk/server/auth/handlers/revoke.js';
import { tokenHandler } from '@modelcontextprotocol/sdk/server/auth/handlers/token.js';
import {
  createOAuthMetadata,
  getOAuthProtectedResourceMetadataUrl,
  mcpAuthMetadataRouter,
} from '@modelcontextprotocol/sdk/server/auth/router.js';
import { requireBearerAuth } from '@modelcontextprotocol/sdk/server/auth/middleware/bearerAuth.js';
import { StreamableHTTPServerTransport } from '@modelcontextprotocol/sdk/server/streamableHttp.js';
import { createMcpExpressApp } from '@modelcontextprotocol/sdk/server/express.js';
import type { AuthInfo } from '@modelcontextprotocol/sdk/server/auth/types.js';
import type { IncomingMessage, ServerResponse } from 'node:http';
import type { AiConnectGrants } from '../oauth/grants.js';
import { createOAuthProvider } from '../oauth/provider.js';
import { KNOWN_SCOPES } from '../oauth/scopes.js';
import type { TicketSigner } from '../oauth/ticket.js';
import { createToolServer, type ToolServerDeps } from './tool-server.js';

export const MCP_PATH = '/mcp';

// The paths this app answers; every other path stays with the shop API's router.
const OWN_PATHS = [MCP_PATH, '/authorize', '/token', '/register', '/revoke'];
export const isMcpAppPath = (path: string) => OWN_PATHS.includes(path) || path.startsWith('/.well-known/oauth-');

export interface McpAppOptions extends ToolServerDeps {
  grants: AiConnectGrants;
  tickets: TicketSigner;
  // The API's own origin: the issuer, and the MCP server's address under it.
  apiOrigin: string;
  consentOrigin: string;
}

// What the SDK's express app hands a route: node's messages with its additions.
type McpRequest = IncomingMessage & { body?: unknown; auth?: AuthInfo };
type McpResponse = ServerResponse & { status(code: number): McpResponse; set(name: string, value: string): McpResponse; json(body: unknown): void };

const JSON_RPC_METHOD_NOT_ALLOWED = { jsonrpc: '2.0', error: { code: -32000, message: 'Method not allowed.' }, id: null };

export function createMcpApp(options: McpAppOptions) {
  const provider = createOAuthProvider({ grants: options.grants, tickets: options.tickets, consentOrigin: options.consentOrigin });
  const mcpUrl = new URL(`${options.apiOrigin}${MCP_PATH}`);
  // The stand-in's tests register many clients in a row; the router's per-address limits would refuse them.
  const noLimit = { rateLimit: false as const };
  // The SDK's own app: Host checked against loopback names (no DNS rebinding), JSON bodies.
  const app = createMcpExpressApp({ host: 'localhost' });
  app.disable('x-powered-by');
  // The SDK's router pieces one by one, for one difference: the authorization server lists both scopes, while
  // the resource metadata names none. SDK clients ask for the resource's whole list when it has one, which
  // would make every app ask for writes; without it each app asks for what it was configured with (reading
  // by default), and an app that needs changes asks for lumaro:write itself.
  const oauthMetadata = createOAuthMetadata({ provider, issuerUrl: new URL(options.apiOrigin), scopesSupported: [...KNOWN_SCOPES] });
  app.use(mcpAuthMetadataRouter({ oauthMetadata, resourceServerUrl: mcpUrl, resourceName: 'Lumaro' }));
  app.use('/authorize', authorizationHandler({ provider, ...noLimit }));
  app.use('/token', tokenHandler({ provider, ...noLimit }));
  app.use('/register', clientRegistrationHandler({ clientsStore: provider.clientsStore, ...noLimit }));
  app.use('/revoke', revocationHandler({ provider, ...noLimit }));

  const bearer = requireBearerAuth({ verifier: provider, resourceMetadataUrl: getOAuthProtectedResourceMetadataUrl(mcpUrl) });
  app.all(MCP_PATH, bearer, async (req: McpRequest, res: McpResponse) => {
    // Stateless: no session to resume or to stream to, so only POST carries messages.
    if (req.method !== 'POST') {
      res.status(405).set('Allow', 'POST').json(JSON_RPC_METHOD_NOT_ALLOWED);
      return;
    }
    const connectionId = req.auth?.extra?.connectionId;
    const connection = typeof connectionId === 'string' ? options.grants.connection(connectionId) : undefined;
    if (!connection || !req.auth) {
      res.status(401).json({ error: 'invalid_token' });
      return;
    }
    options.grants.markUsed(connection);
    const server = createToolServer(options, connection, req.auth.scopes);
    const transport = new StreamableHTTPServerTransport({ sessionIdGenerator: undefined, enableJsonResponse: true });
    res.on('close', () => {
      void transport.close();
      void server.close();
    });
    await server.connect(transport);
    await transport.handleRequest(req, res, req.body);
  });

  // The pipeline has read the body already; it is handed over parsed, as the SDK's own parsers would leave it.
  return (req: IncomingMessage, res: ServerResponse, rawBody: Buffer, path: string): Promise<void> => {
    const url = new URL(req.url ?? '/', 'http://localhost');
    req.url = `${path}${url.search}`;
    (req as IncomingMessage & { body?: unknown }).body = parseBody(rawBody, req.headers['content-type']);
    return new Promise<void>((resolve) => {
      res.on('finish', () => resolve());
      res.on('close', () => resolve());
      app(req, res, () => {
        if (!res.headersSent) res.writeHead(404, { 'Content-Type': 'application/json' }).end(JSON.stringify({ error: 'Alamat tidak ditemukan.' }));
        resolve();
      });
    });
  };
}

function parseBody(raw: Buffer, contentType: string | undefined): unknown {
  if (raw.length === 0) return undefined;
  const type = (contentType ?? '').split(';')[0].trim().toLowerCase();
  try {
    if (type === 'application/json') return JSON.parse(raw.toString('utf8'));
    if (type === 'application/x-www-form-urlencoded') return Object.fromEntries(new URLSearchParams(raw.toString('utf8')));
  } catch {
    // Broken JSON goes on as text, which the transport's own validation refuses (its stream is read already).
    return raw.toString('utf8');
  }
  return undefined;
}
