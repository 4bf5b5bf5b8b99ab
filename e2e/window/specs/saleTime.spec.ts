// The sale time in the real window: its date and time typed day first and on the 24-hour clock over the
// running clock, from their leading zeros, are the time the sale is recorded at.
import { Key } from 'selenium-webdriver';
import { API_URL } from '../../support/services';
import { expect, test } from '../support/fixtures';

test('a sale time typed over the clock, from its leading zeros, is the time recorded', async ({ signedInApp: app, account }) => {
  await app.open('/kasir');
  // A click while the page is still settling may be lost: a second one makes the same one-line cart.
  await app.click('Kopi Susu');
  await app.click('Kopi Susu');
  await app.waitForText('1 item dalam keranjang');

  // Erased key by key and typed anew, as a cashier does: the sale keeps its time meanwhile, and the field
  // keeps every keystroke from the leading zero on.
  const retype = async (placeholder: string, text: string) => {
    const field = await app.field(placeholder);
    await field.click();
    await field.sendKeys(Key.END, ...Array<string>(12).fill(Key.BACK_SPACE), text);
    return field;
  };
  const date = await retype('hh/bb/tttt', '04/03/2025');
  const time = await retype('jj.mm', '09.05');
  await date.click();
  expect([await date.getAttribute('value'), await time.getAttribute('value')]).toEqual(['04/03/2025', '09.05']);

  await app.click('Proses Pembayaran');
  const saleId = Number(
    await app.until<string>(
      String.raw`document.querySelector('[role="dialog"]')?.textContent.match(/Transaksi #(\d+) telah tersimpan\./)?.[1]`,
      'the success dialog',
    ),
  );
  const api = { Authorization: `Bearer ${account.token}`, 'X-Lumaro-Organization': account.storeId, Accept: 'application/json' };
  const sale = (await (await fetch(`${API_URL}/transactions/${saleId}`, { headers: api })).json()) as { created_at: string };
  // The window and this test share the machine's time zone.
  expect(new Date(sale.created_at).toISOString()).toBe(new Date(2025, 2, 4, 9, 5).toISOString());
});
