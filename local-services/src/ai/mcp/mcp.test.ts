import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { UnauthorizedError } from '@modelcontextprotocol/sdk/client/auth.js';
import { StreamableHTTPClientTransport } from '@modelcontextprotocol/sdk/client/streamableHttp.js';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SeededShop } from '../../seed/fixture.js';
import { AI_NOW, aiShopFixture } from '../../test-support/ai-shop.js';
import { request } from '../../test-support/http.js';
import { connectTestApp, MemoryOAuthProvider, testAppMetadata, TEST_APP_REDIRECT } from '../../test-support/mcp-client.js';
import { startTestServices, type TestServices } from '../../test-support/services.js';
import { APPROVE_TEXTS } from '../oauth/approve.js';
import { TICKET_LIFETIME_MS } from '../oauth/ticket.js';
import { toolNotOffered } from './tool-server.js';

let s: TestServices;
let shop: SeededShop;
const admin = () => shop.users[0];
const cashier = () => shop.users[1];
const outsider = () => shop.users[2];
const storeId = () => shop.stores[0].id;
const otherStoreId = () => shop.stores[1].id;
const mcpUrl = () => `${s.urls.api}/mcp`;

beforeAll(async () => {
  s = await startTestServices();
});
afterAll(async () => {
  await s.close();
});
beforeEach(async () => {
  shop = await s.reset(aiShopFixture());
  await s.control('POST', '/clock', { now: AI_NOW.toISOString() });
});
afterEach(() => {
  vi.restoreAllMocks();
});

type User = SeededShop['users'][number];

// The SDK client registers and starts the authorization; the authorize step answers with the consent page.
async function startAuthorization(provider: MemoryOAuthProvider) {
  const transport = new StreamableHTTPClientTransport(new URL(mcpUrl()), { authProvider: provider });
  await expect(new Client({ name: 't', version: '1' }).connect(transport)).rejects.toThrow(UnauthorizedError);
  const authorize = await request('GET', provider.authorizationUrl!.href);
  expect(authorize.status).toBe(302);
  const consent = new URL(authorize.headers.location!);
  return { transport, consent, ticket: consent.searchParams.get('ticket') ?? '' };
}

const approve = (body: Record<string, unknown>, user: User | null = admin()) => s.api('POST', '/api/oauth/approve', user?.token ?? null, { body });

async function connectedApp(name: string, scope?: string) {
  const provider = new MemoryOAuthProvider(testAppMetadata(name, scope));
  const { transport, ticket } = await startAuthorization(provider);
  const decided = await approve({ ticket, organization_id: storeId(), approved: true });
  expect(decided.status).toBe(200);
  await transport.finishAuth(new URL(decided.json.redirect).searchParams.get('code')!);
  return connectTestApp(mcpUrl(), provider);
}

const firstText = (result: any) => result.content[0].text as string;
const connections = async (store = storeId(), user = admin()) => (await s.api('GET', `/api/ai-connect/connections?organization_id=${store}`, user.token)).json;
const activity = async () => (await s.api('GET', `/api/ai-connect/activity?organization_id=${storeId()}`, admin().token)).json;
const ticketBody = (ticket: string) => JSON.parse(Buffer.from(ticket.split('.')[0], 'base64url').toString('utf8'));

