import { expect, test } from '../support/fixtures';
import { LAYOUTS } from '../support/shopWorld';
import { openWorld, screenshotBothThemes } from './appshellSupport';

test.describe.configure({ timeout: 120_000 });

const PNG = Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010806000000', 'hex');

for (const layout of LAYOUTS) {
  test.describe(`${layout.name} layout`, () => {
    test.use({ viewport: layout.viewport });

    test('a new user signs up, sets up the store with a logo and a member, and lands on /produk', async ({
      page,
      context,
      baseURL,
      shell,
    }, testInfo) => {
      const world = await openWorld(context, baseURL!, shell);
      world.addUser({ email: 'rekan@toko.test', name: 'Rekan', password: 'rahasia123' });
      await page.goto('/login');
      if (layout.name === 'narrow') {
        await screenshotBothThemes(page, testInfo, 'login-intro');
        await page.getByRole('button', { name: 'Lanjutkan' }).click();
      }
      await page.getByRole('button', { name: 'Daftar' }).click();
      await expect(page.getByRole('heading', { name: 'Buat akun' })).toBeVisible();
      await page.getByRole('textbox', { name: 'Email' }).fill('pemilik@toko.test');
      await page.getByRole('textbox', { name: 'Kata Sandi' }).fill('rahasia123');
      await screenshotBothThemes(page, testInfo, 'sign-up');
      await page.getByRole('button', { name: 'Daftar', exact: true }).first().click();

      await expect(page.getByRole('heading', { name: 'Selamat datang di Lumaro' })).toBeVisible();
      await expect(page).toHaveTitle('Siapkan toko - lumaro');
      await screenshotBothThemes(page, testInfo, 'wizard-welcome');
      await page.getByRole('button', { name: 'Siapkan toko saya' }).click();
      await expect(page.getByRole('heading', { name: 'Buat identitas toko Anda' })).toBeFocused();

      await page.getByRole('button', { name: 'Buat toko' }).click();
      await expect(page.getByText('Isi nama toko untuk melanjutkan.')).toBeVisible();
      expect(world.calls('POST /organizations')).toHaveLength(0);

      await page.getByRole('textbox', { name: /Nama toko/ }).fill('Warung Mawar');
      await page.getByRole('textbox', { name: /Deskripsi/ }).fill('Sembako dan jajanan');
      await page.locator('input[type=file]').setInputFiles({ name: 'logo.gif', mimeType: 'image/gif', buffer: PNG });
      await expect(page.getByText('Gunakan gambar PNG, JPG, atau WebP.')).toBeVisible();
      await page.locator('input[type=file]').setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: PNG });
      await expect(page.getByRole('img', { name: 'Pratinjau logo toko' })).toBeVisible();
      await screenshotBothThemes(page, testInfo, 'wizard-details');
      // Two presses before the page can answer the first.
      await page.getByRole('button', { name: 'Buat toko' }).evaluate((button: HTMLElement) => {
        button.click();
        button.click();
      });

      await expect(page.getByText('Warung Mawar berhasil dibuat')).toBeVisible();
      expect(world.calls('POST /organizations')).toHaveLength(1);
      expect(JSON.parse(world.calls('POST /organizations')[0]!.body!)).toEqual({ name: 'Warung Mawar', metadata: 'Sembako dan jajanan' });
      expect(world.stores[0]!.logo).not.toBeNull();

      await page.getByRole('textbox', { name: /Email anggota/ }).fill('salah');
      await page.getByRole('button', { name: 'Tambahkan & lanjutkan' }).click();
      await expect(page.getByText('Masukkan alamat email anggota yang valid, atau lanjutkan tanpa anggota.')).toBeVisible();
      await page.getByRole('textbox', { name: /Email anggota/ }).fill('rekan@toko.test');
      await screenshotBothThemes(page, testInfo, 'wizard-team');
      await page.getByRole('button', { name: 'Tambahkan & lanjutkan' }).click();

      await expect(page).toHaveURL(/\/produk$/);
      await expect(page).toHaveTitle('Produk - lumaro');
      expect(world.calls(`POST /organizations/${world.stores[0]!.id}/members`)).toHaveLength(1);
      expect(world.stores[0]!.members.map((member) => member.role)).toEqual(['admin', 'user']);
      expect(world.activeStoreId).toBe(world.stores[0]!.id);
    });
  });
}

test.describe('failures', () => {
  test.use({ viewport: LAYOUTS[0].viewport });

  test('a failed logo upload moves on with the notice and creates the store once', async ({ page, context, baseURL, shell }) => {
    const world = await openWorld(context, baseURL!, shell);
    world.signInAs(world.addUser({ email: 'baru@toko.test', name: 'Baru', password: 'rahasia123' }));
    world.fault('POST /organizations/*/logo/upload-url', { status: 500 });
    await page.goto('/kasir');
    await page.getByRole('button', { name: 'Siapkan toko saya' }).click();
    await page.getByRole('textbox', { name: /Nama toko/ }).fill('Toko Baru');
    await page.locator('input[type=file]').setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: PNG });
    await page.getByRole('textbox', { name: /Nama toko/ }).press('Enter');
    await expect(page.getByRole('status').filter({ hasText: 'logo belum berhasil diunggah' })).toBeVisible();
    await expect(page.getByText('Toko Baru berhasil dibuat')).toBeVisible();
    expect(world.calls('POST /organizations')).toHaveLength(1);
    await page.getByRole('button', { name: 'Lanjut tanpa anggota' }).click();
    await expect(page).toHaveURL(/\/produk$/);
  });
});
