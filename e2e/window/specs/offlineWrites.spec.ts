// A day's changes made on the device in the real window while the API refuses this shop: three sales (the
// last one's receipt printed to the pseudo-terminal printer), a product's price and an expense. They outlive
// a restart in their order, the sales page shows the sales by their device numbers, and once the API is
// back one sync records each change once and in the order it was made.
import { Key } from 'selenium-webdriver';
import { buildReceiptEscPos } from '../../../frontend/src/features/printing/escpos/receipt';
import { defaultReceiptSettings } from '../../../frontend/src/features/printing/escpos/receiptSettings';
import { readReceiptDesign } from '../../../frontend/src/features/printing/escpos/storeMetadata';
import type { Transaction } from '../../../frontend/src/lib/api/records';
import { API_URL } from '../../support/services';
import type { DesktopApp } from '../support/desktopApp';
import { expect, test } from '../support/fixtures';
import {
  addExpense,
  apiDown,
  clearFaults,
  goOffline,
  openSyncSettings,
  sell,
  sentChanges,
  serverList,
  serverSales,
  SUCCESS_DIALOG,
  syncNow,
} from '../support/offline';

const FRESH_PORT_ZERO_BYTES = 64;
const EXPENSE = { amount: 12_500, description: 'Gas elpiji' };
const NEW_PRICE = 6_000;
const PRODUCT_DIALOG = "//*[@role='dialog'][.//*[normalize-space(.)='Edit Produk']]";
// The changes in the order they were made, as the server is to receive them.
const MADE = ['sale of 1', 'products PATCH', 'sale of 2', 'expenses POST', 'sale of 3'];

// The window sometimes stays on the workspace screen, or on the session's loading screen, after a full page
// load (a fault hunted elsewhere): a step that fails on such a screen is taken again, and each time is
// reported.
const STUCK_SCREEN = String.raw`(() => {
  const text = document.body.innerText.trim();
  return text.includes('Menyiapkan ruang kerja Anda') ? 'workspace' : text === 'Loading...' ? 'session' : '';
})()`;
async function retryingHang<T>(app: DesktopApp, what: string, step: () => Promise<T>): Promise<T> {
  for (let attempt = 1; ; attempt += 1) {
    try {
      return await step();
    } catch (error) {
      const screen = await app.run<string>(`return ${STUCK_SCREEN}`).catch(() => '');
      if (!screen || attempt === 3) throw error;
      test.info().annotations.push({ type: 'stuck after a page load', description: `${what}: the ${screen} screen, try ${attempt}` });
      console.log(`stuck after a page load: ${what}: the ${screen} screen, try ${attempt}`);
    }
  }
}

// Amounts are written with a no-break space after "Rp"; the texts are compared with plain spaces.
const plain = (text: string) => text.replace(/\u00a0/g, ' ');

const dialogText = async (app: DesktopApp, xpath: string) =>
  plain(await app.run<string>(`return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue?.innerText ?? ''`, xpath));

const waitForAmount = (app: DesktopApp, text: string) =>
  app.until(`document.body.innerText.replace(/\u00a0/g, ' ').includes(${JSON.stringify(text)})`, `the text "${text}"`);

// A product's price changed through the products page's form. The form asks for a bundle too; a shop
// without one enters 1 and 0, which must not make the product free.
async function changePrice(app: DesktopApp, product: string, price: number): Promise<void> {
  await app.open('/produk');
  await app.click('Edit', `//*[self::tr or @role='row'][.//*[normalize-space(.)='${product}']]`);
  await app.find(PRODUCT_DIALOG, 'the product form');
  const field = (label: string) =>
    app.find(`${PRODUCT_DIALOG}//input[@id=//label[normalize-space(.)='${label}']/@for]`, `the field "${label}"`);
  // Typed over as a user would: the field's own text is taken back key by key.
  await (await field('Harga')).sendKeys(Key.END, ...Array<string>(12).fill(Key.BACK_SPACE), String(price), Key.TAB);
  await (await field('Jumlah Bundle')).sendKeys('1', Key.TAB);
  await (await field('Harga Bundle')).sendKeys('0', Key.TAB);
  await app.click('Simpan', PRODUCT_DIALOG);
  await app.until(`!document.evaluate(${JSON.stringify(PRODUCT_DIALOG)}, document, null, 9, null).singleNodeValue`, 'the form closed');
  await waitForAmount(app, `Rp ${price.toLocaleString('id-ID')}`);
}

// The last sale made at the cashier, printed from its success dialog; answers the dialog's text.
async function sellAndPrint(app: DesktopApp, product: string, times: number): Promise<string> {
  await app.open('/kasir');
  for (let i = 0; i < times; i += 1) await app.click(product);
  await app.click('Proses Pembayaran');
  await app.find(SUCCESS_DIALOG, 'the success dialog');
  const text = await dialogText(app, SUCCESS_DIALOG);
  await app.click('Cetak Struk', SUCCESS_DIALOG);
  return text;
}

// A device sale as the window's copy holds it.
function deviceSale(app: DesktopApp, storeId: string, id: number): Promise<Transaction | null> {
  return app.run<Transaction | null>(
    `const [storeId, id] = arguments;
     return new Promise((resolve, reject) => {
       const open = indexedDB.open('lumaro.offline.v1');
       open.onerror = () => reject(open.error);
       open.onsuccess = () => {
         // The copy's rows are records of their own, under the rows key its meta record names.
         const tx = open.result.transaction(['storeMeta', 'storeRows']);
         const metas = tx.objectStore('storeMeta');
         const keys = metas.getAllKeys();
         keys.onsuccess = () => {
           const key = keys.result.find((each) => each.startsWith('store:') && each.endsWith(':' + storeId));
           const meta = metas.get(key);
           meta.onsuccess = () => {
             const read = tx.objectStore('storeRows').get([meta.result?.rowsKey ?? key, 'transactions', id]);
             read.onsuccess = () => {
               open.result.close();
               resolve(read.result ?? null);
             };
           };
         };
       };
     });`,
    storeId,
    id,
  );
}

