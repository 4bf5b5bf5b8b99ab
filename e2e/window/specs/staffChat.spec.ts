// The staff chat in the real window: a member of role user asks about the shop and gets the streamed answer from
// its data, then confirms a proposed stock change once, which the shop's own data shows afterwards.
import { API_URL } from '../../support/services';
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
    role: 'user',
    storeName: 'Warung Jendela',
    products: [product('Kopi Bubuk 165 g', 14_500, 40), product('Gula Pasir 1 kg', 17_500, 3), product('Roti Tawar', 16_000, 1)],
  },
});

const FIELD = 'Tulis pertanyaan atau perintah…';
const ACTION_BOX = "//section[@aria-label='Konfirmasi tindakan']";
const lastAnswer = `[...document.querySelectorAll('.ai-message.assistant')].at(-1)?.textContent ?? ''`;
const boxInView = `(() => {
  const box = document.querySelector('.ai-action')?.getBoundingClientRect();
  const log = document.querySelector('.ai-messages').getBoundingClientRect();
  return Boolean(box) && box.top >= log.top - 1 && box.bottom <= log.bottom + 1 && box.top >= -1 && box.bottom <= innerHeight + 1;
})()`;
const answerEnded = `[...document.querySelectorAll('.ai-form button')].some((b) => b.textContent.trim() === 'Kirim ↑')`;

test('a member gets a streamed answer from the shop and confirms a stock change once', async ({ signedInApp: app, account }) => {
  const api = { Authorization: `Bearer ${account.token}`, 'X-Lumaro-Organization': account.storeId, Accept: 'application/json' };
  const stockOf = async (name: string) => {
    const body = await (await fetch(`${API_URL}/products?search=${encodeURIComponent(name)}`, { headers: api })).json();
    return ((body.data ?? body) as { name: string; stock: number }[]).find((p) => p.name === name)!.stock;
  };
  const chatPosts = async () =>
    (
      (await (await fetch(`${API_URL}/__control/requests?service=api&user=${encodeURIComponent(account.email)}`)).json()) as {
        method: string;
        path: string;
      }[]
    ).filter((r) => r.method === 'POST' && r.path.endsWith('/ai/chat')).length;

  await app.open('/ai');
  await app.waitForText('Apa yang ingin kamu kerjakan?');
  await app.fill(FIELD, 'Produk apa yang stoknya menipis?');
  await app.click('Kirim ↑');
  const answer = await app.until<string>(
    `(${lastAnswer}).includes('Roti Tawar') && ${answerEnded} && (${lastAnswer})`,
    'the answer on low stock',
  );
  expect(answer).toContain('Gula Pasir 1 kg');

  await app.fill(FIELD, 'ubah stok kopi bubuk jadi 20');
  await app.click('Kirim ↑');
  await app.find(`${ACTION_BOX}//*[normalize-space(.)='Ubah stok']`, 'the proposed stock change');
  await app.until(answerEnded, 'the proposal ended');
  expect(await stockOf('Kopi Bubuk 165 g')).toBe(40);
  // The box arrives at the foot of the log, which brings it fully into view by itself.
  await app.until(boxInView, 'the proposed change fully in view');
  await app.click('Konfirmasi', ACTION_BOX);
  await app.waitForText('Tindakan diproses. Untuk cetak, periksa antrean dan printer.');
  expect(
    await app.run<number>(
      `return document.evaluate("count(${ACTION_BOX}//button[normalize-space(.)='Konfirmasi'])", document, null, XPathResult.NUMBER_TYPE, null).numberValue`,
    ),
  ).toBe(0);
  expect(await stockOf('Kopi Bubuk 165 g')).toBe(20);
  expect(await chatPosts()).toBe(2);
});
