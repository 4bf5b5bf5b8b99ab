import { randomUUID } from 'node:crypto';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { SeededShop } from '../seed/fixture.js';
import { startTestServices, type TestServices } from '../test-support/services.js';
import { smallShop } from '../test-support/shop.js';
import { MOVEMENT_HISTORY_LIMIT } from './products.js';
import { MAX_IMAGE_BYTES } from './uploads.js';

let s: TestServices;
let shop: SeededShop;
let token: string;
let store: string;

beforeAll(async () => {
  s = await startTestServices();
});
afterAll(async () => {
  await s.close();
});
beforeEach(async () => {
  shop = await s.reset(smallShop());
  token = shop.users[0].token;
  store = shop.stores[0].id;
});

const call = (method: string, path: string, body?: unknown) => s.api(method, path, token, { body });

describe('products', () => {
  it('creates a product with every key present, null where it has no value', async () => {
    const created = await call('POST', '/products', { name: ' Gula ', price: 17_500, cogs: 15_000, stock: 3 });
    expect(created.status).toBe(201);
    expect(created.json).toEqual({
      id: created.json.id,
      name: 'Gula',
      price: 17_500,
      cogs: 15_000,
      description: null,
      stock: 3,
      bundle_quantity: null,
      bundle_price: null,
      photo_url: null,
      variations: [],
    });
  });

  it.each([
    [{ name: '', price: 1, cogs: 1, stock: 1 }],
    [{ name: 'X', price: -1, cogs: 1, stock: 1 }],
    [{ name: 'X', price: 100_000_000, cogs: 1, stock: 1 }],
    [{ name: 'X', price: 1, cogs: 1, stock: 1.5 }],
    [{ name: 'X', price: '1', cogs: 1, stock: 1 }],
  ])('refuses %j with an error text', async (body) => {
    const answer = await call('POST', '/products', body);
    expect(answer.status).toBe(400);
    expect(typeof answer.json.error).toBe('string');
  });

  it('refuses deleting a product that a sale or a discount names, and deletes a free one', async () => {
    const [teh, , kopi] = shop.stores[0].products;
    await call('POST', '/transactions', { items: [{ product_id: teh, quantity: 1 }], payment_method: 'cash' });
    expect((await call('DELETE', `/products/${teh}`)).status).toBe(409);
    expect((await call('DELETE', `/products/${kopi}`)).status).toBe(409);
    const free = (await call('POST', '/products', { name: 'Bebas', price: 1, cogs: 1, stock: 1 })).json.id;
    expect((await call('DELETE', `/products/${free}`)).status).toBe(204);
    expect((await call('GET', `/products/${free}`)).status).toBe(404);
  });

  it('adjusts stock with a reason of 5 characters or more and keeps the history', async () => {
    const kopi = shop.stores[0].products[2];
    expect((await call('POST', '/inventory/adjustments', { product_id: kopi, new_stock: 9, reason: 'abcd' })).status).toBe(400);
    expect((await call('POST', '/inventory/adjustments', { product_id: kopi, new_stock: 9, reason: 'Stok opname' })).status).toBe(200);
    const movements = (await call('GET', `/inventory/movements?product_id=${kopi}`)).json;
    expect(movements[0]).toMatchObject({ stock_before: 4, stock_after: 9, reason: 'Stok opname' });
    expect(movements[0].created_at).toMatch(/Z$/);
  });

  it('answers the latest movements of a product, newest first', async () => {
    const kopi = shop.stores[0].products[2];
    for (let stock = 1; stock <= MOVEMENT_HISTORY_LIMIT + 5; stock++) {
      await call('POST', '/inventory/adjustments', { product_id: kopi, new_stock: stock + 4, reason: `Hitung ${stock}` });
    }
    const movements = (await call('GET', `/inventory/movements?product_id=${kopi}`)).json;
    expect(movements).toHaveLength(MOVEMENT_HISTORY_LIMIT);
    expect(movements[0]).toMatchObject({ stock_after: MOVEMENT_HISTORY_LIMIT + 9, reason: `Hitung ${MOVEMENT_HISTORY_LIMIT + 5}` });
    expect(movements.map((m: any) => m.id)).toEqual([...movements.map((m: any) => m.id)].sort((a, b) => b - a));
  });

  it('takes an image as the product photo, serves it, and refuses other files and oversized ones', async () => {
    const kopi = shop.stores[0].products[2];
    const boundary = 'batas';
    const form = (type: string, data: string) =>
      `--${boundary}\r\nContent-Disposition: form-data; name="file"; filename="kopi"\r\nContent-Type: ${type}\r\n\r\n${data}\r\n--${boundary}--\r\n`;
    const upload = (type: string, data = 'PNGDATA') =>
      s.api('POST', `/products/${kopi}/photo/upload-url`, token, {
        raw: form(type, data),
        headers: { 'content-type': `multipart/form-data; boundary=${boundary}` },
      });
    expect((await upload('application/pdf')).status).toBe(400);
    const tooLarge = await upload('image/png', 'x'.repeat(MAX_IMAGE_BYTES + 1));
    expect([tooLarge.status, tooLarge.json.error]).toEqual([413, 'Ukuran gambar maksimal 5 MB.']);
    expect((await call('GET', `/products/${kopi}`)).json.photo_url).toBeNull();
    const answer = await upload('image/png');
    expect(answer.status).toBe(200);
    expect((await call('GET', `/products/${kopi}`)).json.photo_url).toBe(answer.json.photo_url);
    const file = await s.api('GET', new URL(answer.json.photo_url).pathname, null);
    expect([file.status, file.headers['content-type'], file.text]).toEqual([200, 'image/png', 'PNGDATA']);
  });

  it("adjusts a variation's stock and the product's total follows", async () => {
    const kaos = (await call('GET', `/products/${shop.stores[0].products[1]}`)).json;
    expect((await call('POST', '/inventory/adjustments', { product_id: kaos.id, new_stock: 1, reason: 'Hitung ulang' })).status).toBe(400);
    await call('POST', '/inventory/adjustments', {
      product_id: kaos.id,
      product_variation_id: kaos.variations[1].id,
      new_stock: 10,
      reason: 'Hitung ulang',
    });
    expect((await call('GET', `/products/${kaos.id}`)).json.stock).toBe(12);
  });

  it("keeps other stores' products out of reach", async () => {
    const other = shop.users[2].token;
    const kopi = shop.stores[0].products[2];
    expect((await s.api('GET', `/products/${kopi}`, other)).status).toBe(404);
    expect((await s.api('PATCH', `/products/${kopi}`, other, { body: { price: 1 } })).status).toBe(404);
  });
});

