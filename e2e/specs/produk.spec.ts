// The products page against the stand-in services: creating with a photo, editing, stock adjustments and
// their history, deleting, a photo upload that fails once, 1,000 products to search and page, both layouts.
import { randomUUID } from 'node:crypto';
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { expect as baseExpect, test } from '../support/fixtures';
import { deviceCopyReady } from '../support/deviceCopy';
import { productCard } from '../support/productCard';
import { servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';
import { apiRequests, CONTROL, onePixelPng, recordDialogs, seedFixture, signInTo, type LoggedRequest } from '../support/shopPage';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.use({ baseURL: WEB_HOST_URL });
test.describe.configure({ timeout: 120_000 });
// Waits sized for a busy machine: a page of a hundred rows and a dialog full of fields take their time there.
const expect = baseExpect.configure({ timeout: 15_000 });

const PASSWORD = 'rahasia-produk-123';
const WIDE = { width: 1280, height: 900 };
const NARROW = { width: 390, height: 844 };
const PHOTO = onePixelPng('kopi.png');

interface Seeded {
  email: string;
  storeId: string;
  productIds: number[];
  firstGenerated: number | null;
}

// Each test has its own account and store, so tests run side by side on the one set of services.
async function seedShop(request: APIRequestContext, store: { products?: unknown[]; generated_products?: number } = {}): Promise<Seeded> {
  const email = `produk-${randomUUID()}@toko.test`;
  const world = await seedFixture(
    request,
    {
      users: [{ email, password: PASSWORD, name: 'Pemilik Toko' }],
      stores: [{ name: 'Toko Produk', members: [{ email, role: 'user' }], ...store }],
    },
    60_000,
  );
  const seeded = world.stores[0];
  return { email, storeId: seeded.id, productIds: seeded.products, firstGenerated: seeded.generated_products?.first_id ?? null };
}

async function openProduk(page: Page, edition: string, seeded: Seeded) {
  await signInTo(page, edition, seeded.email, PASSWORD, '/produk');
  await deviceCopyReady(page, edition);
}

const sent = (log: LoggedRequest[], method: string, path: RegExp) =>
  log.filter((entry) => entry.method === method && path.test(entry.path));

const productDialog = (page: Page) => page.getByRole('dialog');
const table = (page: Page) => page.getByRole('table', { name: 'Daftar produk' });
const row = (page: Page, name: string) =>
  table(page)
    .getByRole('row')
    .filter({ has: page.getByText(name, { exact: true }) });
// Required fields carry a "*" after their label.
const field = (dialog: Locator, label: string) =>
  dialog.getByRole('textbox', { name: new RegExp(`^${label.replace(/[()]/g, '\\$&')}\\*?$`) });

async function choosePhoto(page: Page, dialog: Locator) {
  const chooser = page.waitForEvent('filechooser');
  await dialog.getByRole('button', { name: 'Pilih foto' }).click();
  await (await chooser).setFiles(PHOTO);
  await expect(dialog.getByRole('img', { name: 'Pratinjau foto produk' })).toBeVisible();
}

async function fillNewProduct(dialog: Locator, name: string) {
  await field(dialog, 'Nama Produk').fill(name);
  await field(dialog, 'Harga').fill('15000');
  await field(dialog, 'COGS (Harga Pokok Penjualan)').fill('9000');
  await field(dialog, 'Deskripsi').fill('Gula aren');
  await field(dialog, 'Stok').fill('12');
  await field(dialog, 'Jumlah Bundle').fill('3');
  await field(dialog, 'Harga Bundle').fill('13000');
  await field(dialog, 'Harga Bundle').blur();
  await expect(field(dialog, 'Harga')).toHaveValue(/^Rp\s15\.000$/);
}

test('a product is created with its photo, edited, adjusted with a reason and deleted', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const seeded = await seedShop(request);
  const alerts = recordDialogs(page);
  await openProduk(page, edition, seeded);
  await expect(page.getByText('Belum ada produk')).toBeVisible();

  await page.getByRole('button', { name: 'Tambah Produk' }).click();
  const dialog = productDialog(page);
  await expect(dialog.getByRole('heading', { name: 'Buat Produk' })).toBeVisible();
  await expect(dialog.getByText('Tanpa foto')).toBeVisible();
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  expect(alerts).toEqual(['Harap isi semua field yang wajib']);
  await fillNewProduct(dialog, 'Kopi Susu');
  await choosePhoto(page, dialog);
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect(dialog).toBeHidden();

  const kopi = row(page, 'Kopi Susu');
  await expect(kopi.getByRole('cell')).toHaveText([
    'Kopi Susu',
    'Gula aren',
    '12',
    'Rp 15.000',
    'Rp 9.000',
    '3',
    'Rp 13.000',
    'Tersedia',
    /Edit/,
  ]);
  const thumbnail = kopi.locator('img');
  await expect(thumbnail).toHaveAttribute('src', /\/files\//);
  await expect.poll(() => thumbnail.evaluate((image: HTMLImageElement) => image.naturalWidth)).toBe(1);
  let log = await apiRequests(request, seeded.email);
  expect(sent(log, 'POST', /^\/products$/).map((entry) => entry.body)).toEqual([
    { name: 'Kopi Susu', price: 15_000, cogs: 9_000, description: 'Gula aren', stock: 12, bundle_quantity: 3, bundle_price: 13_000 },
  ]);
  expect(sent(log, 'POST', /^\/products\/\d+\/photo\/upload-url$/)).toHaveLength(1);

  // The price and the stock: the stock only as an adjustment, and only with a reason of five characters.
  await kopi.getByRole('button', { name: 'Edit' }).click();
  await expect(dialog.getByRole('heading', { name: 'Edit Produk' })).toBeVisible();
  await expect(dialog.getByRole('img', { name: 'Pratinjau foto produk' })).toHaveAttribute('src', /\/files\//);
  await expect(dialog.getByRole('button', { name: 'Riwayat stok (1 terbaru)' })).toBeVisible();
  await expect(field(dialog, 'Alasan penyesuaian stok')).toBeHidden();
  await field(dialog, 'Harga').fill('16000');
  await field(dialog, 'Stok').fill('20');
  await field(dialog, 'Stok').press('Tab');
  await expect(field(dialog, 'Alasan penyesuaian stok')).toHaveAttribute('placeholder', 'Contoh: hasil stok opname');
  await field(dialog, 'Alasan penyesuaian stok').fill('   abcd ');
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect.poll(() => alerts.at(-1)).toBe('Isi alasan penyesuaian stok minimal 5 karakter.');
  await field(dialog, 'Alasan penyesuaian stok').fill('hasil stok opname');
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect(dialog).toBeHidden();
  await expect(kopi.getByRole('cell').nth(2)).toHaveText('20');
  await expect(kopi.getByRole('cell').nth(3)).toHaveText('Rp 16.000');
  log = await apiRequests(request, seeded.email);
  const [patch, ...stockPatches] = sent(log, 'PATCH', /^\/products\/\d+$/);
  expect(patch.body).toEqual({ price: 16_000 });
  // On the desktop the adjustment is a change of the product's stock made on the device's copy, sent as such.
  const adjustments =
    edition === 'shell'
      ? stockPatches.map(({ path, body }) => ({
          product_id: Number(path.split('/').at(-1)),
          new_stock: body.stock,
          reason: body.stock_reason,
        }))
      : sent(log, 'POST', /^\/inventory\/adjustments$/).map((entry) => entry.body);
  if (edition !== 'shell') expect(stockPatches).toEqual([]);
  expect(adjustments).toEqual([{ product_id: Number(patch.path.split('/').at(-1)), new_stock: 20, reason: 'hasil stok opname' }]);

  // The cashier sells what was added here.
  await page.goto('/kasir');
  await expect(productCard(page, 'Kopi Susu')).toContainText('Stok: 20');
  await page.goto('/produk');

  // The history in the order received; an untouched save sends nothing and reads nothing again.
  await kopi.getByRole('button', { name: 'Edit' }).click();
  await dialog.getByRole('button', { name: 'Riwayat stok (2 terbaru)' }).click();
  const history = dialog.getByRole('list', { name: 'Riwayat stok' }).getByRole('listitem');
  await expect(history).toHaveText([/: 12 → 20 \(hasil stok opname\)$/, /: 0 → 12 \(Stok awal\)$/]);
  const before = await apiRequests(request, seeded.email);
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect(dialog).toBeHidden();
  await page.waitForTimeout(300);
  const after = await apiRequests(request, seeded.email);
  expect(after.slice(before.length).map((entry) => `${entry.method} ${entry.path}`)).toEqual([]);

  await kopi.getByRole('button', { name: 'Hapus' }).click();
  await expect(page.getByText('Belum ada produk')).toBeVisible();
  expect(alerts.at(-1)).toBe('Apakah Anda yakin ingin menghapus produk ini?');
  await expect(page.getByRole('definition').first()).toHaveText('0');
});

test('a photo upload that fails once is retried without creating the product twice', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const seeded = await seedShop(request);
  const alerts = recordDialogs(page);
  await openProduk(page, edition, seeded);
  await request.post(`${CONTROL}/faults`, {
    data: {
      method: 'POST',
      path: '/products/*/photo/upload-url',
      user: seeded.email,
      status: 503,
      body: { error: 'Penyimpanan foto sedang sibuk' },
      count: 1,
    },
  });

  await page.getByRole('button', { name: 'Tambah Produk' }).click();
  const dialog = productDialog(page);
  await fillNewProduct(dialog, 'Teh Tarik');
  await choosePhoto(page, dialog);
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect.poll(() => alerts).toEqual(['Penyimpanan foto sedang sibuk']);
  await expect(dialog).toBeVisible();
  await expect(field(dialog, 'Nama Produk')).toHaveValue('Teh Tarik');

  // A change made before the retry goes as a product update of that field alone.
  await field(dialog, 'Stok').fill('12');
  await field(dialog, 'Deskripsi').fill('Teh susu');
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect(dialog).toBeHidden();
  await expect(table(page).getByRole('row')).toHaveCount(2);
  await expect(row(page, 'Teh Tarik').locator('img')).toHaveAttribute('src', /\/files\//);
  await expect(row(page, 'Teh Tarik').getByRole('cell').nth(1)).toHaveText('Teh susu');

  const log = await apiRequests(request, seeded.email);
  expect(sent(log, 'POST', /^\/products$/)).toHaveLength(1);
  const uploads = sent(log, 'POST', /^\/products\/\d+\/photo\/upload-url$/);
  expect(uploads).toHaveLength(2);
  expect(new Set(uploads.map((entry) => entry.path)).size).toBe(1);
  expect(sent(log, 'PATCH', /^\/products\/\d+$/).map((entry) => entry.body)).toEqual([{ description: 'Teh susu' }]);
});

test('a product whose photo failed is listed even when the dialog is cancelled', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const seeded = await seedShop(request);
  const alerts = recordDialogs(page);
  await openProduk(page, edition, seeded);
  await request.post(`${CONTROL}/faults`, {
    data: { method: 'POST', path: '/products/*/photo/upload-url', user: seeded.email, status: 500, count: 1 },
  });
  await page.getByRole('button', { name: 'Tambah Produk' }).click();
  const dialog = productDialog(page);
  await fillNewProduct(dialog, 'Roti Bakar');
  await choosePhoto(page, dialog);
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect.poll(() => alerts.length).toBe(1);
  await dialog.getByRole('button', { name: 'Batal' }).click();
  await expect(dialog).toBeHidden();
  await expect(row(page, 'Roti Bakar')).toBeVisible();
  await expect(row(page, 'Roti Bakar').locator('img')).toHaveCount(0);
});

test.describe('1,000 products', () => {
  test('wide: counts, paging, page sizes, search, resizing and the fixed name column', async ({ page, request, edition }) => {
    await page.setViewportSize(WIDE);
    const seeded = await seedShop(request, { generated_products: 1_000 });
    recordDialogs(page);
    await request.post(`${CONTROL}/faults`, { data: { method: 'GET', path: '/products/page', user: seeded.email, status: 500, count: 1 } });
    await openProduk(page, edition, seeded);
    await expect(page.getByRole('alert')).toHaveText('Data belum dapat dimuat. Silakan coba lagi.');
    await page.getByRole('button', { name: 'Coba lagi' }).click();

    const counts = page.getByRole('definition');
    await expect(counts).toHaveText(['1.000', '600', '360', '40']);
    await expect(page.getByRole('term')).toHaveText(['Total Produk', 'Stok Tersedia', 'Stok Menipis', 'Habis']);
    await expect(table(page).getByRole('row')).toHaveCount(21);
    await expect(page.getByText('1 - 20 data dari 1000 produk')).toBeVisible();
    await expect(row(page, 'Produk 000001').getByRole('cell')).toHaveText([
      'Produk 000001',
      '-',
      '1',
      'Rp 1.500',
      'Rp 900',
      '0',
      'Rp 0',
      'Stok Menipis',
      /Edit/,
    ]);
    await expect(row(page, 'Produk 000010').getByRole('cell').nth(7)).toHaveText('Tersedia');
    await expect(page.getByRole('button', { name: 'Halaman sebelumnya' })).toBeDisabled();

    await page.getByRole('button', { name: '3', exact: true }).click();
    await expect(page.getByText('41 - 60 data dari 1000 produk')).toBeVisible();
    await expect(table(page).getByRole('row').nth(1)).toContainText('Produk 000041');
    await expect(page.getByRole('button', { name: '3', exact: true })).toHaveAttribute('aria-current', 'page');
    await page.getByRole('button', { name: 'Halaman berikutnya' }).click();
    await expect(page.getByText('61 - 80 data dari 1000 produk')).toBeVisible();
    await expect(page.getByRole('navigation', { name: 'Halaman' }).getByRole('button', { name: /^\d+$/ })).toHaveText([
      '2',
      '3',
      '4',
      '5',
      '6',
    ]);
    await expect(row(page, 'Produk 000075').getByRole('cell').nth(7)).toHaveText('Habis');

    await page.getByRole('button', { name: /Data per halaman/ }).click();
    await page.getByRole('option', { name: '100', exact: true }).click();
    await expect(page.getByText('1 - 100 data dari 1000 produk')).toBeVisible();
    await expect(table(page).getByRole('row')).toHaveCount(101);

    // The sticky name column: its id once in the document, its shadow only while scrolled sideways.
    const scroller = table(page).locator('xpath=..');
    await expect(page.locator('#sticky-column')).toHaveCount(1);
    await expect(page.locator('#sticky-column')).not.toHaveClass(/shadow-visible/);
    await scroller.evaluate((element) => element.scrollTo({ left: 200 }));
    await expect(page.locator('#sticky-column')).toHaveClass(/shadow-visible/);
    const nameCell = row(page, 'Produk 000001').getByRole('cell').first();
    expect((await nameCell.boundingBox())!.x).toBeLessThan((await scroller.boundingBox())!.x + 2);
    await scroller.evaluate((element) => element.scrollTo({ left: 0 }));
    await expect(page.locator('#sticky-column')).not.toHaveClass(/shadow-visible/);

    // A column edge dragged far past its maximum stops at the maximum (Deskripsi: 500 px).
    const description = table(page).getByRole('columnheader', { name: 'Deskripsi' });
    const handle = description.getByTitle('Drag to resize');
    const edge = (await handle.boundingBox())!;
    await page.mouse.move(edge.x + 2, edge.y + 5);
    await page.mouse.down();
    await page.mouse.move(edge.x + 900, edge.y + 5, { steps: 4 });
    await page.mouse.up();
    expect((await description.boundingBox())!.width).toBeCloseTo(500, 0);

    // A new search is read once it has settled, from page 1.
    await page.getByRole('button', { name: '2', exact: true }).click();
    // The range line follows the page at once; the rows show once the page's read has been answered.
    await expect(row(page, 'Produk 000101')).toBeVisible();
    await request.delete(`${CONTROL}/requests`);
    await page.getByRole('searchbox', { name: 'Cari produk' }).fill('produk 00098');
    await expect(page.getByText('1 - 10 data dari 10 produk')).toBeVisible();
    await expect(counts).toHaveText(['10', '5', '5', '0']);
    await expect(page.getByRole('navigation', { name: 'Halaman' })).toBeHidden();
    const reads = sent(await apiRequests(request, seeded.email), 'GET', /^\/products\/page$/);
    expect(reads.map((entry) => [entry.query.search, entry.query.offset])).toEqual([['produk 00098', '0']]);

    await page.getByRole('searchbox', { name: 'Cari produk' }).fill('tidak ada');
    await expect(page.getByText('Tidak ada produk yang ditemukan')).toBeVisible();
  });

  test('narrow: cards open the product; there is no delete on a card', async ({ page, request, edition }) => {
    await page.setViewportSize(NARROW);
    const seeded = await seedShop(request, { generated_products: 1_000 });
    const alerts = recordDialogs(page);
    await openProduk(page, edition, seeded);
    const card = page.getByRole('button', { name: 'Edit Produk 000001', exact: true });
    await expect(card).toContainText('Stok Menipis');
    await expect(card).toContainText('1 stok · Rp 1.500 · Rp 900 HPP');
    await expect(page.getByRole('table')).toHaveCount(0);
    await expect(page.getByRole('button', { name: 'Hapus' })).toHaveCount(0);
    await expect(page.getByText('1 - 20 data dari 1000 produk')).toBeVisible();
    await expect(page.getByText('Kelola inventori dan stok produk')).toBeHidden();

    await page.getByRole('button', { name: 'Halaman berikutnya' }).click();
    await request.post(`${CONTROL}/faults`, {
      data: { method: 'GET', path: `/products/${seeded.firstGenerated! + 29}`, user: seeded.email, status: 500, count: 1 },
    });
    await page.getByRole('button', { name: 'Edit Produk 000030', exact: true }).click();
    await expect.poll(() => alerts.at(-1)).toBe('Detail produk belum dapat dimuat. Silakan coba lagi.');
    await expect(page.getByRole('dialog')).toHaveCount(0);
    await page.getByRole('button', { name: 'Edit Produk 000030', exact: true }).focus();
    await page.keyboard.press('Enter');
    const dialog = productDialog(page);
    await expect(dialog.getByRole('heading', { name: 'Edit Produk' })).toBeVisible();
    await expect(field(dialog, 'Nama Produk')).toHaveValue('Produk 000030');
    await field(dialog, 'Nama Produk').fill('Produk 000030 Baru');
    await dialog.getByRole('button', { name: 'Simpan' }).click();
    await expect(dialog).toBeHidden();
    await expect(page.getByRole('button', { name: 'Edit Produk 000030 Baru', exact: true })).toBeVisible();
    const patches = sent(await apiRequests(request, seeded.email), 'PATCH', /^\/products\/\d+$/);
    expect(patches.map((entry) => [entry.path, entry.body])).toEqual([
      [`/products/${seeded.firstGenerated! + 29}`, { name: 'Produk 000030 Baru' }],
    ]);

    // A new product from the narrow layout, through the icon button.
    await page.getByRole('button', { name: 'Tambah Produk' }).click();
    await expect(dialog.getByRole('heading', { name: 'Buat Produk' })).toBeVisible();
    await fillNewProduct(dialog, 'Es Teh');
    await dialog.getByRole('button', { name: 'Simpan' }).click();
    await expect(dialog).toBeHidden();
    await page.getByRole('searchbox', { name: 'Cari produk' }).fill('es teh');
    await expect(page.getByRole('button', { name: 'Edit Es Teh', exact: true })).toContainText('12 stok · Rp 15.000 · Rp 9.000 HPP');
  });
});
