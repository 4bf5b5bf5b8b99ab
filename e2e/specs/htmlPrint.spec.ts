// HTML receipt printing in the web edition of a browser without serial or Bluetooth access: the cashier's
// receipt goes through the page's print dialog, and the print media show the receipt and nothing else.
import { randomUUID } from 'node:crypto';
import type { Page } from '@playwright/test';
import { PRINT_AGENT_ORIGIN } from '../support/printAgent';
import { productCard } from '../support/productCard';
import { expect, test } from '../support/fixtures';
import { API_URL, callSignIn, servicesAvailable, SERVICES_MISSING, WEB_HOST_URL } from '../support/services';

const STORE_NAME = 'Toko Kertas';
const PASSWORD = 'rahasia-kertas-123';

test.skip(!servicesAvailable(), SERVICES_MISSING);
test.skip(({ edition }) => edition !== 'web', 'the shell edition always has its printing commands');
test.use({ baseURL: WEB_HOST_URL });

// The page's print dialog records its call and stays "open": the engine sends no afterprint, so the
// printout stays in the page until the test sends it.
const BROWSER_WITHOUT_SERIAL = () => {
  delete (Navigator.prototype as { serial?: unknown }).serial;
  delete (Navigator.prototype as { bluetooth?: unknown }).bluetooth;
  (window as { printCalls?: number }).printCalls = 0;
  window.print = () => {
    (window as { printCalls?: number }).printCalls! += 1;
  };
};

/** Pixels of the screenshot darker than paper white outside `box` (a small margin around it allowed). */
async function inkOutside(page: Page, png: Buffer, box: { x: number; y: number; width: number; height: number }) {
  const probe = await page.context().newPage();
  try {
    return await probe.evaluate(
      async ([data, area]) => {
        const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d')!;
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, image.width, image.height).data;
        let inked = 0;
        let inside = 0;
        for (let y = 0; y < image.height; y++) {
          for (let x = 0; x < image.width; x++) {
            const at = (y * image.width + x) * 4;
            if (Math.min(pixels[at], pixels[at + 1], pixels[at + 2]) > 240) continue;
            const within = x >= area.x - 2 && x <= area.x + area.width + 2 && y >= area.y - 2 && y <= area.y + area.height + 2;
            if (within) inside += 1;
            else inked += 1;
          }
        }
        return { outside: inked, inside };
      },
      [png.toString('base64'), box] as const,
    );
  } finally {
    await probe.close();
  }
}

test('without a thermal printer the receipt prints through the page, and only the receipt', async ({
  page,
  request,
  edition,
}, testInfo) => {
  test.setTimeout(60_000);
  const email = `kertas-${randomUUID()}@toko.test`;
  const seeded = await request.post(`${API_URL}/__control/seed`, {
    data: {
      fixture: {
        users: [{ email, password: PASSWORD, name: 'Kasir Kertas' }],
        stores: [
          {
            name: STORE_NAME,
            members: [{ email, role: 'admin' }],
            products: [
              { name: 'Teh Tarik', price: 7_500, cogs: 4_000, stock: 9, description: null, bundle_quantity: null, bundle_price: null },
            ],
          },
        ],
      },
    },
  });
  expect(seeded.ok()).toBe(true);
  await page.addInitScript(BROWSER_WITHOUT_SERIAL);
  await page.route(`${PRINT_AGENT_ORIGIN}/**`, (route) => route.abort('connectionrefused'));
  expect((await callSignIn(page, edition, '/sign-in/email', { email, password: PASSWORD })).status).toBe(200);
  await page.goto('/kasir');
  await productCard(page, 'Teh Tarik').click();
  await page.getByRole('button', { name: 'Proses Pembayaran' }).click();
  const dialog = page.getByRole('dialog', { name: 'Pembayaran Berhasil' });
  const saleId = /#(\d+)/.exec((await dialog.getByText(/^Transaksi #\d+ telah tersimpan\.$/).textContent())!)![1];

  await dialog.getByRole('button', { name: 'Cetak Struk' }).click();
  await expect.poll(() => page.evaluate(() => (window as { printCalls?: number }).printCalls)).toBe(1);
  await expect(dialog.getByRole('alert')).toHaveCount(0);
  const receipt = page.locator('#lumaro-print-root article.lumaro-receipt');
  await expect(receipt).toBeHidden();

  await page.emulateMedia({ media: 'print' });
  await expect(receipt).toBeVisible();
  await expect(dialog).toBeHidden();
  await expect(page.locator('#root')).toBeHidden();
  await expect(receipt).toHaveAttribute('aria-label', `Struk transaksi ${saleId}`);
  await expect(receipt.locator('.lumaro-receipt__store')).toHaveText(STORE_NAME);
  await expect(receipt.locator('.lumaro-receipt__total')).toHaveText(/^Total\s*Rp\s7\.500$/);
  const shotPath = testInfo.outputPath('print-media.png');
  const shot = await page.screenshot({ fullPage: true, path: shotPath });
  await testInfo.attach('print-media', { path: shotPath, contentType: 'image/png' });
  const ink = await inkOutside(page, shot, (await receipt.boundingBox())!);
  expect(ink.inside).toBeGreaterThan(500);
  expect(ink.outside).toBe(0);

  await page.emulateMedia({ media: 'screen' });
  await expect(dialog).toBeVisible();
  await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
  await expect(page.locator('#lumaro-print-root, #lumaro-print-style')).toHaveCount(0);
});
