import { randomUUID } from 'node:crypto';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { SeededShop } from '../seed/fixture.js';
import { startTestServices, type TestServices } from '../test-support/services.js';
import { smallShop } from '../test-support/shop.js';

let s: TestServices;
let shop: SeededShop;
let token: string;
let ids: { teh: number; kaos: number; kopi: number };
let variations: { S: number; M: number };

beforeAll(async () => {
  s = await startTestServices();
});
afterAll(async () => {
  await s.close();
});
beforeEach(async () => {
  shop = await s.reset(smallShop());
  token = shop.users[0].token;
  const [teh, kaos, kopi] = shop.stores[0].products;
  ids = { teh, kaos, kopi };
  const product = await s.api('GET', `/products/${kaos}`, token);
  variations = { S: product.json.variations[0].id, M: product.json.variations[1].id };
});

const sell = (body: Record<string, unknown>) => s.api('POST', '/transactions', token, { body: { payment_method: 'cash', ...body } });
const stockOf = async (id: number) => (await s.api('GET', `/products/${id}`, token)).json;

describe('checkout idempotency', () => {
  it('answers the first sale to a replay of the same key and cart, and takes stock once', async () => {
    const key = randomUUID();
    const body = { items: [{ product_id: ids.kopi, quantity: 2 }], idempotency_key: key };
    const first = await sell(body);
    const replay = await sell(body);
    expect(first.status).toBe(201);
    expect(replay.status).toBe(200);
    expect(replay.json).toEqual(first.json);
    expect((await stockOf(ids.kopi)).stock).toBe(2);
  });

  it('refuses the same key with another cart and records nothing new', async () => {
    const key = randomUUID();
    await sell({ items: [{ product_id: ids.kopi, quantity: 1 }], idempotency_key: key });
    for (const other of [
      { items: [{ product_id: ids.kopi, quantity: 2 }] },
      { items: [{ product_id: ids.kopi, quantity: 1 }], payment_method: 'qris' },
      { items: [{ product_id: ids.kopi, quantity: 1 }], discount_percent: 10 },
      { items: [{ product_id: ids.kopi, quantity: 1 }], created_at: '2026-01-02T03:04:05.000Z' },
    ]) {
      const answer = await sell({ ...other, idempotency_key: key });
      expect(answer.status).toBe(409);
      expect(typeof answer.json.error).toBe('string');
    }
    expect((await stockOf(ids.kopi)).stock).toBe(3);
  });

  it('records one sale for concurrent sends of one key', async () => {
    const body = { items: [{ product_id: ids.teh, quantity: 1 }], idempotency_key: randomUUID() };
    const answers = await Promise.all(Array.from({ length: 8 }, () => sell(body)));
    expect(answers.filter((a) => a.status === 201)).toHaveLength(1);
    expect(answers.every((a) => a.status === 200 || a.status === 201)).toBe(true);
    expect(new Set(answers.map((a) => a.json.id)).size).toBe(1);
    expect((await stockOf(ids.teh)).stock).toBe(9);
  });

  it('takes a sale queued on a device, with its printed figures, once however often it is sent', async () => {
    const body = {
      items: [{ product_id: ids.kopi, quantity: 2 }],
      idempotency_key: randomUUID(),
      created_at: '2026-01-02T03:04:05.000Z',
      offline_receipt: {
        total_amount: 20_000,
        profit: 8_000,
        items: [{ product_id: ids.kopi, product_variation_id: null, quantity: 2, price: 10_000 }],
      },
    };
    const first = await sell(body);
    const again = await sell(body);
    expect(first.status).toBe(201);
    expect(first.json).toMatchObject({ created_at: body.created_at, total_amount: 20_000 });
    expect(again.json.id).toBe(first.json.id);
    expect((await stockOf(ids.kopi)).stock).toBe(2);
    expect((await sell({ ...body, idempotency_key: randomUUID(), offline_receipt: { total_amount: 'x' } })).status).toBe(400);
  });

  it('lets a refused cart be retried with its key once it is corrected', async () => {
    const key = randomUUID();
    expect((await sell({ items: [{ product_id: ids.kopi, quantity: 9 }], idempotency_key: key })).status).toBe(409);
    expect((await sell({ items: [{ product_id: ids.kopi, quantity: 1 }], idempotency_key: key })).status).toBe(201);
  });
});

