// The test-control surface, served under /__control on the API address only when started for tests.
import type Database from 'better-sqlite3';
import type { IncomingMessage, ServerResponse } from 'node:http';
import type { Auth } from '../auth/auth.js';
import { AI_TABLES, SHOP_TABLES } from '../db/schema.js';
import { parseJsonBody, readRawBody } from '../http/body.js';
import { sendJson } from '../http/serve.js';
import { insertBulkSales, readBulkSalesRequest } from '../seed/bulk-sales.js';
import { demoFixture } from '../seed/demo.js';
import { loadFixture, type Fixture } from '../seed/fixture.js';
import type { AiDeps } from '../ai/routes/deps.js';
import { ACTION_LIFETIME_MS } from '../ai/staff/conversations.js';
import type { ApiSettings } from '../api/context.js';
import type { FakeProviderScript } from '../ai/providers/fake/script.js';
import type { Clock } from './clock.js';
import { validateFaultRule, type FaultRules } from './faults.js';
import type { RequestLog } from './request-log.js';

export const CONTROL_PREFIX = '/__control';
const AUTH_TABLES = ['verification', 'account', 'session', `"user"`];

export interface ControlDeps {
  db: Database.Database;
  auth: Auth;
  clock: Clock;
  faults: FaultRules;
  log: RequestLog;
  settings: ApiSettings;
  defaults: Pick<ApiSettings, 'probeMessage' | 'conflictCheck'>;
  ai: AiDeps;
  fakeProviders: FakeProviderScript;
}

// Empties the shop; with keepAccounts the sign-in accounts stay (their sessions end).
export function resetData(db: Database.Database, keepAccounts = false): void {
  db.transaction(() => {
    for (const table of [...AI_TABLES, ...SHOP_TABLES]) db.prepare(`DELETE FROM ${table}`).run();
    for (const table of keepAccounts ? ['verification', 'session'] : AUTH_TABLES) db.prepare(`DELETE FROM ${table}`).run();
  })();
}

export function createControlHandler(deps: ControlDeps) {
  const seed = async (body: { fixture?: Fixture; demo?: boolean }) => {
    const fixture = body.demo ? demoFixture(deps.clock.now()) : (body.fixture ?? {});
    return loadFixture(deps.db, deps.auth, fixture, deps.clock.nowIso());
  };

  // One control request at a time: a reset must not interleave with another reset's sign-ups.
  let queue: Promise<void> = Promise.resolve();
  return (req: IncomingMessage, res: ServerResponse): Promise<void> => {
    const run = queue.then(() => handle(req, res));
    queue = run.catch(() => {});
    return run;
  };

  async function handle(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const url = new URL(req.url ?? '/', 'http://localhost');
    const route = `${req.method} ${url.pathname.slice(CONTROL_PREFIX.length)}`;
    const body = (parseJsonBody(await readRawBody(req), req.headers['content-type']) ?? {}) as Record<string, unknown>;
    try {
      switch (route) {
        case 'POST /reset': {
          resetData(deps.db, body.keep_accounts === true);
          deps.faults.clear();
          deps.log.clear();
          deps.fakeProviders.clear();
          deps.clock.set(null);
          deps.ai.streams.clear();
          deps.ai.quota.clear();
          deps.ai.staff.clear();
          deps.ai.keys.clear();
          deps.ai.connect?.grants.clear();
          Object.assign(deps.settings, deps.defaults);
          const seeded = body.fixture || body.demo ? await seed(body) : null;
          return sendJson(res, 200, { seeded });
        }
        case 'POST /seed':
          return sendJson(res, 200, await seed(body));
        case 'POST /bulk-sales':
          return sendJson(res, 200, insertBulkSales(deps.db, readBulkSalesRequest(body, deps.clock.now())));
        case 'GET /requests':
          return sendJson(res, 200, deps.log.list(url.searchParams.get('service') ?? undefined, url.searchParams.get('user') ?? undefined));
        case 'DELETE /requests':
          deps.log.clear();
          return sendJson(res, 204, undefined);
        case 'GET /faults':
          return sendJson(res, 200, deps.faults.list());
        case 'POST /faults':
          deps.faults.add(validateFaultRule(body));
          return sendJson(res, 201, deps.faults.list());
        case 'DELETE /faults':
          deps.faults.clear(url.searchParams.get('user') ?? undefined);
          return sendJson(res, 204, undefined);
        case 'POST /clock':
          deps.clock.set((body.now as string | null | undefined) ?? null);
          return sendJson(res, 200, { now: deps.clock.nowIso() });
        case 'POST /settings':
          if (typeof body.probe_message === 'string') deps.settings.probeMessage = body.probe_message;
          if (typeof body.conflict_check === 'boolean') deps.settings.conflictCheck = body.conflict_check;
          return sendJson(res, 200, deps.settings);
        case 'POST /ai-streams':
          deps.ai.streams.add(body);
          return sendJson(res, 201, deps.ai.streams.list());
        case 'GET /ai-streams':
          return sendJson(res, 200, deps.ai.streams.list());
        case 'DELETE /ai-streams':
          deps.ai.streams.clear();
          return sendJson(res, 204, undefined);
        case 'POST /ai-quota': {
          const user = deps.db.prepare(`SELECT id FROM "user" WHERE email = ?`).get(String(body.email ?? '').toLowerCase()) as
            { id: string } | undefined;
          if (!user || !Number.isInteger(body.used) || (body.used as number) < 0)
            throw new Error('email of an account and used (tokens) expected');
          deps.ai.quota.setUsed(user.id, body.used as number, deps.clock.now());
          return sendJson(res, 200, deps.ai.quota.status(user.id, deps.clock.now()));
        }
        // How long the next actions proposed to one account wait for confirmation (milliseconds, at most the usual wait).
        case 'POST /ai-action-lifetime': {
          const user = deps.db.prepare(`SELECT id FROM "user" WHERE email = ?`).get(String(body.email ?? '').toLowerCase()) as
            { id: string } | undefined;
          const ms = body.ms as number;
          if (!user || !Number.isInteger(ms) || ms < 1 || ms > ACTION_LIFETIME_MS) {
            throw new Error(`email of an account and ms (1 to ${ACTION_LIFETIME_MS}) expected`);
          }
          deps.ai.staff.setLifetime(user.id, ms);
          return sendJson(res, 200, { email: body.email, ms });
        }
        // The fake AI providers: the turns they answer next (per protocol, in order), and what they received.
        case 'POST /ai-providers/turns':
          return sendJson(res, 201, { queued: deps.fakeProviders.add(body.protocol, body.turns) });
        case 'GET /ai-providers/requests':
          return sendJson(res, 200, deps.fakeProviders.list(url.searchParams.get('protocol') ?? undefined));
        case 'DELETE /ai-providers':
          deps.fakeProviders.clear();
          return sendJson(res, 204, undefined);
        default:
          return sendJson(res, 404, { error: 'unknown control route' });
      }
    } catch (error) {
      return sendJson(res, 400, { error: error instanceof Error ? error.message : String(error) });
    }
  }
}