// A case takes two to three minutes on a quiet machine; a loaded one doubles that.
test.describe.configure({ timeout: 420_000 });

test.afterEach(async ({ account }) => {
  await clearFaults(account);
});

test('offline sales, a price and an expense outlive a restart in order and sync once each', async ({
  signedInApp: app,
  account,
  printer,
}) => {
  const api = { Authorization: `Bearer ${account.token}`, 'X-Lumaro-Organization': account.storeId, Accept: 'application/json' };
  const stores = (await (await fetch(`${API_URL}/organizations`, { headers: api })).json()) as { id: string; metadata?: unknown }[];
  const design = readReceiptDesign(stores.find((store) => store.id === account.storeId)?.metadata);

  await retryingHang(app, 'the offline switch', () => goOffline(app));
  await apiDown(account);
  await retryingHang(app, 'the first sale', () => sell(app, 'Kopi Susu', 1));
  await retryingHang(app, 'the price', () => changePrice(app, 'Kopi Susu', NEW_PRICE));
  await retryingHang(app, 'the second sale', () => sell(app, 'Teh Manis', 2));
  await retryingHang(app, 'the expense', () => addExpense(app, EXPENSE));
  const announced = await retryingHang(app, 'the printed sale', () => sellAndPrint(app, 'Kopi Susu', 3));
  // Ids -1 to -4 went to the sales and the expense, in their order.
  expect(announced).toContain('Transaksi lokal #4 tersimpan di perangkat. Menunggu sync ke server.');
  expect(announced).toContain('Rp 18.000');

  // The receipt is the device sale's, byte for byte, after the fresh port's leading zeros.
  const sale = await deviceSale(app, account.storeId, -4);
  expect(sale).toMatchObject({ total_amount: 3 * NEW_PRICE, sync_status: 'pending' });
  const receipt = buildReceiptEscPos(sale!, account.storeName, defaultReceiptSettings, design, null);
  const expected = Buffer.concat([Buffer.alloc(FRESH_PORT_ZERO_BYTES), Buffer.from(receipt)]);
  await expect.poll(() => printer.received().length, { timeout: 20_000 }).toBeGreaterThanOrEqual(expected.length);
  expect(printer.received().toString('hex')).toBe(expected.toString('hex'));
  expect(
    await app.run(
      `return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.querySelector('[role="alert"]')`,
      SUCCESS_DIALOG,
    ),
  ).toBeNull();
  await app.click('Transaksi Baru', SUCCESS_DIALOG);

  await app.restart();

  await retryingHang(app, 'the sync settings after the restart', async () => {
    await openSyncSettings(app);
    await app.waitForText('5 perubahan menunggu sync', 60_000);
  });
  // The sales page lists the device's sales by their numbers, newest first.
  const listed = await retryingHang(app, 'the sales page after the restart', async () => {
    await app.open('/transaksi');
    await app.waitForText('Lokal-1', 60_000);
    return app.run<string>('return document.body.innerText');
  });
  const places = ['Lokal-4', 'Lokal-2', 'Lokal-1'].map((name) => listed.indexOf(name));
  expect(places.every((place) => place >= 0)).toBe(true);
  expect([...places].sort((a, b) => a - b)).toEqual(places);
  expect(listed).not.toContain('Lokal-3');

  await clearFaults(account);
  expect(await serverSales(account)).toEqual([]);
  const result = await retryingHang(app, 'the sync', () => syncNow(app));
  expect(result).toContain('Sync selesai. 5 perubahan dikirim; data offline diperbarui.');

  // Each change reached the server once, in the order it was made.
  const sent = await sentChanges(account);
  expect(sent.map((change) => change.kind)).toEqual(MADE);
  expect(new Set(sent.map((change) => change.key)).size).toBe(MADE.length);
  expect(sent.every((change) => change.status !== null && change.status < 300)).toBe(true);
  const sales = (await serverSales(account)).sort((a, b) => a.id - b.id) as unknown as Transaction[];
  expect(sales.map((each) => [each.items!.map((item) => [item.product_name, item.quantity]), each.total_amount])).toEqual([
    [[['Kopi Susu', 1]], 5_000],
    [[['Teh Manis', 2]], 6_000],
    [[['Kopi Susu', 3]], 18_000],
  ]);
  const products = await serverList<{ name: string; price: number; stock: number }>(account, 'products');
  expect(Object.fromEntries(products.map((row) => [row.name, [row.price, row.stock]]))).toEqual({
    'Kopi Susu': [NEW_PRICE, 16],
    'Teh Manis': [3_000, 18],
  });
  const expenses = await serverList<{ description: string; amount: number }>(account, 'expenses');
  expect(expenses.map((row) => [row.description, row.amount])).toEqual([[EXPENSE.description, EXPENSE.amount]]);

  // The copy downloaded afresh holds the server's sales: no device number is left.
  await retryingHang(app, 'the sales page after the sync', async () => {
    await app.open('/transaksi');
    await app.until(
      String.raw`document.body.innerText.includes('ID Transaksi') && !/Lokal-\d/.test(document.body.innerText)`,
      'the server sales',
      60_000,
    );
  });
});
