// The cashier screen against the stand-in services: a sale recorded once across a lost answer,
// the discount code check, stock limits and both layouts.
import { randomUUID } from 'node:crypto';
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { PRINT_AGENT_ORIGIN } from '../support/printAgent';
import { deviceCopyReady } from '../support/deviceCopy';
import { expect, test } from '../support/fixtures';
import { typeOver } from '../support/dateField';
import { productCard } from '../support/productCard';
import { API_URL, callSignIn, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';

test.skip(!servicesAvailable(), SERVICES_MISSING);

const CASHIER_PASSWORD = 'rahasia-kasir-123';
const PRINTER_NOT_FOUND = 'Printer belum ditemukan. Nyalakan dan pasangkan printer, lalu periksa Pengaturan → Printer struk.';
const CONNECT_PRINTER_FIRST = 'Hubungkan printer di Pengaturan → Printer struk, lalu cetak lagi. Pilih cu.BlueToothPrinter.';
const CONTROL = `${API_URL}/__control`;
const WIDE = { width: 1280, height: 900 };
const NARROW = { width: 390, height: 844 };

const PRODUCTS = [
  { name: 'Kopi Susu', price: 5_000, cogs: 3_000, stock: 20, description: null, bundle_quantity: 3, bundle_price: 4_000 },
  { name: 'Roti Bakar', price: 12_000, cogs: 8_000, stock: 3, description: 'Roti panggang', bundle_quantity: null, bundle_price: null },
  { name: 'Teh Manis', price: 4_000, cogs: 2_000, stock: 0, description: null, bundle_quantity: null, bundle_price: null },
];

interface Seeded {
  email: string;
  token: string;
  storeId: string;
  productIds: number[];
}

test.use({ baseURL: WEB_HOST_URL });

// Each test has its own cashier and store, so tests run side by side on the one set of services.
async function seedShop(request: APIRequestContext): Promise<Seeded> {
  const email = `kasir-${randomUUID()}@toko.test`;
  const answer = await request.post(`${CONTROL}/seed`, {
    data: {
      fixture: {
        users: [{ email, password: CASHIER_PASSWORD, name: 'Kasir Uji' }],
        stores: [
          {
            name: 'Toko Kasir',
            members: [{ email, role: 'admin' }],
            products: PRODUCTS,
            discounts: [
              { name: 'Hemat 10', code: 'HEMAT10', type: 'for_all_item', percentage: 10 },
              { name: 'Hemat 50', code: 'HEMAT50', type: 'for_all_item', percentage: 50 },
            ],
          },
        ],
      },
    },
  });
  expect(answer.ok()).toBe(true);
  const seeded = await answer.json();
  return { email, token: seeded.users[0].token, storeId: seeded.stores[0].id, productIds: seeded.stores[0].products };
}

async function openKasir(page: Page, edition: string, seeded: Seeded) {
  // No print agent answers on this device, whatever else runs on the machine.
  await page.route(`${PRINT_AGENT_ORIGIN}/**`, (route) => route.abort('connectionrefused'));
  const answer = await callSignIn(page, edition, '/sign-in/email', { email: seeded.email, password: CASHIER_PASSWORD });
  expect(answer.status).toBe(200);
  await page.goto('/kasir');
  await expect(page.getByRole('heading', { name: 'Kasir', exact: true })).toBeVisible();
  await expect(productCard(page, 'Kopi Susu')).toBeVisible();
}

function shopApi(request: APIRequestContext, seeded: Seeded) {
  const headers = { Authorization: `Bearer ${seeded.token}`, 'X-Lumaro-Organization': seeded.storeId, Accept: 'application/json' };
  return {
    stock: async (index: number) =>
      (await (await request.get(`${API_URL}/products/${seeded.productIds[index]}`, { headers })).json()).stock as number,
    sales: async () => (await (await request.get(`${API_URL}/transactions/page?offset=0&limit=30`, { headers })).json()).total as number,
  };
}

async function checkoutRequests(request: APIRequestContext, seeded: Seeded) {
  const log = (await (await request.get(`${CONTROL}/requests?service=api&user=${encodeURIComponent(seeded.email)}`)).json()) as {
    method: string;
    path: string;
    body: Record<string, unknown>;
  }[];
  return log.filter((entry) => entry.method === 'POST' && /\/transactions$/.test(entry.path));
}

// The browser itself resends a request when a reused connection closes without an answer, so the
// fault drops several answers in a row: the cashier then surely sees the failure, after the sale was saved.
async function loseCheckoutAnswers(request: APIRequestContext, seeded: Seeded) {
  await request.post(`${CONTROL}/faults`, {
    // Enough for every resend the browser makes of its own on a dropped connection, until the test ends it.
    data: { method: 'POST', path: '/transactions', user: seeded.email, commit_then_drop: true, count: 100 },
  });
}

async function endFaults(request: APIRequestContext, seeded: Seeded) {
  await request.delete(`${CONTROL}/faults?user=${encodeURIComponent(seeded.email)}`);
}

const cartTotal = (page: Page) => page.getByTestId('cart-total');
const checkoutButton = (page: Page) => page.getByRole('button', { name: 'Proses Pembayaran' });

// Presses "Proses Pembayaran" until the sale is recorded. After a failed request the desktop edition
// counts itself offline until its next probe of the API (at most 15 s), and refuses the sale meanwhile
// on the device: the press that follows is the one that goes out.
async function checkoutWhenOnline(page: Page): Promise<Locator> {
  const dialog = page.getByRole('dialog', { name: 'Pembayaran Berhasil' });
  const syncPrompt = page.getByRole('dialog', { name: 'Koneksi tersedia — sinkronkan data?' });
  await expect(async () => {
    // Back online, the desktop edition first asks whether to synchronise.
    if (await syncPrompt.isVisible()) await syncPrompt.getByRole('button', { name: 'Nanti' }).click();
    await checkoutButton(page).click();
    await expect(dialog).toBeVisible({ timeout: 2_000 });
  }).toPass({ timeout: 25_000 });
  return dialog;
}

// With its copy of the store the desktop edition records a sale on the device first: a lost answer
// leaves the sale there, queued, instead of an error (the test after these two).
const RECORDED_ON_DEVICE = 'the desktop edition records the sale on its copy first';

test('a sale whose answer was lost is recorded once when the cashier presses again', async ({ page, request, edition, shell }) => {
  test.skip(edition === 'shell', RECORDED_ON_DEVICE);
  await page.setViewportSize(WIDE);
  const seeded = await seedShop(request);
  const api = shopApi(request, seeded);
  await openKasir(page, edition, seeded);
  for (let click = 0; click < 4; click += 1) await productCard(page, 'Kopi Susu').click();
  await expect(page.getByText('Bundle: 1x (3 pcs) + 1 pcs')).toBeVisible();
  await expect(cartTotal(page)).toHaveText('Rp 17.000');

  await loseCheckoutAnswers(request, seeded);
  await checkoutButton(page).click();
  // The browser sends a POST again on a connection dropped before its answer, a few times over.
  await expect(page.getByRole('alert')).toBeVisible({ timeout: 20_000 });
  await expect(page.getByText('1 item dalam keranjang')).toBeVisible();
  // The cashier may give up waiting before the service has finished saving the sale it never answered.
  await expect.poll(() => api.sales()).toBe(1);
  await endFaults(request, seeded);

  const dialog = await checkoutWhenOnline(page);
  await expect(dialog.getByText(/^Transaksi #\d+ telah tersimpan\.$/)).toBeVisible();
  await expect(dialog.getByText('Rp 17.000')).toBeVisible();

  const sent = await checkoutRequests(request, seeded);
  expect(sent.length).toBeGreaterThanOrEqual(2);
  expect(sent[0].body.idempotency_key).toEqual(expect.any(String));
  for (const attempt of sent) expect(attempt.body.idempotency_key).toBe(sent[0].body.idempotency_key);
  expect(await api.sales()).toBe(1);
  expect(await api.stock(0)).toBe(16);

  // No printer anywhere: the shell finds none; Chromium offers its own serial ports to connect one.
  shell?.handle('list_thermal_printers', () => []);
  await dialog.getByRole('button', { name: 'Cetak Struk' }).click();
  await expect(dialog.getByRole('alert')).toHaveText(edition === 'shell' ? PRINTER_NOT_FOUND : CONNECT_PRINTER_FIRST);
  await dialog.getByRole('button', { name: 'Transaksi Baru' }).click();
  await expect(page.getByText('Keranjang kosong')).toBeVisible();
  await expect(productCard(page, 'Kopi Susu')).toContainText('Stok: 16');

  // The same cart again after the sale is a new sale with a new key.
  for (let click = 0; click < 4; click += 1) await productCard(page, 'Kopi Susu').click();
  await checkoutButton(page).click();
  await expect(page.getByRole('dialog', { name: 'Pembayaran Berhasil' })).toBeVisible();
  const all = await checkoutRequests(request, seeded);
  expect(all).toHaveLength(sent.length + 1);
  expect(all.at(-1)!.body.idempotency_key).not.toBe(sent[0].body.idempotency_key);
  expect(await api.sales()).toBe(2);
});

test('a cancelled cart does not lend its key to the next identical cart', async ({ page, request, edition }) => {
  test.skip(edition === 'shell', RECORDED_ON_DEVICE);
  await page.setViewportSize(WIDE);
  const seeded = await seedShop(request);
  const api = shopApi(request, seeded);
  await openKasir(page, edition, seeded);
  await productCard(page, 'Kopi Susu').click();
  await loseCheckoutAnswers(request, seeded);
  await checkoutButton(page).click();
  // The browser sends a POST again on a connection dropped before its answer, a few times over.
  await expect(page.getByRole('alert')).toBeVisible({ timeout: 20_000 });
  await endFaults(request, seeded);
  const lost = await checkoutRequests(request, seeded);
  await page.getByRole('button', { name: 'Cancel' }).click();
  await expect(page.getByText('Keranjang kosong')).toBeVisible();

  await productCard(page, 'Kopi Susu').click();
  await checkoutWhenOnline(page);
  const sent = await checkoutRequests(request, seeded);
  expect(sent).toHaveLength(lost.length + 1);
  expect(sent.at(-1)!.body.idempotency_key).not.toBe(lost[0].body.idempotency_key);
  expect(await api.sales()).toBe(2);
});

test('on the desktop a sale whose answer was lost stays on the device, and the sync records it once', async ({
  page,
  request,
  edition,
}) => {
  test.skip(edition !== 'shell', 'the web edition keeps no copy of the store');
  test.slow(true, 'the desktop edition waits for its next probe of the API');
  await page.setViewportSize(WIDE);
  const seeded = await seedShop(request);
  const api = shopApi(request, seeded);
  await openKasir(page, edition, seeded);
  await deviceCopyReady(page, edition);
  for (let click = 0; click < 4; click += 1) await productCard(page, 'Kopi Susu').click();
  await expect(cartTotal(page)).toHaveText('Rp 17.000');

  await loseCheckoutAnswers(request, seeded);
  await checkoutButton(page).click();
  const success = page.getByRole('dialog', { name: 'Pembayaran Berhasil' });
  await expect(success.getByText('Transaksi lokal #1 tersimpan di perangkat. Menunggu sync ke server.')).toBeVisible({ timeout: 30_000 });
  await expect(success.getByText('Rp 17.000')).toBeVisible();
  await endFaults(request, seeded);

  // Back online, the device asks to send what waits; the server already holds the sale under its key.
  const prompt = page.getByRole('dialog', { name: 'Koneksi tersedia — sinkronkan data?' });
  await expect(prompt).toBeVisible({ timeout: 40_000 });
  await prompt.getByRole('button', { name: 'Konfirmasi & sync' }).click();
  const result = page.getByRole('dialog', { name: 'Hasil sinkronisasi' });
  await expect(result).toContainText('Sync selesai. 1 perubahan dikirim; data offline diperbarui.');
  await result.getByRole('button', { name: 'Tutup' }).click();

  const sent = await checkoutRequests(request, seeded);
  expect(sent.length).toBeGreaterThanOrEqual(2);
  for (const attempt of sent) expect(attempt.body.idempotency_key).toBe(sent[0].body.idempotency_key);
  expect(await api.sales()).toBe(1);
  expect(await api.stock(0)).toBe(16);
});

test('a code changed after its lookup stops the checkout until the new code is checked', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const seeded = await seedShop(request);
  await openKasir(page, edition, seeded);
  for (let click = 0; click < 2; click += 1) await productCard(page, 'Roti Bakar').click();
  await expect(cartTotal(page)).toHaveText('Rp 24.000');

  await page.getByRole('button', { name: 'Tambah Diskon' }).click();
  const dialog = page.getByRole('dialog', { name: 'Atur Diskon' });
  await dialog.getByLabel('Kode Diskon').fill('HEMAT10');
  await expect(dialog.getByText('Diskon 10% diterapkan')).toBeVisible();
  await expect(cartTotal(page)).toHaveText('Rp 21.600');

  await request.post(`${CONTROL}/faults`, {
    data: { method: 'GET', path: '/discounts/code/HEMAT50', user: seeded.email, delay_ms: 3_000, count: 1 },
  });
  await dialog.getByLabel('Kode Diskon').fill('HEMAT50');
  await expect(dialog.getByText('Diskon 10% diterapkan')).toBeHidden();
  await expect(cartTotal(page)).toHaveText('Rp 24.000');
  await dialog.getByRole('button', { name: 'Selesai' }).click();
  await checkoutButton(page).click();
  await expect(page.getByRole('dialog', { name: 'Atur Diskon' })).toBeVisible();
  await expect(page.getByText('Periksa kode diskon sebelum memproses pembayaran.')).toBeAttached();
  expect(await checkoutRequests(request, seeded)).toHaveLength(0);

  await expect(dialog.getByText('Diskon 50% diterapkan')).toBeVisible({ timeout: 6_000 });
  await expect(cartTotal(page)).toHaveText('Rp 12.000');
  await dialog.getByRole('button', { name: 'Selesai' }).click();
  await checkoutButton(page).click();
  await expect(page.getByRole('dialog', { name: 'Pembayaran Berhasil' })).toContainText('Rp 12.000');
  const sent = await checkoutRequests(request, seeded);
  expect(sent).toHaveLength(1);
  expect(sent[0].body).toMatchObject({ discount_code: 'HEMAT50', payment_method: 'cash' });
});

test('no way past a product stock, and a sold-out product does nothing', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const seeded = await seedShop(request);
  await openKasir(page, edition, seeded);
  await expect(productCard(page, 'Teh Manis')).toBeDisabled();
  for (let click = 0; click < 5; click += 1) await productCard(page, 'Roti Bakar').click();
  const quantity = page.getByRole('textbox', { name: 'Jumlah Roti Bakar' });
  await expect(quantity).toHaveValue('3');
  await expect(cartTotal(page)).toHaveText('Rp 36.000');

  await quantity.fill('7');
  await quantity.press('Enter');
  await expect(quantity).toHaveValue('3');
  await quantity.fill('2');
  await quantity.press('Enter');
  await expect(cartTotal(page)).toHaveText('Rp 24.000');

  await page.setViewportSize(NARROW);
  await productCard(page, 'Roti Bakar').click();
  const productDialog = page.getByRole('dialog', { name: 'Roti Bakar' });
  await expect(productDialog.getByText('Roti panggang')).toBeVisible();
  const amount = productDialog.getByRole('textbox', { name: 'Jumlah' });
  await amount.fill('9');
  await amount.press('Tab');
  await expect(amount).toHaveValue('3');
  await productDialog.getByRole('button', { name: 'Tambah ke Keranjang' }).click();
  await page.getByRole('button', { name: 'Lanjut Pembayaran (1)' }).click();
  await expect(page.getByRole('dialog', { name: 'Keranjang' }).getByRole('textbox', { name: 'Jumlah Roti Bakar' })).toHaveValue('3');
});

test('narrow screens sell through the product dialog and the cart overlay', async ({ page, request, edition }) => {
  await page.setViewportSize(NARROW);
  const seeded = await seedShop(request);
  await openKasir(page, edition, seeded);
  await expect(page.getByText('Daftar Produk')).toBeHidden();
  await expect(page.getByRole('button', { name: /Lanjut Pembayaran/ })).toBeHidden();

  await productCard(page, 'Kopi Susu').click();
  const productDialog = page.getByRole('dialog', { name: 'Kopi Susu' });
  await expect(productDialog.getByText('Bundle: 3 pcs @ Rp 4.000 per pcs')).toBeVisible();
  await productDialog.getByRole('textbox', { name: 'Jumlah' }).fill('7');
  await productDialog.getByRole('button', { name: 'Tambah ke Keranjang' }).click();

  await page.getByRole('button', { name: 'Lanjut Pembayaran (1)' }).click();
  const overlay = page.getByRole('dialog', { name: 'Keranjang' });
  await expect(overlay.getByText('Bundle: 2x (3 pcs) + 1 pcs')).toBeVisible();
  await expect(cartTotal(page)).toHaveText('Rp 29.000');
  await overlay.getByRole('button', { name: /Metode Pembayaran/ }).click();
  await page.getByRole('option', { name: 'QRIS' }).click();
  // Typed over the running clock from the leading zeros, day first and on the 24-hour clock.
  const saleTime = overlay.getByRole('group', { name: 'Waktu Transaksi' });
  await typeOver(saleTime.getByRole('textbox', { name: 'Tanggal' }), '04/03/2025');
  await typeOver(saleTime.getByRole('textbox', { name: 'Jam' }), '09.05');
  await overlay.getByRole('button', { name: 'Proses Pembayaran' }).click();

  const success = page.getByRole('dialog', { name: 'Pembayaran Berhasil' });
  await expect(success).toContainText('QRIS');
  await expect(success).toContainText('Rp 29.000');
  await expect(overlay).toBeHidden();
  const [sent] = await checkoutRequests(request, seeded);
  expect(sent.body).toMatchObject({
    items: [{ product_id: seeded.productIds[0], quantity: 7 }],
    payment_method: 'qris',
    created_at: new Date(2025, 2, 4, 9, 5).toISOString(),
  });
});

test('wide screens show the catalogue beside the cart with a resizable panel', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const seeded = await seedShop(request);
  await openKasir(page, edition, seeded);
  await expect(page.getByText('Daftar Produk')).toBeVisible();
  await expect(page.getByText('Klik untuk menambahkan produk ke keranjang')).toBeVisible();
  await expect(page.getByRole('button', { name: /Lanjut Pembayaran/ })).toBeHidden();
  const cart = page.getByRole('region', { name: 'Keranjang' });
  const before = await cart.boundingBox();
  const handle = page.getByRole('separator', { name: 'Drag to resize' });
  const box = (await handle.boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + 20);
  await page.mouse.down();
  await page.mouse.move(100, box.y + 20);
  expect(await page.evaluate(() => document.body.style.cursor)).toBe('col-resize');
  await page.mouse.up();
  expect(await page.evaluate(() => document.body.style.cursor)).toBe('');
  const after = await cart.boundingBox();
  expect(after!.width).toBeGreaterThan(before!.width);
});