describe('an AI app connecting through the consent page', () => {
  it('registers, is sent to the consent page with a readable signed ticket, and reads the chosen store', async () => {
    const provider = new MemoryOAuthProvider(testAppMetadata('Claude Desktop', 'lumaro:read'));
    const before = Date.now();
    const { transport, consent, ticket } = await startAuthorization(provider);
    expect(consent.origin + consent.pathname).toBe(`${s.urls.web}/ai-connect/authorize`);
    const shown = ticketBody(ticket);
    expect(shown).toMatchObject({ client_name: 'Claude Desktop', scope: 'lumaro:read' });
    expect(shown.exp).toBeGreaterThanOrEqual(before + TICKET_LIFETIME_MS);

    const decided = await approve({ ticket, organization_id: storeId(), approved: true });
    const back = new URL(decided.json.redirect);
    expect(back.origin + back.pathname).toBe(TEST_APP_REDIRECT);
    expect(back.searchParams.get('state')).toBe(new URL(provider.authorizationUrl!).searchParams.get('state'));
    await transport.finishAuth(back.searchParams.get('code')!);

    const { client } = await connectTestApp(mcpUrl(), provider);
    const tools = (await client.listTools()).tools.map((tool) => tool.name);
    expect(tools).toEqual(['store_overview', 'sales_summary', 'top_products', 'low_stock', 'search_products', 'financial_summary']);
    const overview = JSON.parse(firstText(await client.callTool({ name: 'store_overview', arguments: {} })));
    expect(overview).toMatchObject({ name: 'Warung Sari', products: 6, today: { date: '2026-12-17', transaction_count: 2 } });

    const listed = await connections();
    expect(listed).toEqual([
      expect.objectContaining({ name: 'Claude Desktop', organization_name: 'Warung Sari', scope: 'lumaro:read', revoked_at: null }),
    ]);
    expect(listed[0].last_used_at).not.toBeNull();
    expect(await activity()).toEqual([expect.objectContaining({ client_name: 'Claude Desktop', tool: 'store_overview' })]);
    await client.close();
  });

  it('offers and runs writes only with lumaro:write', async () => {
    const reader = await connectedApp('ChatGPT', 'lumaro:read');
    const kopi = shop.stores[0].products[0];
    const change = { name: 'adjust_stock', arguments: { product_id: kopi, expected_stock: 37, new_stock: 50, reason: 'Stok opname' } };
    const refused = await reader.client.callTool(change);
    expect(refused.isError).toBe(true);
    expect(firstText(refused)).toBe(toolNotOffered('adjust_stock'));

    const writer = await connectedApp('Cursor', 'lumaro:read lumaro:write');
    const names = (await writer.client.listTools()).tools.map((tool) => tool.name);
    expect(names).toEqual(expect.arrayContaining(['adjust_stock', 'save_product', 'print_report', 'store_overview']));
    const stock = JSON.parse(firstText(await writer.client.callTool({ name: 'search_products', arguments: { query: 'Kopi Bubuk' } }))).products[0].stock;
    const done = await writer.client.callTool({ ...change, arguments: { ...change.arguments, expected_stock: stock } });
    expect(done.isError).toBeFalsy();
    const after = JSON.parse(firstText(await writer.client.callTool({ name: 'search_products', arguments: { query: 'Kopi Bubuk' } })));
    expect(after.products[0].stock).toBe(50);
    expect((await connections()).map((c: any) => [c.name, c.scope])).toEqual(
      expect.arrayContaining([['ChatGPT', 'lumaro:read'], ['Cursor', 'lumaro:read lumaro:write']]),
    );
    // Newest first; the refused write was never run, so it is not the reader's activity.
    expect((await activity()).map((a: any) => `${a.client_name} ${a.tool}`)).toEqual([
      'Cursor search_products',
      'Cursor adjust_stock',
      'Cursor search_products',
    ]);
  });

  it('cuts the app off when the connection is revoked: its tokens and its refresh end', async () => {
    const app = await connectedApp('OpenAI Codex');
    const refreshToken = app.provider.saved!.refresh_token!;
    const [connection] = await connections();
    expect((await s.api('DELETE', `/api/ai-connect/connections/${connection.id}?organization_id=${storeId()}`, admin().token)).status).toBe(204);
    await expect(app.client.callTool({ name: 'store_overview', arguments: {} })).rejects.toThrow();
    const refreshed = await request('POST', `${s.urls.api}/token`, {
      headers: { 'content-type': 'application/x-www-form-urlencoded' },
      raw: new URLSearchParams({ grant_type: 'refresh_token', refresh_token: refreshToken, client_id: app.provider.info!.client_id }).toString(),
    });
    expect(refreshed.status).toBe(400);
    expect(refreshed.json.error).toBe('invalid_grant');
    expect((await connections())[0].revoked_at).not.toBeNull();
  });

  it('revokes only a connection of the store named, for its admins', async () => {
    await connectedApp('Claude');
    const [connection] = await connections();
    const revoke = (store: string, user: User) => s.api('DELETE', `/api/ai-connect/connections/${connection.id}?organization_id=${store}`, user.token);
    expect((await revoke(otherStoreId(), outsider())).status).toBe(404);
    expect((await revoke(storeId(), cashier())).status).toBe(403);
    expect((await s.api('GET', `/api/ai-connect/connections?organization_id=${storeId()}`, cashier().token)).status).toBe(403);
    expect((await connections())[0].revoked_at).toBeNull();
  });
});

describe('the code exchange', () => {
  it('takes a code once, and only with the verifier of its challenge', async () => {
    const provider = new MemoryOAuthProvider(testAppMetadata('Claude'));
    const { ticket } = await startAuthorization(provider);
    const code = new URL((await approve({ ticket, organization_id: storeId(), approved: true })).json.redirect).searchParams.get('code')!;
    const exchange = (verifier: string) =>
      request('POST', `${s.urls.api}/token`, {
        headers: { 'content-type': 'application/x-www-form-urlencoded' },
        raw: new URLSearchParams({ grant_type: 'authorization_code', code, code_verifier: verifier, redirect_uri: TEST_APP_REDIRECT, client_id: provider.info!.client_id }).toString(),
      });
    expect((await exchange('x'.repeat(50))).json.error).toBe('invalid_grant');
    const first = await exchange(provider.verifier);
    expect(first.status).toBe(200);
    expect(first.json).toMatchObject({ token_type: 'bearer', scope: 'lumaro:read' });
    expect((await exchange(provider.verifier)).json.error).toBe('invalid_grant');
  });
});

