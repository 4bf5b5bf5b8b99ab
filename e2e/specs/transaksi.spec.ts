// The sales history against the stand-in services: periods, detail, edit, void, receipt reprint to a
// pseudo-terminal printer, both layouts, and members who are not admins kept out.
import { randomUUID } from 'node:crypto';
import { existsSync } from 'node:fs';
import type { APIRequestContext, Page } from '@playwright/test';
import { buildReceiptEscPos } from '../../frontend/src/features/printing/escpos/receipt';
import { defaultReceiptSettings } from '../../frontend/src/features/printing/escpos/receiptSettings';
import { readReceiptDesign } from '../../frontend/src/features/printing/escpos/storeMetadata';
import { productCard } from '../support/productCard';
import { expect, test } from '../support/fixtures';
import { deviceCopyReady } from '../support/deviceCopy';
import { PRINT_AGENT_ORIGIN } from '../support/printAgent';
import { agentPortFreed, PRINT_SERVICE_HOST, startPrintRoad } from '../support/printRoad';
import { API_URL, callSignIn, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';
import { forwardShellPrinting } from '../support/shellPrinting';

test.skip(!servicesAvailable(), SERVICES_MISSING);
// Each test signs up two accounts (slow password hashing on purpose) and walks several dialogs.
test.describe.configure({ timeout: 90_000 });
// The browser keeps the machine's time zone, so receipts composed here for comparison read the same times.
test.use({ baseURL: WEB_HOST_URL, locale: 'id-ID' });

const CONTROL = `${API_URL}/__control`;
const PASSWORD = 'rahasia-riwayat-123';
const STORE_NAME = 'Toko Riwayat';
const WIDE = { width: 1280, height: 900 };
const NARROW = { width: 390, height: 844 };
const DAY_MS = 86_400_000;
const FRESH_PORT_ZERO_BYTES = 64;
const DETAIL_FAILED = 'Detail transaksi belum dapat dimuat. Silakan coba lagi.';
const CONNECT_PRINTER_FIRST = 'Hubungkan printer di Pengaturan → Printer struk, lalu cetak lagi. Pilih cu.BlueToothPrinter.';
const PRINTER_NOT_FOUND = 'Printer belum ditemukan. Nyalakan dan pasangkan printer, lalu periksa Pengaturan → Printer struk.';

const PRODUCTS = [
  { name: 'Kopi Susu', price: 5_000, cogs: 3_000, stock: 20, description: null, bundle_quantity: 3, bundle_price: 4_000 },
  { name: 'Roti Bakar', price: 12_000, cogs: 8_000, stock: 5, description: null, bundle_quantity: null, bundle_price: null },
];
const DISCOUNTS = [
  { name: 'Hemat 10', code: 'HEMAT10', type: 'for_all_item', percentage: 10 },
  { name: 'Kopi 20', code: 'KOPI20', type: 'individual_item', percentage: 20, product_index: 0 },
];

type Sale = { items: { product: number; quantity: number }[]; created_at?: string; payment_method?: string; discount_code?: string };

interface Shop {
  admin: string;
  cashier: string;
  token: string;
  storeId: string;
  products: number[];
  sales: number[];
}

const daysAgo = (days: number) => new Date(Date.now() - days * DAY_MS).toISOString();

// Each test has its own admin, cashier and store, so tests run side by side on the one set of services.
async function seedShop(request: APIRequestContext, sales: Sale[] = []): Promise<Shop> {
  const admin = `admin-${randomUUID()}@toko.test`;
  const cashier = `kasir-${randomUUID()}@toko.test`;
  const answer = await request.post(`${CONTROL}/seed`, {
    data: {
      fixture: {
        users: [
          { email: admin, password: PASSWORD, name: 'Pemilik' },
          { email: cashier, password: PASSWORD, name: 'Kasir' },
        ],
        stores: [
          {
            name: STORE_NAME,
            members: [
              { email: admin, role: 'admin' },
              { email: cashier, role: 'user' },
            ],
            products: PRODUCTS,
            discounts: DISCOUNTS,
            sales,
          },
        ],
      },
    },
  });
  expect(answer.ok()).toBe(true);
  const seeded = await answer.json();
  const store = seeded.stores[0];
  return { admin, cashier, token: seeded.users[0].token, storeId: store.id, products: store.products, sales: store.sales };
}

function shopApi(request: APIRequestContext, shop: Shop) {
  const headers = { Authorization: `Bearer ${shop.token}`, 'X-Lumaro-Organization': shop.storeId, Accept: 'application/json' };
  return {
    sale: async (id: number) => (await request.get(`${API_URL}/transactions/${id}`, { headers })).json(),
    store: async () =>
      ((await (await request.get(`${API_URL}/organizations`, { headers })).json()) as { id: string; metadata?: unknown }[]).find(
        (entry) => entry.id === shop.storeId,
      ),
    requests: async () =>
      (await (await request.get(`${CONTROL}/requests?service=api&user=${encodeURIComponent(shop.admin)}`)).json()) as {
        method: string;
        path: string;
        query: Record<string, string>;
        body: Record<string, unknown>;
      }[],
  };
}

async function signIn(page: Page, edition: string, email: string) {
  const answer = await callSignIn(page, edition, '/sign-in/email', { email, password: PASSWORD });
  expect(answer.status).toBe(200);
}

async function openTransaksi(page: Page, edition: string, shop: Shop) {
  await signIn(page, edition, shop.admin);
  await page.goto('/transaksi');
  await expect(page.getByRole('tab', { name: 'Semua' })).toBeVisible();
  await deviceCopyReady(page, edition);
}

const row = (page: Page, id: number) => page.getByRole('row').filter({ has: page.getByRole('button', { name: `Aksi transaksi ${id}` }) });

async function rowAction(page: Page, id: number, action: string) {
  await page.getByRole('button', { name: `Aksi transaksi ${id}`, exact: true }).click();
  await page.getByRole('menuitem', { name: action }).click();
}

async function shownIds(page: Page): Promise<number[]> {
  await expect(page.getByRole('status').filter({ has: page.getByLabel('Memuat transaksi') })).toHaveCount(0);
  const labels = await page
    .getByRole('button', { name: /^Aksi transaksi / })
    .evaluateAll((buttons) => buttons.map((b) => b.getAttribute('aria-label')));
  return labels.map((label) => Number(label!.replace('Aksi transaksi ', '')));
}

test('sales made at the cashier appear under "Hari ini" with the day’s bounds sent as local instants', async ({
  page,
  request,
  edition,
}) => {
  await page.setViewportSize(WIDE);
  const shop = await seedShop(request, [{ items: [{ product: 1, quantity: 1 }], created_at: daysAgo(3) }]);
  await page.route(`${PRINT_AGENT_ORIGIN}/**`, (route) => route.abort('connectionrefused'));
  await signIn(page, edition, shop.admin);
  await page.goto('/kasir');
  const sold: number[] = [];
  for (const [name, presses] of [
    ['Kopi Susu', 2],
    ['Roti Bakar', 1],
  ] as const) {
    for (let press = 0; press < presses; press += 1) await productCard(page, name).click();
    await page.getByRole('button', { name: 'Proses Pembayaran' }).click();
    const dialog = page.getByRole('dialog', { name: 'Pembayaran Berhasil' });
    const text = await dialog.getByText(/^Transaksi #\d+ telah tersimpan\.$/).textContent();
    sold.push(Number(/#(\d+)/.exec(text!)![1]));
    await dialog.getByRole('button', { name: 'Transaksi Baru' }).click();
  }

  await page.getByRole('navigation', { name: 'Navigasi' }).getByRole('button', { name: 'Transaksi' }).click();
  await expect(page.getByRole('heading', { name: /Transaksi/ })).toContainText('(Semua data)');
  expect(await shownIds(page)).toEqual([sold[1], sold[0], shop.sales[0]]);
  await expect(page.getByText('1 - 3 data dari 3 transaksi')).toBeVisible();

  await page.getByRole('tab', { name: 'Hari ini' }).click();
  await expect.poll(() => shownIds(page)).toEqual([sold[1], sold[0]]);
  await expect(page.getByTestId('summary-Total Transaksi')).toHaveText('2');
  await expect(page.getByTestId('summary-Total Jumlah')).toHaveText('Rp 22.000');
  await expect(page.getByTestId('summary-Rata-rata')).toHaveText('Rp 11.000');
  const bounds = await page.evaluate(() => {
    const now = new Date();
    const [y, m, d] = [now.getFullYear(), now.getMonth(), now.getDate()];
    const fmt = new Intl.DateTimeFormat('id-ID', {
      day: 'numeric',
      month: 'short',
      year: 'numeric',
      hour: '2-digit',
      minute: '2-digit',
      hourCycle: 'h23',
    });
    const start = new Date(y, m, d);
    const end = new Date(y, m, d, 23, 59, 59, 999);
    return { start: start.toISOString(), end: end.toISOString(), label: `(${fmt.format(start)} - ${fmt.format(end)})` };
  });
  await expect(page.getByRole('heading', { name: /Transaksi/ })).toContainText(bounds.label);
  const reads = (await shopApi(request, shop).requests()).filter((entry) => entry.path.endsWith('/transactions/page'));
  expect(reads.at(-1)!.query).toMatchObject({ offset: '0', limit: '30', start_date: bounds.start, end_date: bounds.end });

  await page.getByRole('tab', { name: 'Kemarin' }).click();
  await expect(page.getByText('Belum ada transaksi')).toBeVisible();

  // "Kustom" without both dates filters nothing; the heading then has no period note.
  const heading = page.getByRole('heading', { name: /Transaksi/ });
  await page.getByRole('tab', { name: 'Kustom' }).click();
  const calendar = page.getByRole('dialog').getByRole('grid');
  await expect(calendar).toBeVisible();
  await page.keyboard.press('Escape');
  await expect.poll(() => shownIds(page)).toEqual([sold[1], sold[0], shop.sales[0]]);
  await expect(heading).not.toContainText('(');
  const lastRead = async () =>
    (await shopApi(request, shop).requests()).filter((entry) => entry.path.endsWith('/transactions/page')).at(-1)!;
  expect((await lastRead()).query).not.toHaveProperty('start_date');

  // Today picked as both ends of the range covers the whole local day.
  const today = await page.evaluate(() =>
    new Intl.DateTimeFormat('id-ID', { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' }).format(new Date()),
  );
  await page.getByRole('button', { name: 'Kalender Periode kustom' }).click();
  // The cell of today carries a "Today, " prefix, and a " selected" suffix once picked.
  const todayCell = calendar.getByRole('button', { name: new RegExp(today) });
  await todayCell.click();
  await todayCell.click();
  await expect.poll(() => shownIds(page)).toEqual([sold[1], sold[0]]);
  expect((await lastRead()).query).toMatchObject({ start_date: bounds.start, end_date: bounds.end });
  await expect(heading).not.toContainText('(');
  // "Semua" keeps the custom dates for a return to "Kustom"; any other preset forgets them.
  await page.getByRole('tab', { name: 'Semua' }).click();
  await expect.poll(() => shownIds(page)).toHaveLength(3);
  await page.getByRole('tab', { name: 'Kustom' }).click();
  await page.keyboard.press('Escape');
  await expect.poll(() => shownIds(page)).toEqual([sold[1], sold[0]]);
  await page.getByRole('tab', { name: 'Bulan ini' }).click();
  await page.getByRole('tab', { name: 'Kustom' }).click();
  await page.keyboard.press('Escape');
  await expect.poll(() => shownIds(page)).toHaveLength(3);

  await page.getByRole('tab', { name: 'Semua' }).click();
  await page.getByRole('searchbox', { name: 'Cari transaksi' }).fill(String(shop.sales[0]));
  await expect.poll(() => shownIds(page)).toContain(shop.sales[0]);
  await page.getByRole('searchbox', { name: 'Cari transaksi' }).fill('99999999');
  await expect(page.getByText('Tidak ada transaksi yang ditemukan')).toBeVisible();
});

test('the detail of a sale shows its bundle line, the discount code, its reduction and the totals', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const shop = await seedShop(request, [
    { items: [{ product: 0, quantity: 4 }], payment_method: 'qris', discount_code: 'HEMAT10', created_at: daysAgo(1) },
    {
      items: [
        { product: 0, quantity: 2 },
        { product: 1, quantity: 1 },
      ],
      discount_code: 'KOPI20',
      created_at: daysAgo(2),
    },
  ]);
  await openTransaksi(page, edition, shop);
  await expect(row(page, shop.sales[0])).toContainText('HEMAT10');
  await expect(row(page, shop.sales[0])).toContainText('Qris');

  await rowAction(page, shop.sales[0], 'Detail');
  const dialog = page.getByRole('dialog', { name: `Transaction ${shop.sales[0]}` });
  // 4 units with a bundle of 3 at 4,000: 3 × 4,000 + 5,000 = 17,000, stored as 4,250 a unit.
  await expect(dialog.getByRole('row', { name: /Kopi Susu/ })).toContainText('4 x Rp 4.250');
  await expect(dialog.getByRole('row', { name: /Kopi Susu/ })).toContainText('Rp 17.000');
  await expect(dialog.getByTestId('detail-discount')).toHaveText(/^Discount: HEMAT10\s*\(10%\)-Rp 1\.700$/);
  await expect(dialog.getByTestId('detail-total')).toHaveText('Rp 15.300');
  await expect(dialog).toContainText('Metode Pembayaran:Qris');
  await expect(dialog).toContainText(/Created: \d{1,2} \w{3} \d{4}, \d{2}\.\d{2}/);
  await dialog.getByRole('button', { name: 'Tutup', exact: true }).click();

  // A per-item code of 20 % lowered Kopi Susu to 4,000 a unit: 2 × 4,000 × 20 / 80 = 2,000 taken off.
  await rowAction(page, shop.sales[1], 'Detail');
  const second = page.getByRole('dialog', { name: `Transaction ${shop.sales[1]}` });
  await expect(second.getByRole('row', { name: /Kopi Susu/ })).toContainText('2 x Rp 4.000');
  await expect(second.getByTestId('detail-discount')).toHaveText(/^Discount: KOPI20\s*\(20%\)-Rp 2\.000$/);
  await expect(second.getByTestId('detail-total')).toHaveText('Rp 20.000');
});

test('editing a sale sends its lines, method and kept discount, and the list shows what the server recomputed', async ({
  page,
  request,
  edition,
}) => {
  await page.setViewportSize(WIDE);
  const shop = await seedShop(request, [{ items: [{ product: 0, quantity: 3 }], discount_code: 'HEMAT10', created_at: daysAgo(1) }]);
  const api = shopApi(request, shop);
  await openTransaksi(page, edition, shop);
  await rowAction(page, shop.sales[0], 'Edit');
  const dialog = page.getByRole('dialog', { name: 'Edit Transaksi' });
  await expect(dialog.getByText('3 x Rp 5.000 = Rp 15.000')).toBeVisible();
  await expect(dialog.getByRole('button', { name: 'Diskon: Kode' })).toBeVisible();
  await expect(dialog.getByLabel('Kode diskon')).toHaveValue('HEMAT10');

  // 17 left in stock and 3 in the sale: 20 at most.
  const messages: string[] = [];
  page.on('dialog', (box) => {
    messages.push(box.message());
    void box.accept();
  });
  const quantity = dialog.getByRole('textbox', { name: 'Jumlah Kopi Susu' });
  await quantity.fill('21');
  await quantity.press('Tab');
  await expect.poll(() => messages).toEqual(['Insufficient stock. Available: 20']);
  await quantity.fill('4');
  await quantity.press('Tab');
  await expect(dialog.getByTestId('edit-total')).toHaveText('Rp 20.000');

  await dialog.getByRole('button', { name: /Product$/ }).click();
  await page.getByRole('option', { name: 'Roti Bakar - Rp 12.000 (Stock: 5)' }).click();
  await dialog.getByRole('button', { name: 'Add to Cart' }).click();
  await expect(dialog.getByText('1 x Rp 12.000 = Rp 12.000')).toBeVisible();
  await expect(dialog.getByTestId('edit-total')).toHaveText('Rp 32.000');
  await dialog.getByRole('button', { name: 'Metode Pembayaran: Cash' }).click();
  await page.getByRole('option', { name: 'Transfer Bank' }).click();
  await dialog.getByRole('button', { name: 'Simpan perubahan' }).click();
  await expect(dialog).toBeHidden({ timeout: 15_000 });

  const patch = (await api.requests()).find((entry) => entry.method === 'PATCH' && entry.path.startsWith('/transactions/'));
  expect(patch!.body).toEqual({
    items: [
      { product_id: shop.products[0], quantity: 4 },
      { product_id: shop.products[1], quantity: 1 },
    ],
    payment_method: 'transfer_bank',
    discount_code: 'HEMAT10',
  });
  // The server prices the bundle: 17,000 + 12,000 = 29,000, less 10 %.
  await expect(row(page, shop.sales[0])).toContainText('Rp 26.100');
  await expect(row(page, shop.sales[0])).toContainText('Transfer Bank');
  expect((await api.sale(shop.sales[0])).total_amount).toBe(26_100);
});

test.describe('in a browser set to English', () => {
  // The browser's own locale must not decide how typed numbers are read.
  test.use({ locale: 'en-US' });

  test('the edit form reads "10,5" % and "5.000" rupiah the Indonesian way', async ({ page, request, edition }) => {
    await page.setViewportSize(WIDE);
    const shop = await seedShop(request, [{ items: [{ product: 1, quantity: 2 }], created_at: daysAgo(1) }]);
    const api = shopApi(request, shop);
    await openTransaksi(page, edition, shop);
    const dialog = page.getByRole('dialog', { name: 'Edit Transaksi' });
    const patches = async () =>
      (await api.requests()).filter((entry) => entry.method === 'PATCH' && entry.path.startsWith('/transactions/'));

    for (const [mode, label, typed, field, saved, stored] of [
      ['Persen', 'Persen diskon', '10,5', 'discount_percent', 10.5, 'direct:10.5%'],
      ['Nominal', 'Nominal diskon', '5.000', 'discount_amount', 5000, 'direct:Rp5000'],
    ] as const) {
      await rowAction(page, shop.sales[0], 'Edit');
      await expect(dialog.getByText('2 x Rp 12.000 = Rp 24.000')).toBeVisible();
      await dialog.getByRole('button', { name: /^Diskon: / }).click();
      await page.getByRole('option', { name: mode }).click();
      const input = dialog.getByRole('textbox', { name: label });
      await input.fill(typed);
      await input.press('Tab');
      await expect(input).toHaveValue(mode === 'Nominal' ? /^Rp\s5\.000$/ : '10,5');
      const before = (await patches()).length;
      await dialog.getByRole('button', { name: 'Simpan perubahan' }).click();
      await expect(dialog).toBeHidden({ timeout: 15_000 });
      await expect.poll(async () => (await patches()).length).toBe(before + 1);
      expect((await patches()).at(-1)!.body[field]).toBe(saved);
      expect((await api.sale(shop.sales[0])).discount).toBe(stored);
    }
    // 24,000 less Rp 5,000.
    expect((await api.sale(shop.sales[0])).total_amount).toBe(19_000);
  });
});

test('a void whose re-read fails is still a void: the list refreshes and the detail offers "Coba lagi"', async ({
  page,
  request,
  edition,
}) => {
  await page.setViewportSize(WIDE);
  const shop = await seedShop(request, [{ items: [{ product: 1, quantity: 2 }], created_at: daysAgo(1) }]);
  const id = shop.sales[0];
  await openTransaksi(page, edition, shop);
  await rowAction(page, id, 'Batalkan transaksi');
  const dialog = page.getByRole('dialog', { name: `Transaction ${id}` });
  const reason = dialog.getByPlaceholder('Alasan pembatalan atau retur');
  const confirm = dialog.getByRole('button', { name: 'Konfirmasi pembatalan' });
  await reason.fill('   abcd  ');
  await expect(confirm).toBeDisabled();
  await reason.fill('Barang rusak');
  await expect(confirm).toBeEnabled();

  await request.post(`${CONTROL}/faults`, {
    // On the desktop the device first reads the voided sale for its copy: that read fails too.
    data: {
      method: 'GET',
      path: `/transactions/${id}`,
      user: shop.admin,
      status: 500,
      body: { error: 'Gangguan' },
      count: edition === 'shell' ? 2 : 1,
    },
  });
  await confirm.click();
  await expect(dialog.getByRole('alert')).toHaveText(DETAIL_FAILED);
  await expect(row(page, id)).toContainText('Dibatalkan');
  await dialog.getByRole('button', { name: 'Coba lagi' }).click();
  await expect(dialog.getByRole('status')).toHaveText(/^Transaksi dibatalkan pada .+\. Alasan: Barang rusak$/);
  await expect(dialog.locator('#void-reason')).toHaveCount(0);
  await expect(dialog.getByRole('button', { name: 'Cetak struk' })).toBeDisabled();
  await dialog.getByRole('button', { name: 'Tutup', exact: true }).click();

  const voids = (await shopApi(request, shop).requests()).filter((entry) => entry.method === 'POST' && entry.path.endsWith('/void'));
  expect(voids).toHaveLength(1);
  expect(voids[0].body).toEqual({ reason: 'Barang rusak' });
  // A voided sale offers only its detail.
  await page.getByRole('button', { name: `Aksi transaksi ${id}`, exact: true }).click();
  await expect(page.getByRole('menuitem')).toHaveText(['Detail']);
});

test('a receipt printed again from the list reaches the pseudo-terminal printer byte for byte', async ({
  page,
  request,
  edition,
  shell,
}, testInfo) => {
  test.skip(
    !existsSync(PRINT_SERVICE_HOST),
    'the printing service host of the test build is not built (build-test/tests/print_service_host)',
  );
  await page.setViewportSize(WIDE);
  const shop = await seedShop(request, [
    {
      items: [
        { product: 0, quantity: 4 },
        { product: 1, quantity: 1 },
      ],
      discount_code: 'HEMAT10',
      created_at: daysAgo(1),
    },
  ]);
  const api = shopApi(request, shop);
  // The web edition finds the agent at its fixed address; the desktop edition reaches the same service
  // only through its printing commands, so the page itself is kept off the agent there.
  if (edition === 'web') test.skip(!(await agentPortFreed()), `another process holds the print agent address ${PRINT_AGENT_ORIGIN}`);
  const road = await startPrintRoad(testInfo.outputPath('printer.bin'), edition === 'web' ? undefined : 0);
  try {
    if (shell) {
      forwardShellPrinting(shell, road.agentUrl);
      await page.route(`${PRINT_AGENT_ORIGIN}/**`, (route) => route.abort('connectionrefused'));
    }
    await openTransaksi(page, edition, shop);
    await rowAction(page, shop.sales[0], 'Cetak struk');
    const sale = await api.sale(shop.sales[0]);
    const receipt = buildReceiptEscPos(sale, STORE_NAME, defaultReceiptSettings, readReceiptDesign((await api.store())?.metadata), null);
    const expected = Buffer.concat([Buffer.alloc(FRESH_PORT_ZERO_BYTES), Buffer.from(receipt)]);
    await expect.poll(() => road.received().length, { timeout: 10_000 }).toBeGreaterThanOrEqual(expected.length);
    expect(road.received().toString('hex')).toBe(expected.toString('hex'));
    await expect(page.getByRole('alert')).toHaveCount(0);
    if (shell) expect(shell.calls.map((call) => call.command)).toContain('print_thermal');
  } finally {
    await road.stop();
  }
});

test('narrow screens list sales as cards that open their detail; a failed print shows the page banner', async ({
  page,
  request,
  edition,
  shell,
}) => {
  await page.setViewportSize(NARROW);
  const shop = await seedShop(request, [{ items: [{ product: 0, quantity: 1 }], discount_code: 'HEMAT10', created_at: daysAgo(1) }]);
  const id = shop.sales[0];
  await page.route(`${PRINT_AGENT_ORIGIN}/**`, (route) => route.abort('connectionrefused'));
  shell?.handle('list_thermal_printers', () => []);
  await openTransaksi(page, edition, shop);
  const card = page.getByRole('button', { name: `View transaction ${id}`, exact: true });
  await expect(card).toContainText(`#${id}`);
  await expect(card).toContainText('1 brg · Rp 4.500 · Rp 1.500 · Cash · HEMAT10');
  await expect(page.getByRole('table')).toHaveCount(0);

  // The menu's presses stay in the menu: printing from a card does not open the detail.
  await rowAction(page, id, 'Cetak struk');
  const banner = page.getByRole('alert').filter({ hasText: edition === 'shell' ? PRINTER_NOT_FOUND : CONNECT_PRINTER_FIRST });
  await expect(banner).toBeVisible();
  await expect(page.getByRole('dialog')).toHaveCount(0);
  await page.getByRole('button', { name: 'Tutup pesan kesalahan' }).click();
  await expect(banner).toBeHidden();

  await card.focus();
  await page.keyboard.press('Enter');
  const dialog = page.getByRole('dialog', { name: `Transaction ${id}` });
  await expect(dialog.getByTestId('detail-total')).toHaveText('Rp 4.500');
});

test('a member with role user is kept out of the sales history', async ({ page, request, edition }) => {
  const shop = await seedShop(request, [{ items: [{ product: 0, quantity: 1 }] }]);
  await signIn(page, edition, shop.cashier);
  await page.goto('/transaksi');
  await expect(page).toHaveURL(/\/kasir$/);
  await expect(page.getByRole('navigation', { name: 'Navigasi' }).getByRole('button', { name: 'Kasir' })).toBeVisible();
  await expect(page.getByRole('navigation', { name: 'Navigasi' }).getByRole('button', { name: 'Transaksi' })).toHaveCount(0);
  await expect(page.getByRole('tab', { name: 'Semua' })).toHaveCount(0);
  const log = (await (await request.get(`${CONTROL}/requests?service=api&user=${encodeURIComponent(shop.cashier)}`)).json()) as {
    path: string;
    query: Record<string, string>;
  }[];
  // The desktop's download of the store's copy asks for the whole list once and is refused; no page reads it.
  const download = (entry: { path: string; query: Record<string, string> }) =>
    edition === 'shell' && /\/transactions$/.test(entry.path) && entry.query.limit === '100';
  expect(log.filter((entry) => entry.path.includes('/transactions') && !download(entry))).toHaveLength(0);
});

test('the wide table’s columns resize by their header edge, held within their limits', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const shop = await seedShop(request, [{ items: [{ product: 0, quantity: 1 }] }]);
  await openTransaksi(page, edition, shop);
  const header = page.getByRole('columnheader', { name: 'Total Harga' });
  await expect(header).toHaveCSS('width', '120px');
  const handle = header.locator('[title="Drag to resize"]');
  const box = (await handle.boundingBox())!;
  await page.mouse.move(box.x + 1, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + 400, box.y + box.height / 2);
  expect(await page.evaluate(() => document.body.style.cursor)).toBe('col-resize');
  await page.mouse.up();
  await expect(header).toHaveCSS('width', '300px');
  expect(await page.evaluate(() => [document.body.style.cursor, document.body.style.userSelect])).toEqual(['', '']);
  // After the release a move changes nothing; a drag far left stops at the minimum.
  await page.mouse.move(box.x - 100, box.y);
  await expect(header).toHaveCSS('width', '300px');
  const moved = (await handle.boundingBox())!;
  await page.mouse.move(moved.x + 1, moved.y + moved.height / 2);
  await page.mouse.down();
  await page.mouse.move(moved.x - 600, moved.y + moved.height / 2);
  await page.mouse.up();
  await expect(header).toHaveCSS('width', '100px');
});

// Every column header and every row's action is inside the window at the default 1280 x 800, with nothing
// to scroll sideways; a narrower window scrolls the table inside its own frame instead.
test('the sales table fits the default window: every header and row action inside the viewport', async ({ page, request, edition }) => {
  const shop = await seedShop(request, [{ items: [{ product: 0, quantity: 2 }] }, { items: [{ product: 1, quantity: 1 }] }]);
  await page.setViewportSize({ width: 1280, height: 800 });
  await openTransaksi(page, edition, shop);
  const table = page.getByRole('table').first();
  await expect(table.getByRole('button', { name: /^Aksi transaksi / })).toHaveCount(2);
  const inside = async (locator: import('@playwright/test').Locator) => {
    for (const element of await locator.all()) {
      const box = (await element.boundingBox())!;
      expect(box.x).toBeGreaterThanOrEqual(0);
      expect(box.x + box.width).toBeLessThanOrEqual(1280);
    }
  };
  await inside(table.getByRole('columnheader'));
  await inside(table.getByRole('button', { name: /^Aksi transaksi / }));
  expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(1280);
});
