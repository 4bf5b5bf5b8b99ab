// The discounts page against the stand-in services: codes made here applied in the cashier (one product
// and the whole sale), edits that send only what changed, deletion and its failure, paging, search and copy.
import { randomUUID } from 'node:crypto';
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { PRINT_AGENT_ORIGIN } from '../support/printAgent';
import { expect as baseExpect, test } from '../support/fixtures';
import { deviceCopyReady } from '../support/deviceCopy';
import { changeFault } from '../support/changeLog';
import { productCard } from '../support/productCard';
import { servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';
import { apiRequests, CONTROL, recordDialogs, seedFixture, signInTo } from '../support/shopPage';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.use({ baseURL: WEB_HOST_URL });
test.describe.configure({ timeout: 120_000 });
// Waits sized for a busy machine.
const expect = baseExpect.configure({ timeout: 15_000 });

const PASSWORD = 'rahasia-diskon-123';
const WIDE = { width: 1280, height: 900 };
const NARROW = { width: 390, height: 844 };
const PRODUCTS = [
  { name: 'Kopi Susu', price: 5_000, cogs: 3_000, stock: 50, description: null, bundle_quantity: null, bundle_price: null },
  { name: 'Roti Bakar', price: 12_000, cogs: 8_000, stock: 50, description: null, bundle_quantity: null, bundle_price: null },
];

interface Seeded {
  email: string;
  productIds: number[];
  discountIds: number[];
}

// Each test has its own member (role `user`: the page is open to every role) and store.
async function seedShop(request: APIRequestContext, discounts: unknown[] = []): Promise<Seeded> {
  const email = `diskon-${randomUUID()}@toko.test`;
  const world = await seedFixture(request, {
    users: [{ email, password: PASSWORD, name: 'Kasir Diskon' }],
    stores: [{ name: 'Toko Diskon', members: [{ email, role: 'user' }], products: PRODUCTS, discounts }],
  });
  const store = world.stores[0];
  return { email, productIds: store.products, discountIds: store.discounts };
}

async function openDiskon(page: Page, edition: string, seeded: Seeded) {
  await page.route(`${PRINT_AGENT_ORIGIN}/**`, (route) => route.abort('connectionrefused'));
  await signInTo(page, edition, seeded.email, PASSWORD, '/diskon');
  await deviceCopyReady(page, edition);
}

const bodies = async (request: APIRequestContext, seeded: Seeded, method: string, path: RegExp) =>
  (await apiRequests(request, seeded.email)).filter((entry) => entry.method === method && path.test(entry.path)).map((entry) => entry.body);

const card = (page: Page, name: string) => page.getByRole('article', { name: `Diskon ${name}` });
const figure = (page: Page, label: string) =>
  page.getByRole('definition').filter({ has: page.locator(`xpath=preceding-sibling::dt[.="${label}"]`) });

async function choose(page: Page, dialog: Locator, label: string, option: string) {
  await dialog.getByRole('button', { name: new RegExp(label) }).click();
  await page.getByRole('option', { name: option, exact: true }).click();
}

async function fillDiscount(
  page: Page,
  dialog: Locator,
  values: { name: string; code: string; type?: string; product?: string; percentage: string },
) {
  await dialog.getByRole('textbox', { name: /^Nama Diskon/ }).fill(values.name);
  await dialog.getByRole('textbox', { name: /^Kode Diskon/ }).fill(values.code);
  if (values.type) await choose(page, dialog, 'Tipe Diskon', values.type);
  if (values.product) await choose(page, dialog, 'Produk', values.product);
  await dialog.getByRole('textbox', { name: /^Persentase Diskon/ }).fill(values.percentage);
}

async function applyCode(page: Page, code: string, applied: string) {
  await page.getByRole('button', { name: 'Tambah Diskon' }).click();
  const dialog = page.getByRole('dialog', { name: 'Atur Diskon' });
  await dialog.getByLabel('Kode Diskon').fill(code);
  await expect(dialog.getByText(applied)).toBeVisible();
  await dialog.getByRole('button', { name: 'Selesai' }).click();
}

test('a per-item code and a whole-sale code made here are applied in the cashier', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const seeded = await seedShop(request);
  const alerts = recordDialogs(page);
  await openDiskon(page, edition, seeded);
  await expect(page.getByText('Belum ada diskon')).toBeVisible();

  await page.getByRole('button', { name: 'Tambah Diskon' }).click();
  // The form's dialog by its heading: a choice list's popover is a dialog too, for a moment after it closes.
  const dialog = page.getByRole('dialog').filter({ has: page.getByRole('heading', { name: 'Buat Diskon' }) });
  await expect(dialog).toBeVisible();
  // A code of blanks is no code.
  await fillDiscount(page, dialog, { name: 'Kopi Hemat', code: '   ', percentage: '20' });
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await dialog.getByRole('textbox', { name: /^Kode Diskon/ }).fill(' KOPI20 ');
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  expect(alerts).toEqual(['Harap isi semua field yang wajib', 'Harap pilih produk untuk diskon individual']);
  await choose(page, dialog, 'Produk', 'Kopi Susu');
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect(dialog).toBeHidden();

  await page.getByRole('button', { name: 'Tambah Diskon' }).click();
  await fillDiscount(page, dialog, { name: 'Semua Hemat', code: 'SEMUA10', type: 'Diskon Semua Item', percentage: '10' });
  await expect(dialog.getByRole('button', { name: /Produk/ })).toHaveCount(0);
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect(dialog).toBeHidden();

  await expect(card(page, 'Kopi Hemat')).toContainText('20%');
  await expect(card(page, 'Kopi Hemat')).toContainText('Kode:KOPI20');
  await expect(card(page, 'Kopi Hemat')).toContainText('Per Item');
  await expect(card(page, 'Semua Hemat')).toContainText('Semua Item');
  await expect(figure(page, 'Total Diskon')).toHaveText('2');
  await expect(figure(page, 'Aktif')).toHaveText('2');
  await expect(figure(page, 'Digunakan Hari Ini')).toHaveText('-');
  await expect(figure(page, 'Total Penghematan')).toHaveText('-');
  await expect(page.getByText('1–2 data dari 2 diskon')).toBeVisible();
  expect(await bodies(request, seeded, 'POST', /^\/discounts$/)).toEqual([
    { name: 'Kopi Hemat', code: 'KOPI20', type: 'individual_item', percentage: 20, product_id: seeded.productIds[0] },
    // The device's copy gives a discount for all items its empty product before sending it.
    { name: 'Semua Hemat', code: 'SEMUA10', type: 'for_all_item', percentage: 10, ...(edition === 'shell' ? { product_id: null } : {}) },
  ]);

  await page.goto('/kasir');
  await expect(productCard(page, 'Kopi Susu')).toBeVisible();
  for (let press = 0; press < 2; press += 1) await productCard(page, 'Kopi Susu').click();
  await productCard(page, 'Roti Bakar').click();
  const total = page.getByTestId('cart-total');
  await expect(total).toHaveText('Rp 22.000');
  // 20% of the two coffees only.
  await applyCode(page, 'KOPI20', 'Diskon 20% diterapkan untuk item tertentu');
  await expect(total).toHaveText('Rp 20.000');
  await applyCode(page, 'SEMUA10', 'Diskon 10% diterapkan');
  await expect(total).toHaveText('Rp 19.800');
});