describe('discounts and expenses', () => {
  it('looks a code up exactly, URI-encoded', async () => {
    await call('POST', '/discounts', { name: 'Spasi', code: 'HEMAT 10/A', type: 'for_all_item', percentage: 10 });
    expect((await call('GET', `/discounts/code/${encodeURIComponent('HEMAT 10/A')}`)).json.code).toBe('HEMAT 10/A');
    expect((await call('GET', '/discounts/code/half')).status).toBe(404);
  });

  it('refuses a duplicate code and clears product_id for a whole-cart discount', async () => {
    expect((await call('POST', '/discounts', { name: 'Dua', code: 'HALF', type: 'for_all_item', percentage: 5 })).status).toBe(409);
    const made = await call('POST', '/discounts', { name: 'Semua', code: 'ALL', type: 'for_all_item', percentage: 5, product_id: 1 });
    expect(made.json.product_id).toBeNull();
    expect((await call('PATCH', `/discounts/${made.json.id}`, {})).json).toEqual(made.json);
    expect((await call('POST', '/discounts', { name: 'X', code: 'Y', type: 'individual_item', percentage: 5 })).status).toBe(400);
  });

  it('keeps expense payment methods apart from the sales set', async () => {
    const base = { amount: 1_000, description: null, date: '2026-03-01', category: 'tagihan' };
    expect((await call('POST', '/expenses', { ...base, payment_method: 'kartu' })).json.date).toBe('2026-03-01T00:00:00.000Z');
    expect((await call('POST', '/expenses', { ...base, payment_method: 'transfer_bank' })).status).toBe(400);
    expect((await call('POST', '/expenses', { ...base, category: 'makan', payment_method: null })).status).toBe(400);
  });
});

describe('offline mutations', () => {
  const mutation = (body: Record<string, unknown>) => call('POST', '/offline/mutations', { organization_id: store, before: {}, ...body });

  it('applies a change once per key and answers the stored row to a replay', async () => {
    const key = randomUUID();
    const body = { key, resource: 'expenses', method: 'POST', body: { amount: 5_000, date: '2026-03-02T00:00:00.000Z' } };
    const first = await mutation(body);
    const replay = await mutation(body);
    expect(first.status).toBe(200);
    expect(replay.json).toEqual(first.json);
    expect(first.json.result.id).toBeGreaterThan(0);
    expect((await call('GET', '/expenses')).json).toHaveLength(1);
    expect((await mutation({ ...body, body: { amount: 1 } })).status).toBe(409);
  });

  it('answers null for a deletion and records an offline stock change as a movement', async () => {
    const kopi = shop.stores[0].products[2];
    const patched = await mutation({
      key: randomUUID(),
      resource: 'products',
      method: 'PATCH',
      id: kopi,
      body: { stock: 7, stock_reason: 'Opname offline' },
    });
    expect(patched.json.result.stock).toBe(7);
    expect((await call('GET', `/inventory/movements?product_id=${kopi}`)).json[0]).toMatchObject({
      stock_before: 4,
      stock_after: 7,
      reason: 'Opname offline',
    });
    const free = (await call('POST', '/products', { name: 'Hapus', price: 1, cogs: 1, stock: 0 })).json.id;
    expect((await mutation({ key: randomUUID(), resource: 'products', method: 'DELETE', id: free, body: {} })).json).toEqual({
      result: null,
    });
  });

  it("refuses another store's id, and a stale value when the conflict check is on", async () => {
    expect(
      (await mutation({ key: randomUUID(), organization_id: shop.stores[1].id, resource: 'expenses', method: 'POST', body: {} })).status,
    ).toBe(403);
    await s.control('POST', '/settings', { conflict_check: true });
    const kopi = shop.stores[0].products[2];
    const stale = await mutation({
      key: randomUUID(),
      resource: 'products',
      method: 'PATCH',
      id: kopi,
      body: { price: 1 },
      before: { price: 9 },
    });
    expect(stale.status).toBe(409);
    await s.control('POST', '/settings', { conflict_check: false });
  });
});
