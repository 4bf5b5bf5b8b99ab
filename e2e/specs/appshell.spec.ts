import { expect, test } from '../support/fixtures';
import { LAYOUTS } from '../support/shopWorld';
import { adminWithStore, openWorld, screenshotBothThemes } from './appshellSupport';

test.describe.configure({ timeout: 90_000 });

const ADMIN_PAGES = ['Ringkasan', 'Kasir', 'Transaksi', 'Diskon', 'Produk', 'Pengeluaran', 'Pengaturan', 'Petunjuk'];

test.describe('wide layout', () => {
  test.use({ viewport: LAYOUTS[0].viewport });

  test('an admin sees eight entries and the AI card; the current page is marked', async ({ page, context, baseURL, shell }, testInfo) => {
    const world = await openWorld(context, baseURL!, shell);
    adminWithStore(world);
    await page.goto('/produk');
    const nav = page.getByRole('navigation', { name: 'Navigasi' });
    await expect(nav.getByRole('button')).toHaveText(ADMIN_PAGES);
    await expect(nav.getByRole('button', { name: 'Produk' })).toHaveAttribute('aria-current', 'page');
    await expect(page.getByRole('navigation', { name: 'Asisten AI' }).getByRole('button', { name: 'Asisten AI' })).toBeVisible();
    await expect(page).toHaveTitle('Produk - lumaro');
    await screenshotBothThemes(page, testInfo, 'shell-wide');

    await nav.getByRole('button', { name: 'Diskon' }).click();
    await expect(page).toHaveURL(/\/diskon$/);
    await page.getByRole('button', { name: 'Ciutkan sidebar' }).click();
    await expect(page.getByRole('button', { name: 'Perluas sidebar' })).toBeVisible();
    await expect(nav.getByRole('button', { name: 'Diskon' })).toHaveAttribute('aria-current', 'page');
  });

  test('a cashier has no admin entries and no AI card', async ({ page, context, baseURL, shell }) => {
    const world = await openWorld(context, baseURL!, shell);
    adminWithStore(world, 'user');
    await page.goto('/kasir');
    await expect(page.getByRole('navigation', { name: 'Navigasi' }).getByRole('button')).toHaveText([
      'Kasir',
      'Diskon',
      'Produk',
      'Pengeluaran',
      'Pengaturan',
      'Petunjuk',
    ]);
    await expect(page.getByRole('navigation', { name: 'Asisten AI' })).toHaveCount(0);
  });

  test('the theme toggle is kept in "theme"; "system" reads as light', async ({ page, context, baseURL, shell }) => {
    const world = await openWorld(context, baseURL!, shell);
    adminWithStore(world);
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.goto('/kasir');
    await page.getByRole('button', { name: /Sari Dewi/ }).click();
    await expect(page.getByRole('button', { name: 'Light' })).toBeVisible();
    await page.getByRole('button', { name: 'Light' }).click();
    expect(await page.evaluate(() => localStorage.getItem('theme'))).toBe('dark');
    await expect(page.locator('html')).toHaveClass(/dark/);
    await page.getByRole('button', { name: 'Dark' }).click();
    expect(await page.evaluate(() => localStorage.getItem('theme'))).toBe('light');
    await page.reload();
    await expect(page.locator('html')).toHaveClass(/light/);
  });

  test('a store error shows its text and "Coba lagi" loads the stores again', async ({ page, context, baseURL, shell }) => {
    const world = await openWorld(context, baseURL!, shell);
    adminWithStore(world);
    world.fault('GET /organizations', { status: 500, times: 1 });
    await page.goto('/kasir');
    await expect(page.getByRole('heading', { name: 'Toko belum dapat dibuka' })).toBeVisible();
    await expect(page.getByRole('alert')).toContainText('Data toko belum dapat dimuat');
    await page.getByRole('button', { name: 'Coba lagi' }).click();
    await expect(page.getByRole('navigation', { name: 'Navigasi' })).toBeVisible();
  });

  test('the offline-synced event rebuilds the page except on the settings page', async ({ page, context, baseURL, shell }) => {
    const world = await openWorld(context, baseURL!, shell);
    adminWithStore(world);
    for (const [path, rebuilt] of [
      ['/produk', true],
      ['/pengaturan', false],
    ] as const) {
      await page.goto(path);
      const main = page.locator('main').first();
      await expect(main.getByRole('heading').first()).toBeVisible();
      await main.evaluate((element) => element.querySelector('h1')!.setAttribute('data-mark', '1'));
      await page.evaluate(() => window.dispatchEvent(new Event('lumaro-offline-synced')));
      await expect(main.locator('h1[data-mark]')).toHaveCount(rebuilt ? 0 : 1);
    }
  });
});

