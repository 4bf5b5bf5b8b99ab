import { fakeServices } from '../support/fakeServices';
import { expect, test } from '../support/fixtures';

const PAGE_MODULE = /\/assets\/([A-Z][A-Za-z]*Page)-[\w-]{8}\.js$/;

function recordPageModules(page: import('@playwright/test').Page): string[] {
  const fetched: string[] = [];
  page.on('request', (request) => {
    const match = PAGE_MODULE.exec(new URL(request.url()).pathname);
    if (match) fetched.push(match[1]);
  });
  return fetched;
}

test('page modules are fetched only when their route opens', async ({ page, context, baseURL }) => {
  await fakeServices(context, { user: { id: 'u-1', email: 'a@toko.test', name: 'A' }, storeRole: 'user' }, baseURL!);
  const fetched = recordPageModules(page);
  await page.goto('/kasir');
  await expect(page.getByRole('heading', { name: 'Kasir' })).toBeVisible();
  expect(fetched).toEqual(['KasirPage']);

  const nav = page.getByRole('navigation', { name: 'Navigasi' });
  await nav.getByRole('button', { name: 'Produk' }).click();
  await expect(page.getByRole('heading', { name: 'Produk' })).toBeVisible();
  await nav.getByRole('button', { name: 'Kasir' }).click();
  await expect(page.getByRole('heading', { name: 'Kasir' })).toBeVisible();
  expect(fetched).toEqual(['KasirPage', 'ProdukPage']);
});

test('an admin page is not fetched for a cashier', async ({ page, context, baseURL }) => {
  await fakeServices(context, { user: { id: 'u-1', email: 'a@toko.test', name: 'A' }, storeRole: 'user' }, baseURL!);
  const fetched = recordPageModules(page);
  await page.goto('/ringkasan');
  await expect(page).toHaveURL(/\/kasir$/);
  await expect(page.getByRole('heading', { name: 'Kasir' })).toBeVisible();
  expect(fetched).toEqual(['KasirPage']);
});

test('the sign-in page loads no page module', async ({ page, context, baseURL }) => {
  await fakeServices(context, { user: null }, baseURL!);
  const fetched = recordPageModules(page);
  await page.goto('/login');
  await expect(page.getByRole('heading', { name: 'Selamat datang kembali' })).toBeVisible();
  expect(fetched).toEqual([]);
});
