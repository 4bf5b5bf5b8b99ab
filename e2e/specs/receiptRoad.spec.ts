// The whole road of a receipt in the web edition: the cashier's success dialog prints through the
// desktop application's local print agent (the real worker and agent of a test build) to a
// pseudo-terminal printer, which receives the port's leading zeros and then exactly the receipt.
import { randomUUID } from 'node:crypto';
import { existsSync } from 'node:fs';
import { buildReceiptEscPos } from '../../frontend/src/features/printing/escpos/receipt';
import { defaultReceiptSettings } from '../../frontend/src/features/printing/escpos/receiptSettings';
import { readReceiptDesign } from '../../frontend/src/features/printing/escpos/storeMetadata';
import { expect, test } from '../support/fixtures';
import { productCard } from '../support/productCard';
import { agentPortFreed, PRINT_SERVICE_HOST, startPrintRoad } from '../support/printRoad';
import { API_URL, callSignIn, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';

const FRESH_PORT_ZERO_BYTES = 64;
const STORE_NAME = 'Toko Cetak';
const PASSWORD = 'rahasia-cetak-123';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.skip(({ edition }) => edition !== 'web', 'the shell edition reaches the printer through its own commands');
test.skip(
  !existsSync(PRINT_SERVICE_HOST),
  'the printing service host of the test build is not built (build-test/tests/print_service_host)',
);
test.use({ baseURL: WEB_HOST_URL });

test('a receipt goes from the success dialog through the local agent to the printer', async ({ page, request, edition }, testInfo) => {
  test.skip(!(await agentPortFreed()), 'another process already listens on the print agent address 127.0.0.1:47821');
  const email = `cetak-${randomUUID()}@toko.test`;
  const seeded = await request.post(`${API_URL}/__control/seed`, {
    data: {
      fixture: {
        users: [{ email, password: PASSWORD, name: 'Kasir Cetak' }],
        stores: [
          {
            name: STORE_NAME,
            members: [{ email, role: 'admin' }],
            products: [
              { name: 'Kopi Susu', price: 5_000, cogs: 3_000, stock: 20, description: null, bundle_quantity: null, bundle_price: null },
            ],
          },
        ],
      },
    },
  });
  expect(seeded.ok()).toBe(true);
  const { users, stores } = await seeded.json();
  const api = { Authorization: `Bearer ${users[0].token}`, 'X-Lumaro-Organization': stores[0].id, Accept: 'application/json' };

  const road = await startPrintRoad(testInfo.outputPath('printer.bin'));
  try {
    expect((await callSignIn(page, edition, '/sign-in/email', { email, password: PASSWORD })).status).toBe(200);
    await page.goto('/kasir');
    await productCard(page, 'Kopi Susu').click();
    await productCard(page, 'Kopi Susu').click();
    await page.getByRole('button', { name: 'Proses Pembayaran' }).click();
    const dialog = page.getByRole('dialog', { name: 'Pembayaran Berhasil' });
    const saleText = await dialog.getByText(/^Transaksi #\d+ telah tersimpan\.$/).textContent();
    const saleId = Number(/#(\d+)/.exec(saleText!)![1]);

    await dialog.getByRole('button', { name: 'Cetak Struk' }).click();
    await expect(dialog.getByRole('alert')).toHaveCount(0);

    const sale = await (await request.get(`${API_URL}/transactions/${saleId}`, { headers: api })).json();
    const store = (
      (await (await request.get(`${API_URL}/organizations`, { headers: api })).json()) as { id: string; metadata?: unknown }[]
    ).find((candidate) => candidate.id === stores[0].id);
    const receipt = buildReceiptEscPos(sale, STORE_NAME, defaultReceiptSettings, readReceiptDesign(store?.metadata), null);
    const expected = Buffer.concat([Buffer.alloc(FRESH_PORT_ZERO_BYTES), Buffer.from(receipt)]);
    await expect.poll(() => road.received().length, { timeout: 10_000 }).toBeGreaterThanOrEqual(expected.length);
    expect(road.received().toString('hex')).toBe(expected.toString('hex'));
  } finally {
    await road.stop();
  }
});