describe('sale arithmetic and stock', () => {
  it('prices bundles, variations and a per-item code, and records lines', async () => {
    const answer = await sell({
      items: [
        { product_id: ids.teh, quantity: 7 },
        { product_id: ids.kaos, product_variation_id: variations.S, quantity: 1 },
        { product_id: ids.kopi, quantity: 2 },
      ],
      discount_code: 'HALF',
    });
    expect(answer.status).toBe(201);
    const sale = answer.json;
    // 29,000 for the tea bundle + 40,000 + 20,000 coffee halved to 10,000
    expect(sale.total_amount).toBe(79_000);
    expect(sale.profit).toBe(79_000 - (7 * 3_000 + 25_000 + 2 * 6_000));
    expect(sale.discount).toBe('HALF');
    expect(sale.items.map((i: any) => [i.product_name, i.variation_name, i.quantity, i.price])).toEqual([
      ['Teh', null, 7, 29_000 / 7],
      ['Kaos', 'S', 1, 40_000],
      ['Kopi', null, 2, 5_000],
    ]);
    expect((await stockOf(ids.teh)).stock).toBe(3);
    const kaos = await stockOf(ids.kaos);
    expect(kaos.variations.map((v: any) => v.stock)).toEqual([1, 5]);
    expect(kaos.stock).toBe(6);
  });

  type Line = { product: 'teh' | 'kaos' | 'kopi'; variation?: 'S' | 'M'; quantity: number };
  it.each<[string, Line[], number]>([
    ['more than the stock', [{ product: 'kopi', quantity: 5 }], 409],
    [
      'more than the stock over two lines',
      [
        { product: 'kopi', quantity: 3 },
        { product: 'kopi', quantity: 2 },
      ],
      409,
    ],
    ["more than a variation's stock", [{ product: 'kaos', variation: 'S', quantity: 3 }], 409],
    ['a product with variations without one', [{ product: 'kaos', quantity: 1 }], 400],
    ['a variation on a plain product', [{ product: 'kopi', variation: 'S', quantity: 1 }], 400],
    ['a quantity of 0', [{ product: 'kopi', quantity: 0 }], 400],
    ['an empty cart', [], 400],
  ])('refuses %s and changes no stock', async (_name, lines, status) => {
    const items = lines.map((line) => ({
      product_id: ids[line.product],
      quantity: line.quantity,
      ...(line.variation ? { product_variation_id: variations[line.variation] } : {}),
    }));
    const answer = await sell({ items });
    expect(answer.status).toBe(status);
    expect(typeof answer.json.error).toBe('string');
    expect((await stockOf(ids.kopi)).stock).toBe(4);
    expect((await stockOf(ids.kaos)).stock).toBe(7);
  });

  it('refuses a product of another store', async () => {
    const other = await s.api('POST', '/products', shop.users[2].token, { body: { name: 'X', price: 1, cogs: 1, stock: 5 } });
    expect(other.status).toBe(201);
    expect((await sell({ items: [{ product_id: other.json.id, quantity: 1 }] })).status).toBe(400);
  });

  it.each([
    ['percent', { discount_percent: 10 }, 18_000, 'direct:10%'],
    ['amount above the subtotal', { discount_amount: 50_000 }, 0, 'direct:Rp20000'],
    ['unknown code', { discount_code: 'NOPE' }, null, null],
    ['two discounts', { discount_percent: 10, discount_amount: 1 }, null, null],
    ['percent above 100', { discount_percent: 150 }, null, null],
  ])('direct discount: %s', async (_name, discount, total, text) => {
    const answer = await sell({ items: [{ product_id: ids.kopi, quantity: 2 }], ...discount });
    if (total === null) {
      expect(answer.status).toBe(400);
      return;
    }
    expect(answer.json.total_amount).toBe(total);
    expect(answer.json.discount).toBe(text);
  });

  it('honours a back-dated created_at', async () => {
    const answer = await sell({ items: [{ product_id: ids.kopi, quantity: 1 }], created_at: '2026-03-01T10:00:00+07:00' });
    expect(answer.json.created_at).toBe('2026-03-01T03:00:00.000Z');
  });
});

