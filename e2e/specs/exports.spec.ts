// List exports against the stand-in services: products and sales as CSV, XLSX and PDF with the filters
// on screen, each file read back; an export ended by a new search, and one whose read fails.
import { randomUUID } from 'node:crypto';
import type { APIRequestContext, Download, Page } from '@playwright/test';
import { layoutCells, parseCsv, pdfPages, readWorkbook, savedFile } from '../support/exportFiles';
import { expect as baseExpect, test } from '../support/fixtures';
import { STAND_IN_DOWNLOAD_FOLDER } from '../support/shellStandIn';
import { API_URL, callSignIn, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.use({ baseURL: WEB_HOST_URL, locale: 'id-ID', viewport: { width: 1280, height: 900 } });
test.describe.configure({ timeout: 120_000 });
const expect = baseExpect.configure({ timeout: 15_000 });

const CONTROL = `${API_URL}/__control`;
const PASSWORD = 'rahasia-export-123';
const STAMP = /^\d{4}-\d{2}-\d{2}$/;
const LONG_DESCRIPTION = 'Biji kopi pilihan dari dataran tinggi Gayo yang disangrai sedang dan digiling halus setiap pagi';

const PRODUCTS = [
  { name: '=SUM(A1)', description: 'Formula kopi', price: 1_000, cogs: 500, stock: 5, bundle_quantity: 2, bundle_price: 1_800 },
  { name: 'Kopi "Tubruk"', description: null, price: 3_000, cogs: 2_000, stock: 0, bundle_quantity: null, bundle_price: null },
  { name: 'Kopi Gayo', description: LONG_DESCRIPTION, price: 25_000, cogs: 15_000, stock: 40, bundle_quantity: 3, bundle_price: 70_000 },
  { name: 'Teh Manis', description: 'Tanpa gula', price: 4_000, cogs: 1_500, stock: 12, bundle_quantity: null, bundle_price: null },
];

interface Shop {
  email: string;
  storeId: string;
}

async function seedShop(request: APIRequestContext, store: Record<string, unknown>, role: 'admin' | 'user' = 'user'): Promise<Shop> {
  const email = `export-${randomUUID()}@toko.test`;
  const answer = await request.post(`${CONTROL}/seed`, {
    data: {
      fixture: {
        users: [{ email, password: PASSWORD, name: 'Pemilik Toko' }],
        stores: [{ name: 'Toko Export', members: [{ email, role }], ...store }],
      },
    },
    timeout: 60_000,
  });
  expect(answer.ok(), await answer.text()).toBe(true);
  return { email, storeId: (await answer.json()).stores[0].id };
}

async function open(page: Page, edition: string, shop: Shop, path: string) {
  const answer = await callSignIn(page, edition, '/sign-in/email', { email: shop.email, password: PASSWORD });
  expect(answer.status).toBe(200);
  await page.goto(path);
}

const exportButton = (page: Page) => page.getByRole('button', { name: /^(Export|Mengunduh…)$/ });

async function startExport(page: Page, label: string) {
  await exportButton(page).click();
  await page.getByRole('menuitem', { name: label }).click();
}

async function exportFile(page: Page, label: string) {
  const download = page.waitForEvent('download', { timeout: 60_000 });
  await startExport(page, label);
  const file = await savedFile(await download);
  await expect(exportButton(page)).toHaveText('Export');
  return file;
}

const csvRows = (bytes: Buffer) => {
  const text = bytes.toString('utf8');
  expect(text.startsWith('\uFEFF')).toBe(true);
  expect(text).not.toContain('\r');
  expect(text.endsWith('\n')).toBe(false);
  return { headerLine: text.slice(1).split('\n')[0], rows: parseCsv(text.slice(1)) };
};

const stampOf = (name: string, stem: string, extension: string) => {
  expect(name.startsWith(`${stem}_`) && name.endsWith(`.${extension}`)).toBe(true);
  return name.slice(stem.length + 1, -(extension.length + 1));
};

async function search(page: Page, label: string, text: string) {
  await page.getByRole('searchbox', { name: label }).fill(text);
}

test('the products found by a search export as CSV, XLSX and PDF, loading the writers only then', async ({
  page,
  request,
  edition,
  shell,
}) => {
  const shop = await seedShop(request, { products: PRODUCTS });
  const fetched: string[] = [];
  page.on('request', (entry) => fetched.push(new URL(entry.url()).pathname));
  await open(page, edition, shop, '/produk');
  await search(page, 'Cari produk', 'kopi');
  const table = page.getByRole('table', { name: 'Daftar produk' });
  await expect(table.getByRole('row')).toHaveCount(4);
  const shown = await table.getByRole('row').locator('td:first-child').allInnerTexts();
  expect(fetched.filter((path) => /\/(xlsx|jspdf|exportWorker)[^/]*\.js$/.test(path))).toEqual([]);

  const csv = await exportFile(page, 'Export to CSV');
  expect(stampOf(csv.name, 'produk', 'csv')).toMatch(STAMP);
  const { headerLine, rows } = csvRows(csv.bytes);
  expect(headerLine).toBe('Nama Produk,Deskripsi,Stok,Harga,COGS,Jumlah Bundle,Harga Bundle');
  expect(rows.slice(1)).toEqual([
    ["'=SUM(A1)", 'Formula kopi', '5', 'Rp 1.000', 'Rp 500', '2', 'Rp 1.800'],
    // The "-" of an empty description is no formula: it stays as it is.
    ['Kopi "Tubruk"', '-', '0', 'Rp 3.000', 'Rp 2.000', '0', 'Rp 0'],
    ['Kopi Gayo', LONG_DESCRIPTION, '40', 'Rp 25.000', 'Rp 15.000', '3', 'Rp 70.000'],
  ]);
  expect(rows.slice(1).map((cells) => cells[0].replace(/^'/, ''))).toEqual(shown.map((text) => text.trim()));
  // The shell (here its stand-in) tells where the file went.
  if (shell) await expect(page.getByText(`File disimpan di ${STAND_IN_DOWNLOAD_FOLDER}/${csv.name}`)).toBeVisible();

  const xlsx = await exportFile(page, 'Export to XLSX');
  expect(stampOf(xlsx.name, 'produk', 'xlsx')).toBe(stampOf(csv.name, 'produk', 'csv'));
  const book = readWorkbook(xlsx.bytes);
  expect(book.sheetNames).toEqual(['Produk']);
  expect(book.header).toEqual(['Nama Produk', 'Deskripsi', 'Stok', 'Harga', 'COGS', 'Jumlah Bundle', 'Harga Bundle']);
  expect(book.records).toEqual([
    { 'Nama Produk': '=SUM(A1)', Deskripsi: 'Formula kopi', Stok: 5, Harga: 1000, COGS: 500, 'Jumlah Bundle': 2, 'Harga Bundle': 1800 },
    { 'Nama Produk': 'Kopi "Tubruk"', Deskripsi: '-', Stok: 0, Harga: 3000, COGS: 2000, 'Jumlah Bundle': null, 'Harga Bundle': null },
    {
      'Nama Produk': 'Kopi Gayo',
      Deskripsi: LONG_DESCRIPTION,
      Stok: 40,
      Harga: 25000,
      COGS: 15000,
      'Jumlah Bundle': 3,
      'Harga Bundle': 70000,
    },
  ]);
  // A text that starts with "=" stays text in the workbook, never a formula.
  expect(book.sheet.A2).toMatchObject({ t: 's', v: '=SUM(A1)' });
  expect(book.sheet.A2.f).toBeUndefined();

  const pdf = await exportFile(page, 'Export to PDF');
  expect(pdf.name).toMatch(/^produk_\d{4}-\d{2}-\d{2}\.pdf$/);
  const pages = pdfPages(pdf.bytes);
  expect(pages).toHaveLength(1);
  const lines = pages[0].split('\n').filter((line) => line.trim());
  expect(lines[0].trim()).toBe('Laporan Produk');
  expect(lines[1].trim()).toMatch(/^Tanggal Export: \d{1,2}\/\d{1,2}\/\d{4}/);
  // "Bundle Qty" in 9 pt bold ends 3 mm before "Bundle Price" starts, so the layout text keeps one blank there.
  expect(lines[2].trim()).toMatch(/^Nama\s{2,}Deskripsi\s{2,}Stok\s{2,}Harga\s{2,}COGS\s{2,}Bundle Qty\s+Bundle Price$/);
  expect(layoutCells(lines[3])).toEqual(['=SUM(A1)', 'Formula kopi', '5', 'Rp 1.000', 'Rp 500', '2', 'Rp 1.800']);
  expect(layoutCells(lines[4])).toEqual(['Kopi "Tubruk"', '-', '0', 'Rp 3.000', 'Rp 2.000', '0', 'Rp 0']);
  // The description's first line nearly fills its column, so the layout text may keep a single blank
  // before the stock: the figures are read from the end of the line.
  const figures = /\s+40\s+Rp 25\.000\s+Rp 15\.000\s+3\s+Rp 70\.000$/;
  expect(lines[5].trim()).toMatch(/^Kopi Gayo\s{2,}/);
  expect(lines[5].trim()).toMatch(figures);
  // The wrapped description takes its own lines; nothing of another row is drawn among them.
  const wrapped = lines.slice(5).map((line) =>
    line
      .trim()
      .replace(figures, '')
      .replace(/^Kopi Gayo\s+/, '')
      .replace(/\s{2,}.*$/, ''),
  );
  expect(wrapped.join(' ')).toBe(LONG_DESCRIPTION);
  expect(fetched.some((path) => /\/exportWorker[^/]*\.js$/.test(path))).toBe(true);
});

test('a report of 71 products fills 33 rows on its first page, 37 on the next and one on the third', async ({ page, request, edition }) => {
  const shop = await seedShop(request, { products: PRODUCTS, generated_products: 71 });
  await open(page, edition, shop, '/produk');
  await search(page, 'Cari produk', 'Produk 0000');
  await expect(page.getByText('1 - 20 data dari 71 produk')).toBeVisible();
  const pages = pdfPages((await exportFile(page, 'Export to PDF')).bytes);
  const names = pages.map((text) => [...text.matchAll(/Produk (\d{6})/g)].map((match) => Number(match[1])));
  expect(names.map((onPage) => onPage.length)).toEqual([33, 37, 1]);
  expect(names.flat()).toEqual(Array.from({ length: 71 }, (_, index) => index + 1));
  expect(pages[1]).not.toContain('Laporan Produk');
  expect(pages[1]).not.toContain('Bundle Price');
});

test('the PDF keeps every character of names its fonts have, fetching a fallback font only then, and counts the rest', async ({
  page,
  request,
  edition,
}) => {
  const names = ['Café', 'Nasi Goréng', '₹ 10', 'Sambal ½ kg', 'Kopi ☕', '≥ 2 pcs', '茶', 'Teh 珍珠奶茶', 'Es Kopi 😀', 'Boba 🧋'];
  const products = names.map((name) => ({ ...PRODUCTS[3], name, description: 'Rp 5.000,50' }));
  const shop = await seedShop(request, { products });
  const fonts: string[] = [];
  page.on('request', (entry) => {
    const file = new URL(entry.url()).pathname.split('/').pop() ?? '';
    if (file.endsWith('.ttf')) fonts.push(file.replace(/-[\w-]{8}\.ttf$/, ''));
  });
  await open(page, edition, shop, '/produk');
  await expect(page.getByRole('table', { name: 'Daftar produk' }).getByRole('row')).toHaveCount(names.length + 1);
  const text = pdfPages((await exportFile(page, 'Export to PDF')).bytes).join('\n');
  for (const name of names.slice(0, -1)) expect(text).toContain(name);
  expect(text).toContain('Rp 5.000,50');
  // Bubble tea is newer than every emoji the fonts have: it shows as the mark, and the page says so.
  expect(text).toContain('Boba \uFFFD');
  await expect(page.getByRole('status').filter({ hasText: 'karakter' })).toHaveText('1 karakter tidak dapat ditampilkan di PDF.');
  expect(fonts.sort()).toEqual([
    'DroidSansFallbackFull',
    'NotoSans-Bold',
    'NotoSans-Regular',
    'NotoSansMath-Regular',
    'NotoSansSymbols2-Regular',
    'Symbola_hint',
  ]);

  // A report its main font draws whole fetches the main pair alone (each export's worker fetches its own),
  // and the notice goes.
  await page.getByRole('searchbox', { name: 'Cari produk' }).fill('Café');
  await expect(page.getByRole('table', { name: 'Daftar produk' }).getByRole('row')).toHaveCount(2);
  fonts.length = 0;
  expect(pdfPages((await exportFile(page, 'Export to PDF')).bytes).join('\n')).toContain('Café');
  await expect(page.getByText('karakter tidak dapat ditampilkan')).toHaveCount(0);
  expect(fonts.sort()).toEqual(['NotoSans-Bold', 'NotoSans-Regular']);
});

test('a new search ends a running export without a file or a message', async ({ page, request, edition }) => {
  const shop = await seedShop(request, { products: PRODUCTS });
  await open(page, edition, shop, '/produk');
  await expect(page.getByRole('table', { name: 'Daftar produk' }).getByRole('row')).toHaveCount(5);
  await request.post(`${CONTROL}/faults`, { data: { method: 'GET', path: '/products/page', user: shop.email, delay_ms: 3_000, count: 1 } });
  const downloads: Download[] = [];
  page.on('download', (download) => downloads.push(download));
  await startExport(page, 'Export to CSV');
  await expect(exportButton(page)).toHaveText('Mengunduh…');
  await expect(exportButton(page)).toBeDisabled();
  await search(page, 'Cari produk', 'teh');
  await expect(exportButton(page)).toHaveText('Export');
  await page.waitForTimeout(3_500);
  expect(downloads).toEqual([]);
  await expect(page.getByRole('alert')).toHaveCount(0);
});

test('a failed read shows its text in the alert line and writes nothing', async ({ page, request, edition }) => {
  const shop = await seedShop(request, { products: PRODUCTS });
  await open(page, edition, shop, '/produk');
  await expect(page.getByRole('table', { name: 'Daftar produk' }).getByRole('row')).toHaveCount(5);
  await request.post(`${CONTROL}/faults`, { data: { method: 'GET', path: '/products/page', user: shop.email, status: 500, count: 1 } });
  const downloads: Download[] = [];
  page.on('download', (download) => downloads.push(download));
  await startExport(page, 'Export to XLSX');
  await expect(page.getByRole('alert')).toHaveText('Data belum dapat dimuat. Silakan coba lagi.');
  await expect(page.getByRole('table', { name: 'Daftar produk' })).toBeVisible();
  expect(downloads).toEqual([]);
  // The next export clears the text.
  await exportFile(page, 'Export to CSV');
  await expect(page.getByRole('alert')).toHaveCount(0);
});

test("today's sales export with their status and reason as CSV, XLSX and PDF", async ({ page, request, edition }) => {
  // Halfway between local midnight and now, so the sales are today's also just after midnight.
  const midnight = new Date();
  midnight.setHours(0, 0, 0, 0);
  const earlierToday = new Date((midnight.getTime() + Date.now()) / 2).toISOString();
  const weekAgo = new Date(Date.now() - 8 * 86_400_000).toISOString();
  const shop = await seedShop(
    request,
    {
      products: PRODUCTS,
      sales: [
        { items: [{ product: 2, quantity: 2 }], created_at: weekAgo },
        {
          items: [
            { product: 3, quantity: 1 },
            { product: 2, quantity: 1 },
          ],
          created_at: earlierToday,
        },
        { items: [{ product: 3, quantity: 3 }], created_at: earlierToday, void_reason: 'Salah input pesanan' },
      ],
    },
    'admin',
  );
  await open(page, edition, shop, '/transaksi');
  await page.getByRole('tab', { name: 'Hari ini' }).click();
  const table = page.getByRole('table');
  await expect(table.getByRole('row')).toHaveCount(3);
  const shownIds = (await table.getByRole('row').locator('td:first-child').allInnerTexts()).map((text) => text.replace(/\D/g, ''));

  const csv = await exportFile(page, 'Export to CSV');
  expect(stampOf(csv.name, 'transaksi', 'csv')).toMatch(STAMP);
  const { headerLine, rows } = csvRows(csv.bytes);
  expect(headerLine).toBe('ID Transaksi,Total Barang,Jumlah,Tanggal,Status,Alasan Pembatalan');
  const body = rows.slice(1);
  expect(body.map((cells) => cells[0])).toEqual(shownIds);
  const [voided, active] = body;
  expect(voided.slice(1, 3)).toEqual(['3', 'Rp 12.000']);
  expect(voided.slice(4)).toEqual(['Dibatalkan', 'Salah input pesanan']);
  expect(active.slice(4)).toEqual(['Aktif', '']);
  expect(active.slice(1, 3)).toEqual(['2', 'Rp 29.000']);
  expect(voided[3]).toMatch(/^\d{1,2} \w{3} \d{4}, \d{2}\.\d{2}$/);

  const book = readWorkbook((await exportFile(page, 'Export to XLSX')).bytes);
  expect(book.sheetNames).toEqual(['Transaksi']);
  expect(book.header).toEqual(['ID Transaksi', 'Total Barang', 'Jumlah', 'Tanggal', 'Status', 'Alasan Pembatalan']);
  expect(book.records.map((record) => record['ID Transaksi'])).toEqual(shownIds);
  expect(book.records[0]).toMatchObject({ 'Total Barang': 3, Jumlah: 12_000, Tanggal: voided[3], Status: 'Dibatalkan' });
  expect(book.records[1]['Alasan Pembatalan']).toBe('');

  const pages = pdfPages((await exportFile(page, 'Export to PDF')).bytes);
  expect(pages).toHaveLength(1);
  const lines = pages[0].split('\n').filter((line) => line.trim());
  expect(lines[0].trim()).toBe('Laporan Transaksi');
  expect(layoutCells(lines[2])).toEqual(['ID', 'Barang', 'Jumlah', 'Tanggal', 'Status']);
  expect(lines.slice(3).map(layoutCells)).toEqual(body.map((cells) => cells.slice(0, 5)));
});

test('the expenses found by a search export as CSV and XLSX with their amounts as numbers', async ({ page, request, edition }) => {
  const shop = await seedShop(request, {
    expenses: [
      { amount: 150_000, description: 'Listrik toko', date: '2026-03-02T00:00:00.000Z', category: 'tagihan', payment_method: 'transfer' },
      { amount: 25_000, description: 'Air galon', date: '2026-03-03T00:00:00.000Z', category: 'operasional', payment_method: 'qris' },
      { amount: 90_000, description: 'Listrik gudang', date: '2026-03-04T00:00:00.000Z', category: 'tagihan', payment_method: 'cash' },
    ],
  });
  await open(page, edition, shop, '/pengeluaran');
  await search(page, 'Cari pengeluaran', 'listrik');
  const table = page.getByRole('table', { name: 'Daftar pengeluaran' });
  await expect(table.getByRole('row')).toHaveCount(3);
  const shown = await table.getByRole('row').locator('td:nth-child(2)').allInnerTexts();

  const csv = await exportFile(page, 'Export to CSV');
  expect(stampOf(csv.name, 'pengeluaran', 'csv')).toMatch(STAMP);
  const { headerLine, rows } = csvRows(csv.bytes);
  expect(headerLine).toBe('Jumlah,Deskripsi,Kategori,Metode Pembayaran,Tanggal');
  expect(rows.slice(1).map((cells) => cells[1])).toEqual(shown.map((text) => text.trim()));
  expect(
    rows
      .slice(1)
      .map((cells) => cells[0])
      .sort(),
  ).toEqual(['Rp 150.000', 'Rp 90.000']);

  const book = readWorkbook((await exportFile(page, 'Export to XLSX')).bytes);
  expect(book.sheetNames).toEqual(['Pengeluaran']);
  expect(book.records.map((record) => [record.Deskripsi, record.Jumlah])).toEqual(
    rows.slice(1).map((cells) => [cells[1], Number(cells[0].replace(/\D/g, ''))]),
  );
});
