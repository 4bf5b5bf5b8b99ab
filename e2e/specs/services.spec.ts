// Against the stand-in services: the web host serves the built application, the sign-in service
// holds the session, and the shop API answers through the application's request function.
import { randomUUID } from 'node:crypto';
import { expect, test } from '../support/fixtures';
import { callSignIn, createStore, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';

test.skip(!servicesAvailable(), SERVICES_MISSING);

test.use({ baseURL: WEB_HOST_URL });

test('a signed-out visit to a page goes to the sign-in page', async ({ page }) => {
  await page.goto('/produk');
  await expect(page).toHaveURL(/\/login$/);
});

test('a new account opens the cashier page with its session', async ({ page, edition }) => {
  const email = `kasir-${randomUUID()}@toko.test`;
  const answer = await callSignIn(page, edition, '/sign-up/email', { name: 'Kasir Uji', email, password: 'rahasia-uji-123' });
  expect(answer.status).toBe(200);
  await createStore(page.request, answer.body.token);
  await page.goto('/kasir');
  await expect(page.getByRole('heading', { name: 'Kasir', exact: true })).toBeVisible();
});