test.describe('narrow layout', () => {
  test.use({ viewport: LAYOUTS[1].viewport, hasTouch: true, isMobile: true });

  test('an admin gets four slots and "Lainnya" with the other five', async ({ page, context, baseURL, shell }, testInfo) => {
    const world = await openWorld(context, baseURL!, shell);
    adminWithStore(world);
    await page.goto('/ringkasan');
    const bar = page.getByRole('navigation', { name: 'Menu utama' });
    await expect(bar.getByRole('button')).toHaveText(['Ringkasan', 'Kasir', 'Transaksi', 'Diskon', 'Lainnya']);
    await expect(page.locator('.app-mobile-header')).toContainText('Ringkasan');
    await screenshotBothThemes(page, testInfo, 'shell-narrow');

    await bar.getByRole('button', { name: 'Lainnya' }).click();
    const sheet = page.getByRole('dialog', { name: 'Menu lainnya' });
    await expect(sheet.getByRole('button').filter({ hasNotText: /^$/ })).toHaveText([
      'Produk',
      'Pengeluaran',
      'Pengaturan',
      'Asisten AI',
      'Petunjuk',
    ]);
    await screenshotBothThemes(page, testInfo, 'more-sheet');
    await page.keyboard.press('Escape');
    await expect(sheet).toHaveCount(0);

    await bar.getByRole('button', { name: 'Lainnya' }).click();
    await sheet.getByRole('button', { name: 'Pengaturan' }).click();
    await expect(page).toHaveURL(/\/pengaturan$/);
    await expect(sheet).toHaveCount(0);
    // On a page of the sheet the bubble is itself the "Lainnya" button and the sheet marks the page.
    await expect(bar.getByRole('button', { name: 'Lainnya' })).toHaveCount(2);
    await bar.getByRole('button', { name: 'Lainnya' }).first().click();
    await expect(sheet.getByRole('button', { name: 'Pengaturan' })).toHaveAttribute('aria-current', 'page');
    await page.getByRole('button', { name: 'Tutup menu lainnya' }).click({ position: { x: 20, y: 20 } });
    await expect(sheet).toHaveCount(0);
  });

  test('a cashier gets four slots and "Lainnya" holding two entries', async ({ page, context, baseURL, shell }) => {
    const world = await openWorld(context, baseURL!, shell);
    adminWithStore(world, 'user');
    await page.goto('/kasir');
    const bar = page.getByRole('navigation', { name: 'Menu utama' });
    await expect(bar.getByRole('button')).toHaveText(['Kasir', 'Diskon', 'Produk', 'Pengeluaran', 'Lainnya']);
    await bar.getByRole('button', { name: 'Lainnya' }).click();
    await expect(page.getByRole('dialog', { name: 'Menu lainnya' }).getByRole('button', { name: /Pengaturan|Petunjuk/ })).toHaveCount(2);
  });

  test('the profile view toggles the theme and signs out', async ({ page, context, baseURL, shell }, testInfo) => {
    const world = await openWorld(context, baseURL!, shell);
    adminWithStore(world);
    await page.goto('/kasir');
    // Named by its purpose; the initials stay drawn on the avatar.
    const avatar = page.getByRole('button', { name: 'Profil', exact: true });
    const drawn = await avatar.locator('[data-initials]').evaluate((element) => getComputedStyle(element, '::before').content);
    expect(drawn).toBe('"SD"');
    await avatar.click();
    const profile = page.getByRole('dialog', { name: 'Profil' });
    await expect(profile).toContainText('Sari Dewi');
    await expect(profile).toContainText('Admin');
    await screenshotBothThemes(page, testInfo, 'profile');
    await profile.getByRole('switch').click({ force: true });
    expect(await page.evaluate(() => localStorage.getItem('theme'))).toBe('dark');
    await expect(profile).toContainText('Dark Mode');
    await profile.getByRole('button', { name: 'Logout' }).click();
    await expect(page).toHaveURL(/\/login$/);
  });

  test('the store picker switches the store', async ({ page, context, baseURL, shell }) => {
    const world = await openWorld(context, baseURL!, shell);
    const { user } = adminWithStore(world);
    const second = world.addStore('Toko Kedua', [{ id: world.nextId('member'), userId: user.id, role: 'admin' }]);
    await page.goto('/kasir');
    await page.getByRole('button', { name: 'Warung Sari' }).click();
    const picker = page.getByRole('dialog', { name: 'Pilih toko' });
    await picker.getByRole('button', { name: /Toko Kedua/ }).click();
    await expect(picker).toHaveCount(0);
    expect(world.activeStoreId).toBe(second.id);
    await expect(page.getByRole('button', { name: 'Toko Kedua' })).toBeVisible();
  });
});

test.describe('saved accounts on this device', () => {
  test.use({ viewport: LAYOUTS[1].viewport });

  test('a rejected account keeps the session; a good one reloads at /ringkasan', async ({ page, context, baseURL, shell, edition }) => {
    test.skip(edition !== 'shell', 'saved accounts exist only in the shell edition');
    const world = await openWorld(context, baseURL!, shell);
    const { user } = adminWithStore(world);
    const other = world.addUser({ email: 'budi@warung.test', name: 'Budi', password: 'rahasia123' });
    world.stores[0]!.members.push({ id: world.nextId('member'), userId: other.id, role: 'admin' });
    const stale = world.addUser({ email: 'lama@warung.test', name: 'Lama', password: 'x' });
    const otherToken = world.issueToken(other.id);
    const staleToken = world.issueToken(stale.id);
    world.revoked.add(staleToken);
    const accounts = [
      { id: other.id, email: other.email, name: other.name, token: otherToken },
      { id: stale.id, email: stale.email, name: stale.name, token: staleToken },
    ];
    await page.addInitScript((saved) => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('lumaro.native.accounts.v1', JSON.stringify(saved));
      }
    }, accounts);
    await page.goto('/kasir');
    await page.getByRole('button', { name: 'Profil' }).click();
    const profile = page.getByRole('dialog', { name: 'Profil' });
    await expect(profile.getByRole('img', { name: 'Akun aktif' })).toBeVisible();
    await profile.getByRole('button', { name: 'lama@warung.test' }).click();
    await expect(profile.getByRole('alert')).toHaveText('Sesi akun ini sudah habis atau koneksi bermasalah. Masuk lagi untuk melanjutkan.');
    await profile.getByRole('button', { name: 'budi@warung.test' }).click();
    await expect(page).toHaveURL(/\/ringkasan$/);
    await page.getByRole('button', { name: 'Profil' }).click();
    await expect(page.getByRole('dialog', { name: 'Profil' })).toContainText('Budi');
    expect(user.id).not.toBe(other.id);
  });
});
