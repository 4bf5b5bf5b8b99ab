// Starts the shop API, the sign-in service and the web edition host on loopback, and stops them.
import { mkdirSync } from 'node:fs';
import http, { type Server } from 'node:http';
import https from 'node:https';
import type { AddressInfo } from 'node:net';
import path from 'node:path';
import type { Socket } from 'node:net';
import { AiQuota } from './ai/quota/quota.js';
import type { AiDeps } from './ai/routes/deps.js';
import { StaffConversations } from './ai/staff/conversations.js';
import { OwnKeyVault } from './ai/staff/own-key-vault.js';
import { StreamKnobRules } from './ai/stream/knobs.js';
import { createOwnKeyChat } from './ai/providers/chat-route.js';
import { ownKeySettings, type OwnKeySettings } from './ai/providers/index.js';
import { FakeProviderScript } from './ai/providers/fake/script.js';
import { FAKE_PROVIDER_PREFIX, createFakeProviderHandler, fakeProviderBaseUrls } from './ai/providers/fake/server.js';
import type { Protocol } from './ai/providers/types.js';
import { createMcpApp } from './ai/mcp/mcp-app.js';
import { AiConnectGrants } from './ai/oauth/grants.js';
import { TicketSigner } from './ai/oauth/ticket.js';
import { createApiHandler } from './api/handler.js';
import { findSession, type ApiSettings } from './api/context.js';
import { createAuth, migrateAuth } from './auth/auth.js';
import { loadOrCreateSecret } from './auth/secret.js';
import { createAuthHandler } from './auth/server.js';
import { Clock } from './control/clock.js';
import { FaultRules } from './control/faults.js';
import { RequestLog } from './control/request-log.js';
import { CONTROL_PREFIX, createControlHandler } from './control/routes.js';
import { TEST_STREAM_PATH, serveTestStream } from './control/test-stream.js';
import { openDatabase } from './db/open.js';
import { ALLOWED_ORIGINS } from './http/cors.js';
import { createPipeline } from './http/serve.js';
import { seedDemo } from './seed/demo.js';
import { loadOrCreateCertificate } from './tls.js';
import { createWebHostHandler } from './web/host.js';

export const PROBE_MESSAGE = 'Pelvin API';
export const HOSTNAME = 'localhost';

export interface ServiceOptions {
  apiPort: number;
  authPort: number;
  webPort: number;
  webHttpsPort: number;
  dataDir: string;
  // ":memory:" keeps nothing between runs.
  database: string;
  webRoot: string;
  seedDemo: boolean;
  testControl: boolean;
  // Extra origins allowed to call the API and the sign-in service with credentials.
  extraOrigins?: string[];
}

export interface RunningServices {
  urls: { api: string; auth: string; authBase: string; web: string; webHttps: string; aiProviders: Record<Protocol, string> | null };
  seededDemo: boolean;
  // Where own keys may go; the fake providers are allowed in the test and demo modes.
  ownKey: OwnKeySettings;
  close(): Promise<void>;
}

interface Listening {
  servers: Server[];
  port: number;
}

const FREE_PORT_ATTEMPTS = 20;

// Answers null once listening, else the error code.
function listenOn(server: Server, port: number, host: string): Promise<string | null> {
  return new Promise((resolve) => {
    server.once('error', (error: NodeJS.ErrnoException) => resolve(error.code ?? 'ERROR'));
    server.listen(port, host, () => resolve(null));
  });
}

// Listens on the IPv4 and IPv6 loopback addresses with one port, so "localhost" reaches this server either
// way. The port must be free on both, or a client resolving ::1 first would reach another process.
async function listenLoopback(make: () => Server, port: number): Promise<Listening> {
  for (let attempt = 0; attempt < FREE_PORT_ATTEMPTS; attempt++) {
    const first = make();
    const v4 = await listenOn(first, port, '127.0.0.1');
    if (v4) throw new Error(`cannot listen on 127.0.0.1:${port} (${v4})`);
    const actual = (first.address() as AddressInfo).port;
    const second = make();
    const v6 = await listenOn(second, actual, '::1');
    if (!v6) return { servers: [first, second], port: actual };
    if (v6 !== 'EADDRINUSE') return { servers: [first], port: actual }; // no IPv6 loopback here
    await new Promise<void>((resolve) => first.close(() => resolve()));
    if (port !== 0) throw new Error(`cannot listen on [::1]:${port} (EADDRINUSE)`);
  }
  throw new Error('no port is free on both loopback addresses');
}

function trackSockets(server: Server, sockets: Set<Socket>) {
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
}

