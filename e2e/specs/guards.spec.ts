import { fakeServices, type FakeUser } from '../support/fakeServices';
import { expect, test } from '../support/fixtures';

const RETURN_PATH_KEY = 'lumaro.aiConnect.returnTo';
const JOB = '0b7c5e4a-1f2d-4c3b-9a8e-7d6c5b4a3f21';
const STORE = 'a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d';
const USER: FakeUser = { id: 'user-1', email: 'kasir@toko.test', name: 'Kasir', role: null };

const returnPath = (page: import('@playwright/test').Page) => page.evaluate((key) => sessionStorage.getItem(key), RETURN_PATH_KEY);

test.describe('signed out', () => {
  test.beforeEach(async ({ context, baseURL }) => {
    await fakeServices(context, { user: null }, baseURL!);
  });

  for (const [path, kept] of [
    [`/laporan/cetak?job=${JOB}&store=${STORE}&extra=1`, `/laporan/cetak?job=${JOB}&store=${STORE}&extra=1`],
    ['/ai-connect/authorize?ticket=t-1', '/ai-connect/authorize?ticket=t-1'],
    ['/ai-connect/authorize', '/ai-connect/authorize'],
    ['/produk', null],
    ['/produk/1/lain', null],
    ['/', null],
    ['/index.html?store=s-1', null],
  ] as const) {
    test(`${path} goes to /login and keeps ${kept ?? 'no return path'}`, async ({ page }) => {
      await page.goto(path);
      await expect(page).toHaveURL(/\/login$/);
      await expect(page.getByRole('heading', { name: 'Selamat datang kembali' })).toBeVisible();
      expect(await returnPath(page)).toBe(kept);
    });
  }

  test('the sign-in pages need no session', async ({ page }) => {
    for (const path of ['/auth/callback', '/api/auth/callback', '/auth/desktop-sign-in']) {
      await page.goto(path);
      await expect(page).toHaveURL(new RegExp(`${path}$`));
    }
  });
});

test.describe('cashier', () => {
  test.beforeEach(async ({ context, baseURL }) => {
    await fakeServices(context, { user: USER, storeRole: 'user', activeStoreId: null }, baseURL!);
  });

  // The index document is where a window starts: it is the start of the application, not an unknown page.
  for (const path of ['/', '/index.html', '/ringkasan', '/transaksi', '/ai-connect', `/laporan/cetak?job=${JOB}&store=${STORE}`]) {
    test(`${path} leads to the cashier page`, async ({ page }) => {
      await page.goto(path);
      await expect(page).toHaveURL(/\/kasir$/);
      await expect(page.getByRole('heading', { name: 'Kasir', exact: true })).toBeVisible();
    });
  }

  test('/ai shows the staff chat and signed-in pages open', async ({ page }) => {
    await page.goto('/ai');
    await expect(page).toHaveURL(/\/ai$/);
    await expect(page.getByRole('heading', { name: 'Lumaro AI' })).toBeVisible();
    await page.goto('/produk');
    await expect(page.getByRole('heading', { name: 'Produk' })).toBeVisible();
  });

  test('/ai-connect/authorize is open to every signed-in user', async ({ page }) => {
    // The cashier stays on the consent page, which reads the ticket: this one is no signed ticket.
    await page.goto('/ai-connect/authorize?ticket=t-2');
    await expect(page).toHaveURL(/\/ai-connect\/authorize\?ticket=t-2$/);
    await expect(page.getByRole('heading', { name: 'Permintaan kedaluwarsa' })).toBeVisible();
  });
});

test.describe('admin', () => {
  test.beforeEach(async ({ context, baseURL }) => {
    // The user's own role is empty: the 404 page goes by it, the guards by the store role.
    await fakeServices(context, { user: USER, storeRole: 'admin', activeStoreId: null }, baseURL!);
  });

  test('/ goes to the summary and /ai to the AI connections', async ({ page }) => {
    await page.goto('/');
    await expect(page).toHaveURL(/\/ringkasan$/);
    await expect(page.getByRole('heading', { name: 'Ringkasan', exact: true })).toBeVisible();
    await page.goto('/ai');
    await expect(page).toHaveURL(/\/ai-connect$/);
  });

  test('admin pages open', async ({ page }) => {
    for (const [path, title] of [
      ['/transaksi', 'Transaksi'],
      [`/laporan/cetak?job=${JOB}&store=${STORE}`, 'Cetak laporan'],
    ]) {
      await page.goto(path);
      await expect(page.getByRole('heading', { name: title })).toBeVisible();
    }
  });

  test('an unknown path shows the 404 page inside the shell', async ({ page }) => {
    await page.goto('/produk/lain');
    await expect(page.getByText('404')).toBeVisible();
    await expect(page.getByText('Halaman tidak ditemukan.')).toBeVisible();
    await expect(page.getByRole('navigation', { name: 'Navigasi' })).toBeVisible();
    await page.getByRole('button', { name: 'Kembali' }).click();
    await expect(page).toHaveURL(/\/kasir$/);
  });
});
