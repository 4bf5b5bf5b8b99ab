// The whole road of a receipt in the web edition, through the desktop application's local print agent (the
// real worker and agent of a test build) to a pseudo-terminal printer: the cashier's receipt arrives after the
// port's leading zeros exactly as composed; a store's receipt design and the printer's own feed and cut reach
// the printer byte for byte as well, and the HTML receipt carries the same design.
import { randomUUID } from 'node:crypto';
import { existsSync } from 'node:fs';
import type { Page } from '@playwright/test';
import { rasterizeLogo } from '../../frontend/src/features/printing/escpos/logoRaster';
import { buildReceiptEscPos, buildTestPrintEscPos } from '../../frontend/src/features/printing/escpos/receipt';
import { defaultReceiptSettings } from '../../frontend/src/features/printing/escpos/receiptSettings';
import { readReceiptDesign } from '../../frontend/src/features/printing/escpos/storeMetadata';
import { expect, test } from '../support/fixtures';
import { productCard } from '../support/productCard';
import { agentPortFreed, agentPortTaken, PRINT_SERVICE_HOST, startPrintRoad } from '../support/printRoad';
import { PRINT_AGENT_ORIGIN } from '../support/printAgent';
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
// Every test here holds the print agent's one address, so they take turns.
test.describe.configure({ mode: 'serial' });

test('a receipt goes from the success dialog through the local agent to the printer', async ({ page, request, edition }, testInfo) => {
  test.skip(!(await agentPortFreed()), `another process already listens on the print agent address ${PRINT_AGENT_ORIGIN}`);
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
    // The printer chosen by itself is named beside the button, with its kind of port.
    await expect(dialog.getByRole('status')).toHaveText(/^Struk dikirim ke .+, (Port serial bawaan \(COM\)|USB|Bluetooth)\.$/);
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

// An admin designs the store's receipt (80 mm, a logo, address and closing line) and sets the printer's feed
// and cut; a member of role user gets only the printer tab.
const DESIGN_STORE_NAME = 'Toko Desain';
const DESIGN_PASSWORD = 'rahasia-desain-123';
const ADDRESS = 'Jl. Melati No. 5\nBandung';
const FOOTER = 'Sampai jumpa lagi!';
const PRINTER_SETTINGS = { feedLines: 4, cutMode: 'standard' } as const;

// A logo as a shop would upload it: a black frame and initials on white, 200 x 100 pixels.
async function drawLogo(page: Page): Promise<Buffer> {
  const dataUrl = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 200;
    canvas.height = 100;
    const context = canvas.getContext('2d')!;
    context.fillStyle = '#fff';
    context.fillRect(0, 0, 200, 100);
    context.fillStyle = '#000';
    context.fillRect(4, 4, 192, 8);
    context.fillRect(4, 88, 192, 8);
    context.font = 'bold 56px sans-serif';
    context.fillText('TD', 60, 74);
    return canvas.toDataURL('image/png');
  });
  return Buffer.from(dataUrl.split(',')[1], 'base64');
}

// A blank page beside the application's, to read a document or decode an image in.
async function withProbe<T>(page: Page, run: (probe: Page) => Promise<T>): Promise<T> {
  const probe = await page.context().newPage();
  try {
    return await run(probe);
  } finally {
    await probe.close();
  }
}

