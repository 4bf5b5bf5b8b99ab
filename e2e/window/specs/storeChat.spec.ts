// The store chat in the real window: the owner asks about low stock and gets the answer from the shop's own
// products, with the answer's chart drawn by WebKit.
import { writeFileSync } from 'node:fs';
import { expect, test } from '../support/fixtures';

const product = (name: string, price: number, stock: number) => ({
  name,
  price,
  cogs: Math.round(price * 0.8),
  stock,
  description: null,
  bundle_quantity: null,
  bundle_price: null,
});

test.use({
  shop: {
    role: 'admin',
    storeName: 'Toko Jendela',
    products: [product('Kopi Bubuk 165 g', 14_500, 40), product('Gula Pasir 1 kg', 17_500, 3), product('Roti Tawar', 16_000, 1)],
  },
});

const QUESTION_FIELD = 'Pertanyaan tentang toko';
const chatLog = `document.querySelector('[aria-label="Percakapan toko"]')?.textContent ?? ''`;

test('the owner asks about low stock and gets the shop’s own products with a drawn chart', async ({ signedInApp: app }) => {
  await app.open('/ai-connect');
  await app.waitForText('Ada yang ingin ditanyakan?');
  await app.fill(QUESTION_FIELD, 'Produk apa yang stoknya menipis?');
  await app.click('Kirim');
  try {
    const answer = await app.until<string>(`(${chatLog}).includes('Roti Tawar') && (${chatLog})`, 'the answer on low stock');
    expect(answer).toContain('Gula Pasir 1 kg');
    // The chart's chunk is fetched with the first answer that has one, and drawn as SVG.
    await app.until(`document.querySelectorAll('.recharts-surface').length > 0`, 'the answer’s chart');
  } catch (error) {
    const shot = await app.screenshot().catch(() => null);
    if (shot) writeFileSync(test.info().outputPath('store-chat.png'), shot);
    throw error;
  }
});
