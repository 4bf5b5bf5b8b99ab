// The settings page against the stand-in services: stores with their logos and members, the tabs each
// role sees, the theme and the version; and the user guide's topics, search and common problems.
import { randomUUID } from 'node:crypto';
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { expect as baseExpect, test } from '../support/fixtures';
import { servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';
import { CONTROL, loggedApiRequests, onePixelPng, recordDialogs, seedFixture, signInTo } from '../support/shopPage';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.use({ baseURL: WEB_HOST_URL });
test.describe.configure({ timeout: 120_000 });
// Waits sized for a busy machine.
const expect = baseExpect.configure({ timeout: 15_000 });

const PASSWORD = 'rahasia-pengaturan-123';
const WIDE = { width: 1280, height: 900 };
const NARROW = { width: 390, height: 844 };
const LOGO = onePixelPng('logo.png');

interface Shop {
  owner: string;
  colleague: string;
  storeId: string;
  storeName: string;
}

// Each test has its own accounts and store, so tests run side by side on the one set of services.
async function seedShop(request: APIRequestContext, ownerRole: 'admin' | 'user' = 'admin'): Promise<Shop> {
  const owner = `pemilik-${randomUUID()}@toko.test`;
  const colleague = `rekan-${randomUUID()}@toko.test`;
  const storeName = `Warung Sari ${randomUUID().slice(0, 6)}`;
  const world = await seedFixture(request, {
    users: [
      { email: owner, password: PASSWORD, name: 'Sari Dewi' },
      { email: colleague, password: PASSWORD, name: 'Rekan Kerja' },
    ],
    stores: [
      {
        name: storeName,
        metadata: 'Sembako sejak 1998',
        members:
          ownerRole === 'admin'
            ? [{ email: owner, role: 'admin' }]
            : [
                { email: colleague, role: 'admin' },
                { email: owner, role: 'user' },
              ],
      },
    ],
  });
  return { owner, colleague, storeName, storeId: world.stores[0].id };
}

async function openSettings(page: Page, edition: string, email: string) {
  await signInTo(page, edition, email, PASSWORD, '/pengaturan');
  await expect(page.getByRole('tab', { name: 'Profil' })).toHaveAttribute('aria-selected', 'true');
}

const storeList = (page: Page) => page.getByRole('list', { name: 'Daftar toko' });
const storeCard = (page: Page, name: string) => storeList(page).getByRole('listitem').filter({ hasText: name });
const memberRow = (page: Page, email: string) =>
  page.getByRole('list', { name: 'Daftar anggota' }).getByRole('listitem').filter({ hasText: email });

async function chooseLogo(page: Page, dialog: Locator) {
  const chooser = page.waitForEvent('filechooser');
  await dialog.getByRole('button', { name: 'Unggah foto' }).click();
  await (await chooser).setFiles(LOGO);
  await expect(dialog.getByRole('img', { name: 'Pratinjau logo toko' })).toBeVisible();
}

async function chooseRole(page: Page, row: Locator, role: 'Admin' | 'User') {
  await row.getByRole('button', { name: /^Ubah peran/ }).click();
  await row.getByRole('button', { name: /Peran/ }).click();
  await page.getByRole('option', { name: role }).click();
  await row.getByRole('button', { name: 'Simpan' }).click();
}

test('an admin creates, renames and switches to a second store, manages its members and deletes it', async ({ page, request, edition }) => {
  // The longest walk of this file: a loaded machine needs more than the default.
  test.setTimeout(240_000);
  await page.setViewportSize(WIDE);
  const shop = await seedShop(request);
  const alerts = recordDialogs(page);
  await openSettings(page, edition, shop.owner);

  const tabs = ['Profil', 'Toko', 'Tema', ...(edition === 'shell' ? ['Sinkronisasi'] : []), 'Desain Struk', 'Printer', 'Lainnya'];
  await expect(page.getByRole('tablist', { name: 'Pengaturan' }).getByRole('tab')).toHaveText(tabs);
  await expect(page.getByRole('textbox', { name: 'Nama' })).toHaveValue('Sari Dewi');
  await expect(page.getByRole('textbox', { name: 'Email' })).toHaveValue(shop.owner);
  await expect(page.getByRole('textbox', { name: 'Nomor Telepon' })).toHaveValue('-');

  // A wide window shows the first store at once; its plain-text metadata is its description.
  await page.getByRole('tab', { name: 'Toko' }).click();
  await expect(storeCard(page, 'Sembako sejak 1998')).toHaveAttribute('aria-current', 'true');
  await expect(memberRow(page, shop.owner)).toContainText('admin');

  // A logo upload that fails once: the retry uploads again and never creates a second store.
  await request.post(`${CONTROL}/faults`, {
    data: {
      method: 'POST',
      path: '/organizations/*/logo/upload-url',
      user: shop.owner,
      status: 503,
      body: { error: 'Penyimpanan logo sedang sibuk' },
      count: 1,
    },
  });
  await page.getByRole('button', { name: 'Tambah Toko' }).click();
  const createDialog = page.getByRole('dialog').filter({ has: page.getByRole('heading', { name: 'Tambah Toko Baru' }) });
  await expect(createDialog.getByText('Belum ada logo')).toBeVisible();
  await createDialog.getByRole('textbox', { name: 'Nama Toko' }).fill('  Cabang Dua ');
  await createDialog.getByRole('textbox', { name: 'Metadata' }).fill('Cabang kedua');
  await chooseLogo(page, createDialog);
  await createDialog.getByRole('button', { name: 'Tambah' }).click();
  await expect.poll(() => alerts.at(-1)).toBe('Penyimpanan logo sedang sibuk');
  await expect(createDialog).toBeVisible();
  await expect(storeCard(page, 'Cabang Dua')).toBeVisible();
  await createDialog.getByRole('button', { name: 'Tambah' }).click();
  await expect(createDialog).toBeHidden();
  await expect(storeCard(page, 'Cabang Dua').locator('img')).toHaveAttribute('src', /\/files\//);
  let log = await loggedApiRequests(request, shop.owner);
  expect(log.filter((entry) => entry.method === 'POST' && entry.path === '/organizations').map((entry) => entry.body)).toEqual([
    { name: 'Cabang Dua', metadata: 'Cabang kedua' },
  ]);
  expect(log.filter((entry) => entry.method === 'POST' && /\/logo\/upload-url$/.test(entry.path))).toHaveLength(2);

  // Renamed: the store switcher shows the new name too.
  await storeCard(page, 'Cabang Dua').getByRole('button', { name: 'Edit Cabang Dua' }).click();
  const editDialog = page.getByRole('dialog').filter({ has: page.getByRole('heading', { name: 'Edit Toko' }) });
  await expect(editDialog.getByRole('textbox', { name: 'Metadata' })).toHaveValue('Cabang kedua');
  await expect(editDialog.getByRole('img', { name: 'Pratinjau logo toko' })).toHaveAttribute('src', /\/files\//);
  await editDialog.getByRole('textbox', { name: 'Nama Toko' }).fill('   ');
  await expect(editDialog.getByRole('button', { name: 'Simpan' })).toBeDisabled();
  await editDialog.getByRole('textbox', { name: 'Nama Toko' }).fill('Cabang Baru');
  await editDialog.getByRole('button', { name: 'Simpan' }).click();
  await expect(editDialog).toBeHidden();
  await expect(storeCard(page, 'Cabang Baru')).toBeVisible();
  log = await loggedApiRequests(request, shop.owner);
  const patch = log.filter(
    (entry) => entry.method === 'PATCH' && /^\/organizations\/[^/]+$/.test(entry.path) && !entry.path.endsWith('/active'),
  );
  expect(patch.map((entry) => entry.body)).toEqual([{ name: 'Cabang Baru', metadata: JSON.stringify({ description: 'Cabang kedua' }) }]);

  // Switched from the sidebar's store picker.
  const sidebar = page.locator('aside');
  await sidebar.getByRole('button', { name: new RegExp(shop.storeName) }).click();
  await sidebar.getByRole('button', { name: /Cabang Baru/ }).click();
  // The picker closes only once the switch went through, and the store list reloads in between (the
  // page makes way for the workspace status): "Cabang Baru" is on the open picker already, so the old
  // store leaving the sidebar is what says the switch ended.
  await expect(sidebar.getByRole('button', { name: new RegExp(shop.storeName) })).toHaveCount(0);
  await expect(sidebar.getByRole('button', { name: /Cabang Baru/ })).toBeVisible();

  // Members of the new store: added with the e-mail trimmed, promoted, demoted, and the last admin kept.
  await page.getByRole('tab', { name: 'Toko' }).click();
  await storeCard(page, 'Cabang Baru').click();
  await expect(page.getByRole('heading', { name: 'Cabang Baru', level: 2 })).toBeVisible();
  await page.getByRole('button', { name: 'Tambah Anggota' }).click();
  const memberDialog = page.getByRole('dialog').filter({ has: page.getByRole('heading', { name: 'Tambah Anggota' }) });
  await memberDialog.getByRole('textbox', { name: 'Email anggota' }).fill('bukan-anggota@toko.test');
  await memberDialog.getByRole('button', { name: 'Tambah' }).click();
  await expect(memberDialog.getByRole('alert')).toContainText('belum terdaftar');
  await memberDialog.getByRole('textbox', { name: 'Email anggota' }).fill(`  ${shop.colleague} `);
  await memberDialog.getByRole('button', { name: /Peran$/ }).click();
  await page.getByRole('option', { name: 'User' }).click();
  await memberDialog.getByRole('button', { name: 'Tambah' }).click();
  await expect(memberDialog).toBeHidden();
  const colleague = memberRow(page, shop.colleague);
  await expect(colleague).toContainText('user');
  log = await loggedApiRequests(request, shop.owner);
  expect(log.filter((entry) => entry.method === 'POST' && entry.path.endsWith('/members')).at(-1)!.body).toEqual({
    email: shop.colleague,
    role: 'user',
  });

  await chooseRole(page, colleague, 'Admin');
  await expect(colleague).toContainText('admin');
  await chooseRole(page, colleague, 'User');
  await expect(colleague).toContainText('user');
  const owner = memberRow(page, shop.owner);
  await chooseRole(page, owner, 'User');
  await expect.poll(() => alerts.at(-1)).toBe('Failed to update organization member');
  await expect(owner.getByRole('button', { name: 'Simpan' })).toBeVisible();
  await owner.getByRole('button', { name: 'Batal' }).click();
  await expect(owner).toContainText('admin');

  // Deleting the current store: the page and the switcher move to the other store.
  await storeCard(page, 'Cabang Baru').getByRole('button', { name: 'Hapus Cabang Baru' }).click();
  await expect.poll(() => alerts.at(-1)).toBe('Apakah Anda yakin ingin menghapus toko ini?');
  await expect(storeCard(page, 'Cabang Baru')).toHaveCount(0);
  await expect(storeCard(page, 'Sembako sejak 1998')).toHaveAttribute('aria-current', 'true');
  await expect(sidebar.getByRole('button', { name: /Cabang Baru/ })).toHaveCount(0);
  await expect
    .poll(async () =>
      (await loggedApiRequests(request, shop.owner)).some(
        (entry) => entry.method === 'PATCH' && entry.path === '/organizations/active' && entry.body.organizationId === shop.storeId,
      ),
    )
    .toBe(true);
});

test('on a narrow window the list and the detail take turns', async ({ page, request, edition }) => {
  await page.setViewportSize(NARROW);
  const shop = await seedShop(request);
  recordDialogs(page);
  await openSettings(page, edition, shop.owner);
  await page.getByRole('tab', { name: 'Toko' }).click();
  const card = storeList(page).getByRole('listitem').first();
  await expect(card).not.toHaveAttribute('aria-current', 'true');
  await expect(page.getByRole('navigation', { name: 'Navigasi toko' })).toHaveCount(0);
  await card.click();
  const crumbs = page.getByRole('navigation', { name: 'Navigasi toko' });
  await expect(crumbs).toContainText(shop.storeName);
  await expect(storeList(page)).toHaveCount(0);
  await expect(memberRow(page, shop.owner)).toBeVisible();
  await crumbs.getByRole('button', { name: 'Toko' }).click();
  await expect(storeList(page)).toBeVisible();
  await expect(crumbs).toHaveCount(0);
});

test('a member of role user sees the tabs for everyone, the theme and the version', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const shop = await seedShop(request, 'user');
  await page.emulateMedia({ colorScheme: 'dark' });
  await openSettings(page, edition, shop.owner);
  const tabs = ['Profil', 'Tema', ...(edition === 'shell' ? ['Sinkronisasi'] : []), 'Printer', 'Lainnya'];
  await expect(page.getByRole('tablist', { name: 'Pengaturan' }).getByRole('tab')).toHaveText(tabs);

  await page.getByRole('tab', { name: 'Tema' }).click();
  await expect(page.getByRole('radio', { name: 'Sistem' })).toBeChecked();
  await expect(page.getByText('Tema saat ini:')).toHaveText('Tema saat ini: Gelap (Sistem)');
  await page.getByRole('radio', { name: 'Terang' }).check({ force: true });
  await expect(page.getByText('Tema saat ini:')).toHaveText('Tema saat ini: Terang');
  expect(await page.evaluate(() => localStorage.getItem('theme'))).toBe('light');
  await page.emulateMedia({ colorScheme: 'light' });
  await page.getByRole('radio', { name: 'Sistem' }).check({ force: true });
  await expect(page.getByText('Tema saat ini:')).toHaveText('Tema saat ini: Terang (Sistem)');

  if (edition === 'shell') {
    await page.getByRole('tab', { name: 'Sinkronisasi' }).click();
    await expect(page.getByRole('heading', { name: 'Koneksi & sinkronisasi' })).toBeVisible();
  }
  await page.getByRole('tab', { name: 'Lainnya' }).click();
  await expect(page.getByText('Versi Aplikasi')).toBeVisible();
  await expect(page.getByRole('tabpanel')).toContainText(edition === 'shell' ? '0.1.25' : 'Web');
});

test.describe('the user guide', () => {
  test('opens each topic with its page link, searches, and opens the common problems', async ({ page, request, edition }) => {
    await page.setViewportSize({ width: 1280, height: 640 });
    const shop = await seedShop(request, 'user');
    await signInTo(page, edition, shop.owner, PASSWORD, '/petunjuk');
    const guide = page.getByRole('region', { name: 'Panduan penggunaan' });
    const topics = guide.getByRole('navigation', { name: 'Topik petunjuk' }).getByRole('button');
    const titles = [
      ['Mulai & pilih toko', '/pengaturan'],
      ['Produk & stok', '/produk'],
      ['Menjual di Kasir', '/kasir'],
      ['Diskon & bundle', '/diskon'],
      ['Transaksi, retur & ekspor', '/transaksi'],
      ['Pengeluaran', '/pengeluaran'],
      ['Ringkasan usaha', '/ringkasan'],
      ['Pengaturan, tim & printer', '/pengaturan'],
    ] as const;
    await expect(topics).toHaveText(titles.map(([title]) => title));
    await expect(topics.first()).toHaveAttribute('aria-current', 'true');
    const article = guide.getByRole('article');
    for (const [title, route] of titles) {
      await topics.filter({ hasText: title }).click();
      await expect(article.getByRole('heading', { name: title })).toBeVisible();
      await expect(article.getByRole('link', { name: 'Buka halaman →' })).toHaveAttribute('href', route);
      await expect(article.getByRole('listitem')).toHaveCount(4);
    }
    await expect(article).toContainText('Catatan: Versi web memerlukan koneksi');

    // A new topic starts at the top of the content; the same topic again does not scroll.
    const content = page.getByTestId('guide-content');
    await content.evaluate((element) => element.scrollTo({ top: element.scrollHeight }));
    await topics.filter({ hasText: 'Pengaturan, tim & printer' }).click();
    expect(await content.evaluate((element) => element.scrollTop)).toBeGreaterThan(0);
    await topics.filter({ hasText: 'Menjual di Kasir' }).click();
    await expect.poll(() => content.evaluate((element) => element.scrollTop)).toBe(0);

    // The search keeps the receipt topics, in capitals too; the article stays on the chosen topic.
    await topics.filter({ hasText: 'Produk & stok' }).click();
    const search = guide.getByRole('searchbox', { name: 'Cari petunjuk' });
    await search.fill('STRUK');
    await expect(topics).toHaveText(['Menjual di Kasir', 'Transaksi, retur & ekspor', 'Pengaturan, tim & printer']);
    await expect(article.getByRole('heading', { name: 'Produk & stok' })).toBeVisible();
    await search.fill('tidak ada topik seperti ini');
    await expect(guide.getByText('Topik tidak ditemukan.')).toBeVisible();
    await expect(article.getByRole('heading', { name: 'Produk & stok' })).toBeVisible();
    await guide.getByRole('button', { name: /clear|hapus/i }).click();
    await expect(topics).toHaveCount(8);

    // Common problems open on their own buttons.
    const problems = guide.getByRole('region', { name: 'Jika ada kendala' }).getByRole('button');
    await expect(problems).toHaveText([
      'Pembayaran belum berhasil disimpan',
      'Stok tidak sesuai',
      'Struk tidak tercetak',
      'Laporan belum sesuai',
    ]);
    for (const problem of await problems.all()) await expect(problem).toHaveAttribute('aria-expanded', 'false');
    await problems.nth(2).click();
    await problems.nth(0).click();
    await expect(problems.nth(2)).toHaveAttribute('aria-expanded', 'true');
    await expect(problems.nth(0)).toHaveAttribute('aria-expanded', 'true');
    const panel = page.locator(`[id="${await problems.nth(2).getAttribute('aria-controls')}"]`);
    await expect(panel).toContainText('cetak ulang struknya');
    await problems.nth(2).click();
    await expect(panel).toHaveAttribute('aria-hidden', 'true');

    // A member of role user follows a link to an admin page and is sent to the cashier.
    await topics.filter({ hasText: 'Ringkasan usaha' }).click();
    await article.getByRole('link', { name: 'Buka halaman →' }).click();
    await expect(page).toHaveURL(/\/kasir$/);
  });
});