describe('void and edit', () => {
  it('gives the units back once and refuses a second void', async () => {
    const sale = (
      await sell({
        items: [
          { product_id: ids.kopi, quantity: 3 },
          { product_id: ids.kaos, product_variation_id: variations.M, quantity: 2 },
        ],
      })
    ).json;
    expect((await stockOf(ids.kopi)).stock).toBe(1);
    const first = await s.api('POST', `/transactions/${sale.id}/void`, token, { body: { reason: 'Salah input' } });
    expect(first.status).toBe(200);
    const second = await s.api('POST', `/transactions/${sale.id}/void`, token, { body: { reason: 'Salah input' } });
    expect(second.status).toBe(409);
    expect((await stockOf(ids.kopi)).stock).toBe(4);
    expect((await stockOf(ids.kaos)).variations[1].stock).toBe(5);
    const voided = (await s.api('GET', `/transactions/${sale.id}`, token)).json;
    expect(voided.voided_at).not.toBeNull();
    expect(voided.void_reason).toBe('Salah input');
  });

  it('refuses a void reason under 5 characters after trimming', async () => {
    const sale = (await sell({ items: [{ product_id: ids.kopi, quantity: 1 }] })).json;
    expect((await s.api('POST', `/transactions/${sale.id}/void`, token, { body: { reason: '  abcd  ' } })).status).toBe(400);
    expect((await stockOf(ids.kopi)).stock).toBe(3);
  });

  it('edits a sale: old units back, new units taken, totals recomputed', async () => {
    const sale = (await sell({ items: [{ product_id: ids.kopi, quantity: 3 }], payment_method: 'qris' })).json;
    const edited = await s.api('PATCH', `/transactions/${sale.id}`, token, {
      body: {
        items: [
          { product_id: ids.kopi, quantity: 4 },
          { product_id: ids.teh, quantity: 3 },
        ],
        discount_percent: 50,
      },
    });
    expect(edited.status).toBe(200);
    expect(edited.json.total_amount).toBe((40_000 + 12_000) / 2);
    expect(edited.json.payment_method).toBe('qris');
    expect(edited.json.created_at).toBe(sale.created_at);
    expect((await stockOf(ids.kopi)).stock).toBe(0);
    expect((await stockOf(ids.teh)).stock).toBe(7);
    // More than the stock left after giving the old units back is refused and changes nothing.
    const refused = await s.api('PATCH', `/transactions/${sale.id}`, token, { body: { items: [{ product_id: ids.kopi, quantity: 5 }] } });
    expect(refused.status).toBe(409);
    expect((await stockOf(ids.kopi)).stock).toBe(0);
  });

  it.each([
    ['a code', { discount_code: 'HALF' }, 'HALF', 10_000],
    ['a direct percentage', { discount_percent: 10 }, 'direct:10%', 18_000],
    ['a direct amount', { discount_amount: 2_500 }, 'direct:Rp2500', 17_500],
  ])('keeps %s sent again and removes a discount left out of the edit', async (_name, discount, text, total) => {
    const sale = (await sell({ items: [{ product_id: ids.kopi, quantity: 2 }], ...discount })).json;
    expect([sale.discount, sale.total_amount]).toEqual([text, total]);
    const items = [{ product_id: ids.kopi, quantity: 2 }];
    const resent = await s.api('PATCH', `/transactions/${sale.id}`, token, { body: { items, ...discount } });
    expect([resent.json.discount, resent.json.total_amount]).toEqual([text, total]);
    const removed = await s.api('PATCH', `/transactions/${sale.id}`, token, { body: { items } });
    expect(removed.status).toBe(200);
    expect([removed.json.discount, removed.json.total_amount, removed.json.profit]).toEqual([null, 20_000, 8_000]);
  });

  it('moves a sale in time only when asked, and refuses to edit a voided sale', async () => {
    const sale = (await sell({ items: [{ product_id: ids.kopi, quantity: 1 }] })).json;
    const items = [{ product_id: ids.kopi, quantity: 1 }];
    const moved = await s.api('PATCH', `/transactions/${sale.id}`, token, { body: { items, created_at: '2026-03-09T16:30:00.000Z' } });
    expect(moved.json.created_at).toBe('2026-03-09T16:30:00.000Z');
    const kept = await s.api('PATCH', `/transactions/${sale.id}`, token, { body: { items } });
    expect(kept.json.created_at).toBe('2026-03-09T16:30:00.000Z');
    await s.api('POST', `/transactions/${sale.id}/void`, token, { body: { reason: 'Salah input' } });
    const refused = await s.api('PATCH', `/transactions/${sale.id}`, token, { body: { items } });
    expect(refused.status).toBe(409);
    expect((await stockOf(ids.kopi)).stock).toBe(4);
  });

  it('records stock movements for a sale and its void', async () => {
    const sale = (await sell({ items: [{ product_id: ids.kopi, quantity: 1 }] })).json;
    await s.api('POST', `/transactions/${sale.id}/void`, token, { body: { reason: 'Retur barang' } });
    const movements = (await s.api('GET', `/inventory/movements?product_id=${ids.kopi}`, token)).json;
    expect(movements.slice(0, 2).map((m: any) => [m.stock_before, m.stock_after])).toEqual([
      [3, 4],
      [4, 3],
    ]);
  });
});