// At 400 px the cart is in sight as soon as a product is added: a bar with its lines and total.
test('a 400 px window keeps a cart bar with the count and total in sight', async ({ page, request, edition }) => {
  await page.setViewportSize({ width: 400, height: 700 });
  const seeded = await seedShop(request);
  await openKasir(page, edition, seeded);
  await productCard(page, 'Kopi Susu').click();
  await page.getByRole('dialog', { name: 'Kopi Susu' }).getByRole('button', { name: 'Tambah ke Keranjang' }).click();
  const bar = page.getByRole('region', { name: 'Ringkasan keranjang' });
  await expect(bar).toContainText('1 item dalam keranjang');
  await expect(bar).toContainText('Rp 5.000');
  await expect(bar).toBeInViewport({ ratio: 1 });
});

test('an 800×600 window shows the whole pay button and the cart beside the catalogue', async ({ page, request, edition }, testInfo) => {
  await page.setViewportSize({ width: 800, height: 600 });
  const seeded = await seedShop(request);
  await openKasir(page, edition, seeded);
  await productCard(page, 'Kopi Susu').click();
  await productCard(page, 'Roti Bakar').click();
  const pay = checkoutButton(page);
  await pay.scrollIntoViewIfNeeded();
  await testInfo.attach('kasir-800x600', { body: await page.screenshot(), contentType: 'image/png' });
  await expect(pay).toBeInViewport({ ratio: 1 });
  // Nothing of its label is cut, and the cart does not reach past the window's right edge.
  expect(await pay.evaluate((button) => button.scrollWidth <= button.clientWidth)).toBe(true);
  const cart = (await page.getByRole('region', { name: 'Keranjang' }).boundingBox())!;
  expect(cart.x + cart.width).toBeLessThanOrEqual(800);
  expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(800);
});

// A scanner types the code and Enter at once, before the search has settled: the one product found goes
// into the cart; cash shows the change.
test('Enter with one match adds it and clears the search; a cash payment shows the change first', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const seeded = await seedShop(request);
  await openKasir(page, edition, seeded);
  const search = page.getByRole('searchbox', { name: 'Cari produk' });
  await search.fill('Kopi Susu');
  await search.press('Enter');
  await expect(search).toHaveValue('');
  await expect(cartTotal(page)).toHaveText('Rp 5.000');
  await page.getByRole('textbox', { name: 'Uang diterima' }).fill('20000');
  await page.getByRole('textbox', { name: 'Uang diterima' }).blur();
  await expect(page.getByText('Kembalian: Rp 15.000')).toBeVisible();
});
