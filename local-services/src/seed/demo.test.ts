import { afterAll, beforeAll, expect, it } from 'vitest';
import { request } from '../test-support/http.js';
import { startTestServices, type TestServices } from '../test-support/services.js';
import { DEMO_ADMIN, DEMO_CASHIER } from './demo.js';

let s: TestServices;
beforeAll(async () => {
  s = await startTestServices();
});
afterAll(async () => {
  await s.close();
});

it('loads a demo shop whose accounts sign in with the printed passwords', async () => {
  await s.control('POST', '/reset', { demo: true });
  const signIn = (account: { email: string; password: string }) =>
    request('POST', `${s.urls.authBase}/sign-in/email`, { headers: { origin: s.urls.web }, body: account });
  const admin = (await signIn(DEMO_ADMIN)).json.token;
  const cashier = (await signIn(DEMO_CASHIER)).json.token;
  const [store] = (await s.api('GET', '/organizations', admin)).json;
  const members = (await s.api('GET', `/organizations/${store.id}/members`, admin)).json;
  expect(members.map((m: any) => [m.user.email, m.role])).toEqual([
    [DEMO_ADMIN.email, 'admin'],
    [DEMO_CASHIER.email, 'user'],
  ]);

  const products = (await s.api('GET', '/products/page?limit=100', admin, { store: store.id })).json;
  expect(products.total).toBeGreaterThanOrEqual(24);
  expect(products.summary.outOfStock).toBe(0);
  const sales = (await s.api('GET', '/transactions/page?limit=1', admin, { store: store.id })).json;
  expect(sales.total).toBeGreaterThan(100);
  expect(sales.total - sales.summary.total).toBe(1);
  const summary = (await s.api('GET', '/summary', admin, { store: store.id })).json;
  expect(summary.chart_data.length).toBeGreaterThanOrEqual(28);
  expect(summary.total_expenses).toBeGreaterThan(0);
  expect((await s.api('GET', '/discounts/code/HEMAT10', cashier, { store: store.id })).status).toBe(200);
  // A year of the demo shop's sales and its accounts' password hashes: a second alone, far more beside the
  // other suites on a busy machine.
}, 90_000);