export async function startServices(options: ServiceOptions): Promise<RunningServices> {
  mkdirSync(options.dataDir, { recursive: true });
  const db = openDatabase(options.database === ':memory:' ? ':memory:' : path.resolve(options.database));
  const tls = loadOrCreateCertificate(options.dataDir);
  const clock = new Clock();
  const faults = new FaultRules();
  const log = new RequestLog();
  log.enabled = options.testControl;
  const sockets = new Set<Socket>();
  const origins = [...ALLOWED_ORIGINS, ...(options.extraOrigins ?? [])];

  // Ports come first: the sign-in service needs its own address, and 0 picks a free port.
  let apiListener: (req: http.IncomingMessage, res: http.ServerResponse) => void = () => {};
  let authListener = apiListener;
  let webListener = apiListener;
  const api = await listenLoopback(() => http.createServer((q, s) => apiListener(q, s)), options.apiPort);
  const authServer = await listenLoopback(() => https.createServer(tls, (q, s) => authListener(q, s)), options.authPort);
  const web = await listenLoopback(() => http.createServer((q, s) => webListener(q, s)), options.webPort);
  const webHttps = await listenLoopback(() => https.createServer(tls, (q, s) => webListener(q, s)), options.webHttpsPort);
  const all = [api, authServer, web, webHttps].flatMap((l) => l.servers);
  all.forEach((server) => trackSockets(server, sockets));

  const urls = {
    api: `http://${HOSTNAME}:${api.port}`,
    auth: `https://${HOSTNAME}:${authServer.port}`,
    authBase: '',
    web: `http://${HOSTNAME}:${web.port}`,
    webHttps: `https://${HOSTNAME}:${webHttps.port}`,
    aiProviders: null as Record<Protocol, string> | null,
  };
  const fakeScript = new FakeProviderScript();
  const withFakeProviders = options.testControl || options.seedDemo;
  const fakeProviders = withFakeProviders ? createFakeProviderHandler(fakeScript) : null;
  if (withFakeProviders) urls.aiProviders = fakeProviderBaseUrls(urls.auth);
  const ownKey = ownKeySettings(withFakeProviders ? { origin: urls.auth, ca: tls.cert } : null);
  const secret = loadOrCreateSecret(options.database === ':memory:' ? null : options.dataDir);
  const { auth, google } = createAuth({
    db,
    origin: urls.auth,
    secret,
    trustedOrigins: [...origins, urls.web, urls.webHttps],
  });
  await migrateAuth(auth, db);
  urls.authBase = `${urls.auth}/api/auth`;

  const defaults = { probeMessage: PROBE_MESSAGE, conflictCheck: false };
  const settings: ApiSettings = { ...defaults, publicOrigin: urls.api };
  const ai: AiDeps = {
    quota: new AiQuota(db),
    streams: new StreamKnobRules(),
    ownKeyChat: createOwnKeyChat(ownKey),
    staff: new StaffConversations(),
    keys: new OwnKeyVault(secret),
  };
  const grants = new AiConnectGrants();
  const tickets = new TicketSigner(secret);
  const mcpApp = createMcpApp({ db, grants, tickets, now: () => clock.now(), apiOrigin: urls.api, consentOrigin: urls.web });
  ai.connect = { grants, tickets, handle: mcpApp };
  const apiPipeline = createPipeline({
    service: 'api',
    faults,
    log,
    corsOrigins: [...origins, urls.web, urls.webHttps],
    refuseCrossSite: true,
    handle: createApiHandler({ db, auth, clock, settings, ai, ownKey }),
    identify: async (req) => (await findSession(auth, req).catch(() => null))?.user.email ?? null,
  });
  const control = options.testControl
    ? createControlHandler({ db, auth, clock, faults, log, settings, defaults, ai, fakeProviders: fakeScript })
    : null;
  const testStream = options.testControl
    ? createPipeline({ service: 'api', faults, log, corsOrigins: [...origins, urls.web, urls.webHttps], handle: serveTestStream })
    : null;
  apiListener = (req, res) => {
    const path = (req.url ?? '').split('?')[0];
    if (control && path.startsWith(CONTROL_PREFIX)) void control(req, res);
    else if (testStream && path === TEST_STREAM_PATH) void testStream(req, res);
    else void apiPipeline(req, res);
  };
  const authPipeline = createPipeline({
    service: 'auth',
    faults,
    log,
    corsOrigins: [...origins, urls.web, urls.webHttps],
    handle: createAuthHandler(auth, google, urls.auth, [...origins, urls.web, urls.webHttps]),
  });
  // The fake providers stay out of the pipeline: its request log would record the keys they receive.
  authListener = (req, res) => {
    if (fakeProviders && (req.url ?? '').startsWith(FAKE_PROVIDER_PREFIX)) void fakeProviders(req, res);
    else void authPipeline(req, res);
  };
  const webHandler = createWebHostHandler({ webRoot: options.webRoot, apiOrigin: urls.api, authOrigin: urls.auth });
  const webPipeline = createPipeline({ service: 'web', faults, log, readBody: false, handle: (req, res) => webHandler(req, res) });
  webListener = (req, res) => void webPipeline(req, res);

  const seededDemo = options.seedDemo ? await seedDemo(db, auth, clock.now()) : false;

  let closing: Promise<void> | null = null;
  return {
    urls,
    seededDemo,
    ownKey,
    close() {
      closing ??= (async () => {
        await Promise.all(
          all.map((server) =>
            new Promise<void>((resolve) => {
              server.close(() => resolve());
            }).catch(() => {}),
          ),
        );
        db.close();
      })();
      for (const socket of sockets) socket.destroy();
      return closing;
    },
  };
}