test('an edit sends only what changed, even nothing; a delete asks first and a failed one keeps the card', async ({
  page,
  request,
  edition,
}) => {
  await page.setViewportSize(WIDE);
  const seeded = await seedShop(request, [
    { name: 'Roti Hemat', code: 'ROTI15', type: 'individual_item', percentage: 15, product_index: 1 },
    { name: 'Hemat 10', code: 'HEMAT10', type: 'for_all_item', percentage: 10 },
  ]);
  const alerts = recordDialogs(page);
  await openDiskon(page, edition, seeded);
  const [roti, hemat] = seeded.discountIds;

  await card(page, 'Roti Hemat').getByRole('button', { name: 'Edit diskon Roti Hemat' }).click();
  const dialog = page.getByRole('dialog').filter({ has: page.getByRole('heading', { name: 'Edit Diskon' }) });
  await expect(dialog).toBeVisible();
  await expect(dialog.getByRole('textbox', { name: /^Kode Diskon/ })).toHaveValue('ROTI15');
  await expect(dialog.getByRole('button', { name: /Produk/ })).toContainText('Roti Bakar');
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect(dialog).toBeHidden();
  await expect.poll(() => bodies(request, seeded, 'PATCH', new RegExp(`^/discounts/${roti}$`))).toEqual([{}]);

  await card(page, 'Roti Hemat').getByRole('button', { name: 'Edit diskon Roti Hemat' }).click();
  await choose(page, dialog, 'Tipe Diskon', 'Diskon Semua Item');
  await dialog.getByRole('textbox', { name: /^Persentase Diskon/ }).fill('101');
  await dialog.getByRole('textbox', { name: /^Persentase Diskon/ }).blur();
  await expect(dialog.getByRole('textbox', { name: /^Persentase Diskon/ })).toHaveValue('100');
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect(dialog).toBeHidden();
  await expect(card(page, 'Roti Hemat')).toContainText('Semua Item');
  await expect(card(page, 'Roti Hemat')).toContainText('100%');
  expect((await bodies(request, seeded, 'PATCH', new RegExp(`^/discounts/${roti}$`))).at(-1)).toEqual({
    type: 'for_all_item',
    percentage: 100,
  });

  await request.post(`${CONTROL}/faults`, {
    data: { ...changeFault(edition, 'DELETE', `/discounts/${hemat}`), user: seeded.email, count: 1 },
  });
  await card(page, 'Hemat 10').getByRole('button', { name: 'Hapus diskon Hemat 10' }).click();
  await expect.poll(() => alerts.slice()).toEqual(['Apakah Anda yakin ingin menghapus diskon ini?', 'Gagal menghapus diskon']);
  await expect(card(page, 'Hemat 10')).toBeVisible();
  await card(page, 'Hemat 10').getByRole('button', { name: 'Hapus diskon Hemat 10' }).click();
  await expect(card(page, 'Hemat 10')).toBeHidden();
  await expect(figure(page, 'Total Diskon')).toHaveText('1');
});