describe('the consent decision', () => {
  it('refuses with the app sent back an access_denied and no code, and the ticket is spent', async () => {
    const { ticket } = await startAuthorization(new MemoryOAuthProvider(testAppMetadata('Claude')));
    const refused = await approve({ ticket, approved: false });
    const back = new URL(refused.json.redirect);
    expect(back.searchParams.get('error')).toBe('access_denied');
    expect(back.searchParams.has('code')).toBe(false);
    expect(await approve({ ticket, organization_id: storeId(), approved: true })).toMatchObject({ status: 409, json: { error: APPROVE_TEXTS.used } });
    expect(await connections()).toEqual([]);
  });

  it('answers each bad decision with its text and leaves the ticket usable where the user can still choose', async () => {
    const { ticket } = await startAuthorization(new MemoryOAuthProvider(testAppMetadata('Claude', 'lumaro:read')));
    const [body, signature] = ticket.split('.');
    const widened = Buffer.from(JSON.stringify({ ...ticketBody(ticket), scope: 'lumaro:read lumaro:write' })).toString('base64url');
    const cases: [string, Record<string, unknown>, User | null, number, string][] = [
      ['a store the user does not administer', { ticket, organization_id: otherStoreId(), approved: true }, admin(), 403, APPROVE_TEXTS.notAdmin],
      ['a cashier of the store', { ticket, organization_id: storeId(), approved: true }, cashier(), 403, APPROVE_TEXTS.notAdmin],
      ['no store when allowing', { ticket, approved: true }, admin(), 403, APPROVE_TEXTS.notAdmin],
      ['a wider scope than the ticket', { ticket, organization_id: storeId(), approved: true, scope: 'lumaro:read lumaro:write' }, admin(), 400, APPROVE_TEXTS.scopeChanged],
      ['a ticket whose scope was edited', { ticket: `${widened}.${signature}`, organization_id: storeId(), approved: true }, admin(), 400, APPROVE_TEXTS.invalidTicket],
      ['a ticket without its signature', { ticket: body, organization_id: storeId(), approved: true }, admin(), 400, APPROVE_TEXTS.invalidTicket],
      ['no decision', { ticket, organization_id: storeId() }, admin(), 400, APPROVE_TEXTS.invalidBody],
    ];
    for (const [what, request, user, status, error] of cases) {
      expect(await approve(request, user), what).toMatchObject({ status, json: { error } });
    }
    expect((await approve({ ticket, organization_id: storeId(), approved: true }, null)).status).toBe(401);
    expect((await approve({ ticket, organization_id: storeId(), approved: true })).status).toBe(200);
  });

  it('refuses an expired ticket', async () => {
    const { ticket } = await startAuthorization(new MemoryOAuthProvider(testAppMetadata('Claude')));
    const now = Date.now();
    vi.spyOn(Date, 'now').mockReturnValue(now + TICKET_LIFETIME_MS + 1);
    expect(await approve({ ticket, organization_id: storeId(), approved: true })).toMatchObject({ status: 400, json: { error: APPROVE_TEXTS.expired } });
  });

  it('lists the stores the user administers', async () => {
    const eligible = async (user: User) => (await s.api('GET', '/api/ai-connect/eligible-stores', user.token)).json;
    expect(await eligible(admin())).toEqual([{ id: storeId(), name: 'Warung Sari' }]);
    expect(await eligible(cashier())).toEqual([]);
    expect(await eligible(outsider())).toEqual([{ id: otherStoreId(), name: 'Toko Lain' }]);
  });
});

describe('client registration', () => {
  const register = (redirect: string) =>
    request('POST', `${s.urls.api}/register`, { body: testAppMetadata('App', undefined, redirect) });

  it.each([
    ['https', 'https://chatgpt.example/connector/callback', 201],
    ['http on 127.0.0.1', 'http://127.0.0.1:33418/callback', 201],
    ['http on localhost', 'http://localhost/callback', 201],
    ['an app scheme', 'cursor://anysphere.cursor-retrieval/oauth/callback', 201],
    ['a reverse-domain app scheme', 'com.example.app:/oauth2redirect', 201],
    ['http to another host', 'http://example.com/callback', 400],
    ['javascript', 'javascript:alert(document.domain)//', 400],
    ['data', 'data:text/html,<script>alert(1)</script>', 400],
    ['file', 'file:///etc/passwd', 400],
    ['a fragment', 'https://app.example/cb#frag', 400],
    ['not a URL', 'callback', 400],
  ])('%s redirect address: %s', async (_what, redirect, status) => {
    expect((await register(redirect)).status).toBe(status);
  });

  it('sends an unknown scope back to the app instead of to the consent page', async () => {
    const provider = new MemoryOAuthProvider(testAppMetadata('Claude', 'lumaro:read lumaro:admin'));
    const transport = new StreamableHTTPClientTransport(new URL(mcpUrl()), { authProvider: provider });
    await expect(new Client({ name: 't', version: '1' }).connect(transport)).rejects.toThrow(UnauthorizedError);
    const answer = await request('GET', provider.authorizationUrl!.href);
    const back = new URL(answer.headers.location!);
    expect(back.origin + back.pathname).toBe(TEST_APP_REDIRECT);
    expect(back.searchParams.get('error')).toBe('invalid_scope');
  });
});
