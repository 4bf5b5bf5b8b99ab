// Shell-edition sessions against the stand-in services: the sign-in service's session becomes
// a bearer token that the shop API accepts, saved accounts pile up newest first, and a token the
// API no longer accepts is dropped.
import { randomUUID } from 'node:crypto';
import type { Page } from '@playwright/test';
import { expect, test } from '../support/fixtures';
import { API_URL, callSignIn, createStore, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';

const TOKEN_ENTRY = 'lumaro.session.token';
const ACCOUNTS_ENTRY = 'lumaro.native.accounts.v1';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.skip(({ edition }) => edition !== 'shell', 'the web edition keeps no token');

test.use({ baseURL: WEB_HOST_URL });

async function signUp(page: Page, name: string): Promise<string> {
  const email = `${name.toLowerCase()}-${randomUUID()}@toko.test`;
  const answer = await callSignIn(page, 'shell', '/sign-up/email', { name, email, password: 'rahasia-uji-123' });
  expect(answer.status).toBe(200);
  await createStore(page.request, answer.body.token, `Toko ${name}`);
  return email;
}

test('two accounts signed in one after the other are both saved; a revoked token is dropped', async ({ page, shell }) => {
  const first = await signUp(page, 'Ana');
  await page.goto('/kasir');
  await expect(page.getByRole('heading', { name: 'Kasir' })).toBeVisible();
  const firstToken = shell!.credentials.get(TOKEN_ENTRY)!;
  expect(firstToken).toBeTruthy();

  // a second sign-in at the service, picked up once no token is kept
  await callSignIn(page, 'shell', '/sign-out');
  const second = await signUp(page, 'Budi');
  shell!.credentials.delete(TOKEN_ENTRY);
  await page.reload();
  await expect(page.getByRole('heading', { name: 'Kasir' })).toBeVisible();
  const secondToken = shell!.credentials.get(TOKEN_ENTRY)!;
  expect(secondToken).not.toBe(firstToken);
  const saved = JSON.parse(shell!.credentials.get(ACCOUNTS_ENTRY)!) as { email: string }[];
  expect(saved.map((account) => account.email)).toEqual([second, first]);

  const revoked = await page.request.delete(`${API_URL}/users/session`, { headers: { Authorization: `Bearer ${secondToken}` } });
  expect(revoked.status()).toBeLessThan(300);
  await callSignIn(page, 'shell', '/sign-out');
  await page.reload();
  await expect(page).toHaveURL(/\/login$/);
  expect(shell!.credentials.has(TOKEN_ENTRY)).toBe(false);
});
