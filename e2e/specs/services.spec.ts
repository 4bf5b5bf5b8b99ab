// Against the stand-in services: the web host serves the built application, the sign-in service
// holds the session, and the shop API answers through the application's request function.
import { randomUUID } from 'node:crypto';
import { expect, test } from '../support/fixtures';
import { AUTH_BASE, servicesAvailable, SERVICES_MISSING, startServices, WEB_HOST_URL, type RunningServices } from '../support/services';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.describe.configure({ mode: 'serial' });

let services: RunningServices | undefined;
test.beforeAll(async () => {
  services = await startServices();
});
test.afterAll(async () => {
  await services?.stop();
});

test.use({ baseURL: WEB_HOST_URL });

test('a signed-out visit to a page goes to the sign-in page', async ({ page }) => {
  await page.goto('/produk');
  await expect(page).toHaveURL(/\/login$/);
});

test('a new account opens the cashier page with its session', async ({ page, edition }) => {
  const email = `kasir-${randomUUID()}@toko.test`;
  const signUpUrl = edition === 'shell' ? `${AUTH_BASE}/sign-up/email` : `${WEB_HOST_URL}/auth/sign-up/email`;
  const answer = await page.request.post(signUpUrl, {
    data: { name: 'Kasir Uji', email, password: 'rahasia-uji-123' },
    headers: { Origin: WEB_HOST_URL },
  });
  expect(answer.ok()).toBe(true);
  await page.goto('/kasir');
  await expect(page.getByRole('heading', { name: 'Kasir' })).toBeVisible();
});
