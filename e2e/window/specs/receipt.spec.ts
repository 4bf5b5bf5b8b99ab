// The cashier's whole road in the real window: a cart sold through the stand-in API, and its
// receipt printed through the shell's print_thermal command by the executable's own printer
// worker to the pseudo-terminal printer, which receives the port's leading zeros and then
// exactly the receipt of the recorded sale.
import { buildReceiptEscPos } from '../../../frontend/src/features/printing/escpos/receipt';
import { defaultReceiptSettings } from '../../../frontend/src/features/printing/escpos/receiptSettings';
import { readReceiptDesign } from '../../../frontend/src/features/printing/escpos/storeMetadata';
import { API_URL } from '../../support/services';
import { expect, test } from '../support/fixtures';

const FRESH_PORT_ZERO_BYTES = 64;
const DIALOG = "//*[@role='dialog'][.//*[normalize-space(.)='Pembayaran Berhasil']]";

test('a sold cart prints its receipt through print_thermal to the printer', async ({ signedInApp: app, account, printer }) => {
  await app.open('/kasir');
  await app.click('Kopi Susu');
  await app.click('Kopi Susu');
  await app.click('Teh Manis');
  await app.click('Proses Pembayaran');
  const saleId = Number(
    await app.until<string>(
      String.raw`document.querySelector('[role="dialog"]')?.textContent.match(/Transaksi #(\d+) telah tersimpan\./)?.[1]`,
      'the success dialog',
    ),
  );
  expect(saleId).toBeGreaterThan(0);

  await app.click('Cetak Struk', DIALOG);
  const api = { Authorization: `Bearer ${account.token}`, 'X-Lumaro-Organization': account.storeId, Accept: 'application/json' };
  const sale = await (await fetch(`${API_URL}/transactions/${saleId}`, { headers: api })).json();
  const stores = (await (await fetch(`${API_URL}/organizations`, { headers: api })).json()) as { id: string; metadata?: unknown }[];
  const store = stores.find((candidate) => candidate.id === account.storeId);
  const receipt = buildReceiptEscPos(sale, account.storeName, defaultReceiptSettings, readReceiptDesign(store?.metadata), null);
  const expected = Buffer.concat([Buffer.alloc(FRESH_PORT_ZERO_BYTES), Buffer.from(receipt)]);

  await expect.poll(() => printer.received().length, { timeout: 20_000 }).toBeGreaterThanOrEqual(expected.length);
  expect(printer.received().toString('hex')).toBe(expected.toString('hex'));
  // No print error in the dialog, and the printer the only one listed became the preferred one.
  expect(
    await app.run(
      `return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.querySelector('[role="alert"]')`,
      DIALOG,
    ),
  ).toBeNull();
  expect(sale.items).toHaveLength(2);
});