test('21 codes page by 20; search narrows them; a copied code is marked on its card only', async ({ page, request, edition, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: WEB_HOST_URL });
  await page.setViewportSize(NARROW);
  const codes = Array.from({ length: 21 }, (_, index) => ({
    name: `Promo ${String(index + 1).padStart(2, '0')}`,
    code: `PROMO${index + 1}`,
    type: 'for_all_item',
    percentage: 5,
  }));
  const seeded = await seedShop(request, codes);
  await openDiskon(page, edition, seeded);

  const cards = page.getByTestId('discount-card');
  await expect(cards).toHaveCount(20);
  await expect(page.getByText('1–20 data dari 21 diskon')).toBeVisible();
  await page.getByRole('button', { name: 'Halaman berikutnya' }).click();
  await expect(cards).toHaveCount(1);
  await expect(page.getByText('21–21 data dari 21 diskon')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Halaman berikutnya' })).toBeDisabled();
  await page.getByRole('button', { name: 'Halaman sebelumnya' }).click();

  await card(page, 'Promo 01').getByRole('button', { name: 'Salin kode PROMO1' }).click();
  await expect(card(page, 'Promo 01').getByTestId('copied-mark')).toBeVisible();
  await card(page, 'Promo 02').getByRole('button', { name: 'Salin kode PROMO2' }).click();
  await expect(card(page, 'Promo 02').getByTestId('copied-mark')).toBeVisible();
  await expect(page.getByTestId('copied-mark')).toHaveCount(1);
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('PROMO2');
  await expect(page.getByTestId('copied-mark')).toHaveCount(0, { timeout: 5_000 });

  await page.getByRole('searchbox', { name: 'Cari diskon' }).fill('promo 2');
  await expect(cards).toHaveCount(2);
  await expect(figure(page, 'Total Diskon')).toHaveText('2');
  await page.getByRole('searchbox', { name: 'Cari diskon' }).fill('tidak ada');
  await expect(page.getByText('Tidak ada diskon yang ditemukan')).toBeVisible();
});