test('the receipt carries the store design and the printer its own feed and cut', async ({ page, browser, request, edition }, testInfo) => {
  test.skip(await agentPortTaken(), `another process already listens on the print agent address ${PRINT_AGENT_ORIGIN}`);
  test.setTimeout(120_000);
  const admin = `desain-${randomUUID()}@toko.test`;
  const cashier = `kasir-${randomUUID()}@toko.test`;
  const seeded = await request.post(`${API_URL}/__control/seed`, {
    data: {
      fixture: {
        users: [
          { email: admin, password: DESIGN_PASSWORD, name: 'Admin Desain' },
          { email: cashier, password: DESIGN_PASSWORD, name: 'Kasir Desain' },
        ],
        stores: [
          {
            name: DESIGN_STORE_NAME,
            metadata: 'Toko roti sejak 1998',
            members: [
              { email: admin, role: 'admin' },
              { email: cashier, role: 'user' },
            ],
            products: [
              { name: 'Roti Sobek', price: 18_000, cogs: 9_000, stock: 10, description: null, bundle_quantity: null, bundle_price: null },
            ],
          },
        ],
      },
    },
  });
  expect(seeded.ok()).toBe(true);
  const { users, stores } = await seeded.json();
  const api = { Authorization: `Bearer ${users[0].token}`, 'X-Lumaro-Organization': stores[0].id, Accept: 'application/json' };
  const storedMetadata = async () =>
    (await (await request.get(`${API_URL}/organizations/${stores[0].id}`, { headers: api })).json()).metadata;

  const road = await startPrintRoad(testInfo.outputPath('printer.bin'));
  try {
    expect((await callSignIn(page, edition, '/sign-in/email', { email: admin, password: DESIGN_PASSWORD })).status).toBe(200);
    await page.goto('/pengaturan');
    await page.getByRole('tab', { name: 'Desain Struk' }).click();
    await expect(page.getByText(`Sesuaikan struk untuk ${DESIGN_STORE_NAME}. Berlaku untuk cetak dari Kasir dan Transaksi.`)).toBeVisible();

    await page.getByLabel('Unggah logo struk').setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: await drawLogo(page) });
    await expect(page.getByRole('img', { name: 'Logo struk toko' })).toBeVisible();
    await expect(page.getByLabel('Tampilkan logo pada struk')).toBeChecked();
    await page.getByLabel('Lebar kertas').selectOption('80');
    await page.getByLabel('Alamat toko').fill(ADDRESS);
    await page.getByLabel('Pesan penutup').fill(FOOTER);
    await page.getByRole('button', { name: 'Simpan desain' }).click();
    await expect(page.getByRole('status')).toHaveText('Desain struk tersimpan untuk toko ini.');
    await expect(page.getByRole('button', { name: 'Simpan desain' })).toBeDisabled();

    // The design joined the store's metadata; the old plain text became its description.
    const metadata = await storedMetadata();
    expect(JSON.parse(metadata).description).toBe('Toko roti sejak 1998');
    const design = readReceiptDesign(metadata);
    expect(design).toMatchObject({ paperWidth: 80, showLogo: true, address: ADDRESS, contact: '', footer: FOOTER });
    expect(design.logoDataUrl).toMatch(/^data:image\/png;base64,/);

    // The HTML receipt of the preview carries the same design.
    const srcdoc = (await page.getByTitle('Pratinjau desain struk').getAttribute('srcdoc'))!;
    const html = await withProbe(page, async (probe) => {
      await probe.setContent(srcdoc);
      return probe.evaluate(() => ({
        width: document.querySelector<HTMLElement>('article.lumaro-receipt')!.style.width,
        logo: document.querySelector('.lumaro-receipt__logo')?.getAttribute('src'),
        details: Array.from(document.querySelectorAll('.lumaro-receipt__details'), (node) => node.textContent),
        footer: document.querySelector('.lumaro-receipt__footer')!.firstChild!.textContent,
      }));
    });
    expect(html).toEqual({ width: '72mm', logo: design.logoDataUrl, details: [ADDRESS], footer: FOOTER });

    // The printer: connected through the local agent, then its own feed and cut, then a test print.
    await page.getByRole('tab', { name: 'Printer' }).click();
    // The agent's probe has 250 ms; on a loaded machine a check may miss it, and the user checks again.
    const agentActive = page.getByText('Agen cetak Lumaro aktif. Printer dipegang aplikasi desktop, bukan browser.');
    await expect(async () => {
      if (!(await agentActive.isVisible())) await page.getByRole('button', { name: 'Periksa ulang' }).click();
      await expect(agentActive).toBeVisible({ timeout: 1_000 });
    }).toPass({ timeout: 15_000 });
    await page.getByRole('button', { name: 'Hubungkan printer' }).click();
    await expect(page.getByRole('button', { name: 'Hubungkan ulang' })).toBeVisible();
    await page.getByLabel('Jarak setelah struk').selectOption(String(PRINTER_SETTINGS.feedLines));
    await page.getByLabel('Pemotong kertas').selectOption({ label: 'Otomatis' });
    await page.getByRole('button', { name: 'Tes cetak' }).click();
    await expect(page.getByText('Data tes terkirim. Koneksi tetap terbuka — cetak struk di Transaksi sekarang.')).toBeVisible();
    const testPrint = Buffer.from(buildTestPrintEscPos(DESIGN_STORE_NAME, PRINTER_SETTINGS));
    // The connect opened the port, so the job comes without the fresh port's leading zeros.
    await expect.poll(() => road.received().length, { timeout: 10_000 }).toBeGreaterThanOrEqual(testPrint.length);
    expect(road.received().toString('hex')).toBe(testPrint.toString('hex'));

    await page.goto('/kasir');
    await productCard(page, 'Roti Sobek').click();
    await page.getByRole('button', { name: 'Proses Pembayaran' }).click();
    const dialog = page.getByRole('dialog', { name: 'Pembayaran Berhasil' });
    const saleId = Number(/#(\d+)/.exec((await dialog.getByText(/^Transaksi #\d+ telah tersimpan\.$/).textContent())!)![1]);
    await dialog.getByRole('button', { name: 'Cetak Struk' }).click();
    await expect(dialog.getByRole('alert')).toHaveCount(0);

    const sale = await (await request.get(`${API_URL}/transactions/${saleId}`, { headers: api })).json();
    const pixels = await withProbe(page, (probe) =>
      probe.evaluate(async (url) => {
        const image = new Image();
        image.src = url;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext('2d')!;
        context.drawImage(image, 0, 0);
        return {
          width: canvas.width,
          height: canvas.height,
          rgba: Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data),
        };
      }, design.logoDataUrl!),
    );
    expect([pixels.width, pixels.height]).toEqual([200, 100]);
    const logo = rasterizeLogo(pixels.rgba, pixels.width, pixels.height);
    const receipt = Buffer.from(buildReceiptEscPos(sale, DESIGN_STORE_NAME, PRINTER_SETTINGS, design, logo));
    const expected = Buffer.concat([testPrint, receipt]);
    await expect.poll(() => road.received().length, { timeout: 10_000 }).toBeGreaterThanOrEqual(expected.length);
    expect(road.received().toString('hex')).toBe(expected.toString('hex'));
    // The raster of the logo and the closing line are in the stream as the design says.
    expect(receipt.includes(Buffer.from([29, 118, 48, 0, 25, 0, 100, 0]))).toBe(true);
    expect(receipt.includes(Buffer.from('Sampai jumpa lagi!\r\n'))).toBe(true);
    expect(receipt.includes(Buffer.from('-'.repeat(48) + '\r\n'))).toBe(true);
    expect(receipt.subarray(-6)).toEqual(Buffer.from([27, 100, 4, 29, 86, 0]));
  } finally {
    await road.stop();
  }

  // A member of role user: the printer tab only.
  const member = await browser.newContext({ baseURL: WEB_HOST_URL });
  try {
    const memberPage = await member.newPage();
    expect((await callSignIn(memberPage, edition, '/sign-in/email', { email: cashier, password: DESIGN_PASSWORD })).status).toBe(200);
    await memberPage.goto('/pengaturan');
    await memberPage.getByRole('tab', { name: 'Printer' }).click();
    await expect(memberPage.getByRole('heading', { name: 'Printer struk' })).toBeVisible();
    await expect(memberPage.getByRole('tab', { name: 'Desain Struk' })).toHaveCount(0);
    await expect(memberPage.getByLabel('Unggah logo struk')).toHaveCount(0);
  } finally {
    await member.close();
  }
});
