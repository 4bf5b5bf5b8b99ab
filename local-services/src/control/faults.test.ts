import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { request } from '../test-support/http.js';
import { startTestServices, type TestServices } from '../test-support/services.js';
import { ADMIN, CASHIER, smallShop } from '../test-support/shop.js';

let s: TestServices;
let token: string;
let cashierToken: string;
let product: number;

beforeAll(async () => {
  s = await startTestServices();
});
afterAll(async () => {
  await s.close();
});
beforeEach(async () => {
  const shop = await s.reset(smallShop());
  token = shop.users[0].token;
  cashierToken = shop.users[1].token;
  product = shop.stores[0].products[2];
});

const fault = async (rule: Record<string, unknown>) => expect((await s.control('POST', '/faults', rule)).status).toBe(201);
const checkout = (timeoutMs?: number) =>
  s.api('POST', '/transactions', token, {
    body: { items: [{ product_id: product, quantity: 1 }], payment_method: 'cash', idempotency_key: 'kunci-1' },
    timeoutMs,
  });
const sales = async () => (await s.api('GET', '/transactions', token)).json.length;

describe('fault rules', () => {
  it('answers the given status and body for the given count, then passes', async () => {
    await fault({ method: 'POST', path: '/transactions', status: 503, body: { error: 'Sibuk' }, count: 2 });
    expect((await checkout()).json).toEqual({ error: 'Sibuk' });
    expect((await checkout()).status).toBe(503);
    expect((await checkout()).status).toBe(201);
    expect(await sales()).toBe(1);
  });

  it('scoped to a user, leaves other callers alone; the request log answers per user', async () => {
    await fault({ method: 'GET', path: '/products/*', user: CASHIER.email.toUpperCase(), status: 500 });
    expect((await s.api('GET', `/products/${product}`, token)).status).toBe(200);
    expect((await s.api('GET', `/products/${product}`, null)).status).toBe(401);
    expect((await s.api('GET', `/products/${product}`, cashierToken)).status).toBe(500);
    const logged = (await s.control('GET', `/requests?service=api&user=${encodeURIComponent(CASHIER.email)}`)).json as {
      path: string;
      user: string;
    }[];
    expect(logged.map((entry) => [entry.path, entry.user])).toEqual([[`/products/${product}`, CASHIER.email]]);
    const admin = (await s.control('GET', `/requests?service=api&user=${encodeURIComponent(ADMIN.email)}`)).json as unknown[];
    expect(admin).toHaveLength(1);
    await s.control('DELETE', `/faults?user=${encodeURIComponent(ADMIN.email)}`);
    expect((await s.api('GET', `/products/${product}`, cashierToken)).status).toBe(500);
    await s.control('DELETE', `/faults?user=${encodeURIComponent(CASHIER.email)}`);
    expect((await s.api('GET', `/products/${product}`, cashierToken)).status).toBe(200);
  });

  it('matches method and a wildcard path only', async () => {
    await fault({ method: 'GET', path: '/products/*', status: 500 });
    expect((await s.api('GET', `/products/${product}`, token)).status).toBe(500);
    expect((await s.api('GET', '/products/page', token)).status).toBe(500);
    expect((await s.api('PATCH', `/products/${product}`, token, { body: {} })).status).toBe(200);
    expect((await s.api('GET', '/discounts/page', token)).status).toBe(200);
  });

  it('delays an answer by at least the given time', async () => {
    await fault({ path: '/', delay_ms: 300, count: 1 });
    const started = Date.now();
    expect((await s.api('GET', '/', null)).json).toEqual({ message: 'Pelvin API' });
    expect(Date.now() - started).toBeGreaterThanOrEqual(290);
  });

  it('hangs without answering', async () => {
    await fault({ path: '/', hang: true, count: 1 });
    await expect(s.api('GET', '/', null, { timeoutMs: 300 })).rejects.toThrow(/timed out/);
    expect((await s.api('GET', '/', null)).status).toBe(200);
  });

  it('drops the connection without applying the request', async () => {
    await fault({ method: 'POST', path: '/transactions', drop: true, count: 1 });
    await expect(checkout()).rejects.toThrow();
    expect(await sales()).toBe(0);
  });

  it('applies the request and then drops the connection; a replay answers the recorded sale', async () => {
    await fault({ method: 'POST', path: '/transactions', commit_then_drop: true, count: 1 });
    await expect(checkout()).rejects.toThrow();
    expect(await sales()).toBe(1);
    const replay = await checkout();
    expect(replay.status).toBe(200);
    expect(await sales()).toBe(1);
  });

  it('with once_per_body, loses the first answer of each request and lets its retry through', async () => {
    await fault({ method: 'POST', path: '/transactions', commit_then_drop: true, once_per_body: true });
    const second = () =>
      s.api('POST', '/transactions', token, { body: { items: [{ product_id: product, quantity: 2 }], payment_method: 'cash', idempotency_key: 'kunci-2' } });
    await expect(checkout()).rejects.toThrow();
    expect((await checkout()).status).toBe(200);
    await expect(second()).rejects.toThrow();
    expect((await checkout()).status).toBe(200);
    expect((await second()).status).toBe(200);
    expect(await sales()).toBe(2);
    expect((await s.control('POST', '/faults', { path: '/', once_per_body: 'ya' })).status).toBe(400);
  });

  it('faults the sign-in service and the web host by their service name', async () => {
    await fault({ service: 'auth', path: '/api/auth/get-session', status: 502, count: 1 });
    await fault({ service: 'web', path: '/api/', status: 504, count: 1 });
    expect((await request('GET', `${s.urls.authBase}/get-session`)).status).toBe(502);
    expect((await request('GET', `${s.urls.web}/api/`)).status).toBe(504);
    expect((await request('GET', `${s.urls.web}/api/`)).json).toEqual({ message: 'Pelvin API' });
  });

  it('refuses a malformed rule', async () => {
    expect((await s.control('POST', '/faults', { path: 'no-slash', status: 500 })).status).toBe(400);
    expect((await s.control('POST', '/faults', { path: '/', status: 42 })).status).toBe(400);
  });
});

describe('other controls', () => {
  it('logs requests with their parsed bodies and statuses', async () => {
    await s.control('DELETE', '/requests');
    await checkout();
    const log = (await s.control('GET', '/requests?service=api')).json;
    expect(log).toHaveLength(1);
    expect(log[0]).toMatchObject({ method: 'POST', path: '/transactions', status: 201, body: { idempotency_key: 'kunci-1' } });
  });

  it('pins the clock for new sales and overrides the probe message', async () => {
    await s.control('POST', '/clock', { now: '2026-02-03T04:05:06.000Z' });
    expect((await checkout()).json.created_at).toBe('2026-02-03T04:05:06.000Z');
    await s.control('POST', '/settings', { probe_message: 'lain' });
    expect((await s.api('GET', '/', null)).json).toEqual({ message: 'lain' });
  });
});
