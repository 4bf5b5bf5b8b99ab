// The open cart in the real window: filled and not paid, it is still there when the window is closed
// and opened again, and it is gone once the sale is recorded.
import { expect, test } from '../support/fixtures';

const cartText = 'return document.querySelector("[aria-label=Keranjang]")?.innerText ?? ""';
const cartTotal = 'return document.querySelector("[data-testid=cart-total]")?.textContent ?? ""';

test('a cart left open when the window closes is on the cashier page again after the restart', async ({ signedInApp: app }) => {
  await app.open('/kasir');
  await app.click('Kopi Susu');
  await app.click('Kopi Susu');
  await app.click('Teh Manis');
  await app.waitForText('2 item dalam keranjang');
  const before = await app.run<string>(cartTotal);

  await app.restart();
  await app.open('/kasir');
  await app.waitForText('2 item dalam keranjang', 60_000);
  expect(await app.run<string>(cartTotal)).toBe(before);
  expect(await app.run<string>(cartText)).toContain('Teh Manis');

  // Recorded, the sale takes the kept cart with it.
  await app.click('Proses Pembayaran');
  await app.waitForText('Pembayaran Berhasil');
  await app.click('Transaksi Baru');
  await app.restart();
  await app.open('/kasir');
  await app.waitForText('Keranjang kosong', 60_000);
});
