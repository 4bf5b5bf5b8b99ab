// Sessions of the shell edition against scripted services: the bearer token lives in the
// protected credential storage (the stand-in keeps it in the test process), never in web storage.
import type { Page } from '@playwright/test';
import { fakeServices, type FakeUser } from '../support/fakeServices';
import { expect, test } from '../support/fixtures';

const TOKEN_ENTRY = 'lumaro.session.token';
const ACCOUNTS_ENTRY = 'lumaro.native.accounts.v1';
const ANA: FakeUser = { id: 'u-ana', email: 'ana@toko.test', name: 'Ana', role: null };

test.skip(({ edition }) => edition !== 'shell', 'the web edition keeps no token');

const webStorageKeys = (page: Page) => page.evaluate(() => Object.keys(localStorage).concat(Object.keys(sessionStorage)));

test('a sign-in of the service becomes a kept token, read back after a reload', async ({ page, context, baseURL, shell }) => {
  await fakeServices(context, { user: ANA, storeRole: 'user', token: 'tok-ana' }, baseURL!);
  const sessionReads: string[] = [];
  page.on('request', (request) => {
    if (request.url().includes('/get-session')) sessionReads.push(request.url());
  });

  await page.goto('/kasir');
  await expect(page.getByRole('heading', { name: 'Kasir' })).toBeVisible();
  expect(shell!.credentials.get(TOKEN_ENTRY)).toBe('tok-ana');
  expect(JSON.parse(shell!.credentials.get(ACCOUNTS_ENTRY)!)).toMatchObject([{ id: 'u-ana', token: 'tok-ana' }]);
  expect(await webStorageKeys(page)).not.toContain(TOKEN_ENTRY);

  await page.reload();
  await expect(page.getByRole('heading', { name: 'Kasir' })).toBeVisible();
  expect(sessionReads).toHaveLength(1);
});

test('a kept token that the API refuses is dropped and the user signs in anew', async ({ page, context, baseURL, shell }) => {
  await fakeServices(context, { user: ANA, token: 'tok-new' }, baseURL!);
  shell!.credentials.set(TOKEN_ENTRY, 'tok-old');
  shell!.credentials.set(ACCOUNTS_ENTRY, JSON.stringify([{ ...ANA, token: 'tok-old' }]));
  // the sign-in service holds no session for the web view
  await context.route(/\/get-session(\?|$)/, (route) => route.fulfill({ status: 200, contentType: 'application/json', body: 'null' }));

  await page.goto('/kasir');
  await expect(page).toHaveURL(/\/login$/);
  expect(shell!.credentials.has(TOKEN_ENTRY)).toBe(false);
  expect(JSON.parse(shell!.credentials.get(ACCOUNTS_ENTRY)!)).toHaveLength(1);
});

test('a token an earlier version left in local storage is moved to the protected storage', async ({ page, context, baseURL, shell }) => {
  await fakeServices(context, { user: ANA, storeRole: 'user', token: 'tok-legacy' }, baseURL!);
  await page.goto('/lumaro-icon.svg');
  await page.evaluate((key) => localStorage.setItem(key, 'tok-legacy'), TOKEN_ENTRY);

  await page.goto('/kasir');
  await expect(page.getByRole('heading', { name: 'Kasir' })).toBeVisible();
  expect(shell!.credentials.get(TOKEN_ENTRY)).toBe('tok-legacy');
  expect(await webStorageKeys(page)).not.toContain(TOKEN_ENTRY);
  const order = shell!.calls.filter((call) => call.command.startsWith('credentials.')).map((call) => call.command);
  expect(order.slice(0, 2)).toEqual(['credentials.set', 'credentials.get']);
});
