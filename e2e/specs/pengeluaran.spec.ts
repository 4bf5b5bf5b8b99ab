// The expenses page against the stand-in services, in Jakarta time: a new expense starts today and is sent
// as that date at UTC midnight, the period tabs filter with the totals, edits send only what changed,
// deletion asks first, and the narrow cards show the stored codes.
import { randomUUID } from 'node:crypto';
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { expect as baseExpect, test } from '../support/fixtures';
import { deviceCopyReady } from '../support/deviceCopy';
import { shownDate, typeOver } from '../support/dateField';
import { changeFault } from '../support/changeLog';
import { servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';
import { apiRequests, CONTROL, recordDialogs, seedFixture, signInTo } from '../support/shopPage';

test.skip(!servicesAvailable(), SERVICES_MISSING);
const ZONE = 'Asia/Jakarta';
test.use({ baseURL: WEB_HOST_URL, timezoneId: ZONE });
test.describe.configure({ timeout: 120_000 });
// Waits sized for a busy machine.
const expect = baseExpect.configure({ timeout: 15_000 });

const PASSWORD = 'rahasia-biaya-123';
const WIDE = { width: 1280, height: 900 };
const NARROW = { width: 390, height: 844 };
const DAY_MS = 86_400_000;

interface Seeded {
  email: string;
  expenseIds: number[];
}

// Today's calendar date in Jakarta, and the one `days` before it.
function jakartaDate(days = 0): string {
  const today = new Intl.DateTimeFormat('en-CA', { timeZone: ZONE }).format(new Date());
  return new Date(Date.parse(`${today}T00:00:00.000Z`) - days * DAY_MS).toISOString().slice(0, 10);
}
const midnight = (date: string) => `${date}T00:00:00.000Z`;

// Each test has its own member (role `user`: the page is open to every role) and store.
async function seedShop(request: APIRequestContext, expenses: unknown[]): Promise<Seeded> {
  const email = `biaya-${randomUUID()}@toko.test`;
  const world = await seedFixture(request, {
    users: [{ email, password: PASSWORD, name: 'Kasir Biaya' }],
    stores: [{ name: 'Toko Biaya', members: [{ email, role: 'user' }], expenses }],
  });
  return { email, expenseIds: world.stores[0].expenses };
}

async function openPengeluaran(page: Page, edition: string, seeded: Seeded) {
  await signInTo(page, edition, seeded.email, PASSWORD, '/pengeluaran');
  await deviceCopyReady(page, edition);
}

const sent = async (request: APIRequestContext, seeded: Seeded, method: string, path: RegExp) =>
  (await apiRequests(request, seeded.email)).filter((entry) => entry.method === method && path.test(entry.path));

const table = (page: Page) => page.getByRole('table', { name: 'Daftar pengeluaran' });
const row = (page: Page, description: string) =>
  table(page)
    .getByRole('row')
    .filter({ has: page.getByText(description, { exact: true }) });
const figure = (page: Page, label: string) =>
  page.getByRole('definition').filter({ has: page.locator(`xpath=preceding-sibling::dt[.="${label}"]`) });
const field = (dialog: Locator, label: string) => dialog.getByRole('textbox', { name: new RegExp(`^${label}`) });

async function expectTotals(page: Page, count: string, amount: string, average: string) {
  await expect(figure(page, 'Total Pengeluaran')).toHaveText(count);
  await expect(figure(page, 'Total Jumlah')).toHaveText(amount);
  await expect(figure(page, 'Total Transaksi')).toHaveText(count);
  await expect(figure(page, 'Rata-rata')).toHaveText(average);
}

async function choose(page: Page, dialog: Locator, label: string, option: string) {
  await dialog.getByRole('button', { name: new RegExp(label) }).click();
  await page.getByRole('option', { name: option, exact: true }).click();
}

const descriptions = (page: Page) => table(page).getByRole('row').locator('td:nth-child(2)');

test('an expense made today, filtered by period with its totals, edited to another day and deleted', async ({ page, request, edition }) => {
  await page.setViewportSize(WIDE);
  const today = jakartaDate();
  const threeDaysAgo = jakartaDate(3);
  const seeded = await seedShop(request, [
    { amount: 50_000, description: 'Gaji harian', date: midnight(threeDaysAgo), category: 'gaji', payment_method: 'cash' },
    { amount: 25_000, description: 'Air galon', date: midnight(today), category: 'operasional', payment_method: 'qris' },
  ]);
  const alerts = recordDialogs(page);
  await openPengeluaran(page, edition, seeded);
  await expect(page.getByRole('heading', { name: /Pengeluaran/ })).toContainText('(Semua data)');
  await expectTotals(page, '2', 'Rp 75.000', 'Rp 37.500');
  await expect(page.getByText('1 - 2 data dari 2 pengeluaran')).toBeVisible();

  await page.getByRole('button', { name: 'Tambah Pengeluaran' }).click();
  const dialog = page.getByRole('dialog');
  await expect(dialog.getByRole('heading', { name: 'Buat Pengeluaran' })).toBeVisible();
  await expect(field(dialog, 'Tanggal')).toHaveValue(shownDate(today));
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  expect(alerts).toEqual(['Harap isi semua field yang wajib']);
  await field(dialog, 'Jumlah').fill('150000');
  await field(dialog, 'Deskripsi').fill('Listrik');
  await choose(page, dialog, 'Kategori', 'Tagihan');
  await choose(page, dialog, 'Metode Pembayaran', 'Transfer');
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect(dialog).toBeHidden();
  await expect(row(page, 'Listrik').getByRole('cell')).toHaveText(['Rp 150.000', 'Listrik', 'tagihan', 'Transfer', /Des|\d{4}/, '']);
  await expectTotals(page, '3', 'Rp 225.000', 'Rp 75.000');
  expect((await sent(request, seeded, 'POST', /^\/expenses$/)).map((entry) => entry.body)).toEqual([
    { amount: 150_000, description: 'Listrik', date: midnight(today), category: 'tagihan', payment_method: 'transfer' },
  ]);

  await page.getByRole('tab', { name: 'Hari ini' }).click();
  await expect(descriptions(page)).toHaveText(['Listrik', 'Air galon']);
  await expectTotals(page, '2', 'Rp 175.000', 'Rp 87.500');
  const reads = await sent(request, seeded, 'GET', /^\/expenses\/page$/);
  const bounds = await page.evaluate(() => {
    const now = new Date();
    const [y, m, d] = [now.getFullYear(), now.getMonth(), now.getDate()];
    return { start: new Date(y, m, d).toISOString(), end: new Date(y, m, d, 23, 59, 59, 999).toISOString() };
  });
  expect(reads.at(-1)!.query).toMatchObject({ offset: '0', limit: '20', start_date: bounds.start, end_date: bounds.end });

  await row(page, 'Listrik').getByRole('button', { name: 'Edit' }).click();
  await expect(dialog.getByRole('heading', { name: 'Edit Pengeluaran' })).toBeVisible();
  await expect(field(dialog, 'Tanggal')).toHaveValue(shownDate(today));
  await field(dialog, 'Jumlah').fill('160000');
  await typeOver(field(dialog, 'Tanggal'), shownDate(threeDaysAgo));
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect(dialog).toBeHidden();
  await expect(descriptions(page)).toHaveText(['Air galon']);
  expect((await sent(request, seeded, 'PATCH', /^\/expenses\/\d+$/)).map((entry) => entry.body)).toEqual([
    { amount: 160_000, date: midnight(threeDaysAgo) },
  ]);

  // Unchanged: an empty update still goes out.
  await row(page, 'Air galon').getByRole('button', { name: 'Edit' }).click();
  await dialog.getByRole('button', { name: 'Simpan' }).click();
  await expect(dialog).toBeHidden();
  await expect.poll(async () => (await sent(request, seeded, 'PATCH', /^\/expenses\/\d+$/)).at(-1)?.body).toEqual({});

  // A custom range of that one day, typed day, month, year as the Indonesian date fields read.
  await page.getByRole('tab', { name: 'Kustom' }).click();
  await page.keyboard.press('Escape');
  const custom = page.getByRole('group', { name: 'Periode kustom' });
  await typeOver(custom.getByRole('textbox', { name: 'Tanggal mulai' }), shownDate(threeDaysAgo));
  await typeOver(custom.getByRole('textbox', { name: 'Tanggal akhir' }), shownDate(threeDaysAgo));
  await expect(descriptions(page)).toHaveText(['Listrik', 'Gaji harian']);
  await expectTotals(page, '2', 'Rp 210.000', 'Rp 105.000');

  await page.getByRole('tab', { name: 'Semua' }).click();
  await expect(descriptions(page)).toHaveText(['Air galon', 'Listrik', 'Gaji harian']);
  await row(page, 'Listrik').getByRole('button', { name: 'Edit' }).click();
  await expect(field(dialog, 'Tanggal')).toHaveValue(shownDate(threeDaysAgo));
  await dialog.getByRole('button', { name: 'Batal' }).click();
  await expect(dialog).toBeHidden();

  await row(page, 'Gaji harian').getByRole('button', { name: 'Hapus' }).click();
  await expect(descriptions(page)).toHaveText(['Air galon', 'Listrik']);
  expect(alerts.at(-1)).toBe('Apakah Anda yakin ingin menghapus pengeluaran ini?');
  await expectTotals(page, '2', 'Rp 185.000', 'Rp 92.500');

  await page.getByRole('searchbox', { name: 'Cari pengeluaran' }).fill('tidak ada');
  await expect(page.getByText('Tidak ada pengeluaran yang ditemukan')).toBeVisible();
  await expectTotals(page, '0', 'Rp 0', 'Rp 0');
});

// A browser whose own locale is American English: the date still reads day first, is typed over its
// filled value from the leading zeros, and a text that is no date is said so and never saved.
test.describe('in an English-speaking browser', () => {
  test.use({ locale: 'en-US' });

  test('a date typed day first over the filled one, from its leading zeros, is the date saved', async ({ page, request, edition }) => {
    await page.setViewportSize(WIDE);
    const seeded = await seedShop(request, []);
    const alerts = recordDialogs(page);
    await openPengeluaran(page, edition, seeded);
    await page.getByRole('button', { name: 'Tambah Pengeluaran' }).click();
    const dialog = page.getByRole('dialog');
    const date = field(dialog, 'Tanggal');
    await expect(date).toHaveValue(shownDate(jakartaDate()));

    for (const [typed, shown, error] of [
      ['1/2/2026', '01/02/2026', false],
      ['31/02/2026', '31/02/2026', true],
      ['05012026', '05/01/2026', false],
    ] as const) {
      await typeOver(date, typed);
      await field(dialog, 'Deskripsi').click();
      await expect(date).toHaveValue(shown);
      await expect(dialog.getByText('Tanggal tidak valid. Tulis sebagai hh/bb/tttt, misalnya 17/12/2026.')).toBeVisible({ visible: error });
    }

    await typeOver(date, '05/01/2026');
    await expect(date).toHaveValue('05/01/2026');
    await field(dialog, 'Jumlah').fill('20000');
    await field(dialog, 'Deskripsi').fill('Gas');
    await choose(page, dialog, 'Kategori', 'Operasional');
    await choose(page, dialog, 'Metode Pembayaran', 'Cash');
    await dialog.getByRole('button', { name: 'Simpan' }).click();
    await expect(dialog).toBeHidden();
    expect(alerts).toEqual([]);
    expect((await sent(request, seeded, 'POST', /^\/expenses$/)).map((entry) => entry.body.date)).toEqual([midnight('2026-01-05')]);

    // Picked on the calendar instead: the edit shows the stored day and takes the one clicked.
    await row(page, 'Gas').getByRole('button', { name: 'Edit' }).click();
    await expect(date).toHaveValue('05/01/2026');
    await dialog.getByRole('button', { name: 'Kalender Tanggal' }).click();
    await page
      .getByRole('dialog', { name: 'Pilih Tanggal' })
      .getByRole('button', { name: /Jumat, 9 Januari 2026/ })
      .click();
    await expect(date).toHaveValue('09/01/2026');
    await dialog.getByRole('button', { name: 'Simpan' }).click();
    await expect(dialog).toBeHidden();
    expect((await sent(request, seeded, 'PATCH', /^\/expenses\/\d+$/)).at(-1)?.body).toEqual({ date: midnight('2026-01-09') });
  });
});

test('narrow cards show the stored codes; a failed delete keeps the card, a second one empties the book', async ({
  page,
  request,
  edition,
}) => {
  await page.setViewportSize(NARROW);
  const seeded = await seedShop(request, [
    { amount: 80_000, description: 'Token listrik', date: midnight(jakartaDate(1)), category: 'tagihan', payment_method: 'transfer' },
  ]);
  const [id] = seeded.expenseIds;
  const alerts = recordDialogs(page);
  await openPengeluaran(page, edition, seeded);

  const card = page.getByTestId('expense-card');
  await expect(card).toContainText('Rp 80.000');
  await expect(card).toContainText('Token listrik');
  await expect(card).toContainText('tagihan · transfer');

  await page.getByRole('button', { name: `Edit pengeluaran ${id}` }).click();
  const dialog = page.getByRole('dialog');
  await expect(dialog.getByRole('heading', { name: 'Edit Pengeluaran' })).toBeVisible();
  await expect(dialog.getByRole('button', { name: /Metode Pembayaran/ })).toContainText('Transfer');
  await dialog.getByRole('button', { name: 'Batal' }).click();
  await expect(dialog).toBeHidden();

  await request.post(`${CONTROL}/faults`, {
    data: { ...changeFault(edition, 'DELETE', `/expenses/${id}`), user: seeded.email, count: 1 },
  });
  await page.getByRole('button', { name: `Hapus pengeluaran ${id}` }).click();
  await expect.poll(() => alerts.slice()).toEqual(['Apakah Anda yakin ingin menghapus pengeluaran ini?', 'Gagal menghapus pengeluaran']);
  await expect(card).toBeVisible();
  await page.getByRole('button', { name: `Hapus pengeluaran ${id}` }).click();
  await expect(page.getByText('Belum ada pengeluaran')).toBeVisible();
});

// At the default 1280 x 800 the whole row, its delete button included, is inside the window.
test('the expense table fits the default window: every header and delete button inside the viewport', async ({
  page,
  request,
  edition,
}) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  const seeded = await seedShop(request, [
    { amount: 80_000, description: 'Token listrik', date: midnight(jakartaDate(0)), category: 'tagihan', payment_method: 'transfer' },
  ]);
  await openPengeluaran(page, edition, seeded);
  const table = page.getByRole('table').first();
  await expect(table.getByRole('cell', { name: 'Token listrik' })).toBeVisible();
  for (const element of [...(await table.getByRole('columnheader').all()), ...(await table.getByRole('button').all())]) {
    const box = (await element.boundingBox())!;
    expect(box.x).toBeGreaterThanOrEqual(0);
    expect(box.x + box.width).toBeLessThanOrEqual(1280);
  }
  expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(1280);
});
