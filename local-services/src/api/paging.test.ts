import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startTestServices, type TestServices } from '../test-support/services.js';
import { ADMIN } from '../test-support/shop.js';

let s: TestServices;
let token: string;
let ids: number[];
let bulkStore: string;
let firstBulk: number;

beforeAll(async () => {
  s = await startTestServices();
  const stocks = [0, 1, 9, 10, 25, 3];
  const shop = await s.reset({
    users: [ADMIN],
    stores: [
      {
        name: 'Toko Halaman',
        members: [{ email: ADMIN.email, role: 'admin' }],
        products: stocks.map((stock, i) => ({
          name: ['Teh Manis', 'Kopi Hitam', 'Gula 100%', 'teh tarik', 'Roti', 'Susu'][i],
          description: i === 4 ? 'Roti tawar dengan TEH' : null,
          price: 1_000 * (i + 1),
          cogs: 500,
          stock,
        })),
        expenses: [
          { amount: 100, description: 'Listrik', date: '2026-03-01T00:00:00.000Z', category: 'tagihan', payment_method: 'cash' },
          { amount: 301, description: 'Gaji', date: '2026-03-31T23:00:00.000Z', category: 'gaji', payment_method: 'transfer' },
          { amount: 50, description: 'Plastik', date: '2026-04-01T00:00:00.000Z', category: 'operasional', payment_method: null },
        ],
      },
      { name: 'Toko Grosir', members: [{ email: ADMIN.email, role: 'admin' }], generated_products: 1_000 },
    ],
  });
  token = shop.users[0].token;
  ids = shop.stores[0].products;
  bulkStore = shop.stores[1].id;
  firstBulk = shop.stores[1].generated_products!.first_id;
});
afterAll(async () => {
  await s.close();
});

const page = (path: string) => s.api('GET', path, token);

describe('page query rules', () => {
  it.each([
    ['/products/page?limit=100', 200],
    ['/products/page?limit=101', 400],
    ['/products/page?limit=0', 400],
    ['/products/page?limit=2.5', 400],
    ['/products/page?offset=1000000', 200],
    ['/products/page?offset=1000001', 400],
    ['/products/page?offset=-1', 400],
    ['/products/page?offset=abc', 400],
    ['/products/page?product_id=0', 400],
    ['/products/page?product_id=x', 400],
    ['/products/page?view=grid', 400],
    ['/products/page?view=selector', 200],
    [`/products/page?search=${'a'.repeat(200)}`, 200],
    [`/products/page?search=${'a'.repeat(201)}`, 400],
    [`/products/page?search=${encodeURIComponent(` ${'a'.repeat(200)} `)}`, 200],
    ['/expenses/page?start_date=kemarin', 400],
    ['/expenses/page?start_date=2026-03-02&end_date=2026-03-01', 400],
    ['/expenses/page?start_date=2026-02-30', 400],
    ['/discounts/page?product_id=-3', 200],
  ])('%s answers %i', async (path, status) => {
    const answer = await page(path);
    expect(answer.status).toBe(status);
    if (status === 400) expect(answer.json).toEqual({ error: 'Pagination atau filter tidak valid.' });
  });

  it('refuses a bad range on a plain list with the range text', async () => {
    expect((await page('/expenses?start_date=nanti')).json).toEqual({ error: 'Rentang tanggal tidak valid.' });
  });
});

describe('product pages', () => {
  it('answers rows by ascending id with the stock summary over all matching rows', async () => {
    const answer = (await page('/products/page?offset=2&limit=2')).json;
    expect(answer.data.map((r: any) => r.id)).toEqual(ids.slice(2, 4));
    expect(answer).toMatchObject({ total: 6, offset: 2, limit: 2, summary: { total: 6, inStock: 2, lowStock: 3, outOfStock: 1 } });
    expect(Object.keys(answer.data[0]).sort()).toEqual([
      'bundle_price',
      'bundle_quantity',
      'cogs',
      'description',
      'id',
      'name',
      'photo_url',
      'price',
      'stock',
    ]);
  });

  it.each([
    ['catalog', ['bundle_price', 'bundle_quantity', 'description', 'id', 'name', 'photo_url', 'price', 'stock']],
    ['selector', ['id', 'name']],
  ])('view %s answers its row keys and a summary of total alone', async (view, keys) => {
    const answer = (await page(`/products/page?view=${view}&limit=3`)).json;
    expect(Object.keys(answer.data[0]).sort()).toEqual(keys);
    expect(answer.summary).toEqual({ total: 6 });
  });

  it.each([
    ['teh', [0, 3, 4]], // name in any case, and the description
    ['TEH', [0, 3, 4]],
    ['100%', [2]], // the pattern characters are literal
    ['%', [2]],
    ['_', []],
  ])('search %s matches', async (search, expected) => {
    const answer = (await page(`/products/page?search=${encodeURIComponent(search)}`)).json;
    expect(answer.data.map((r: any) => r.id)).toEqual(expected.map((i) => ids[i]));
    expect(answer.total).toBe(expected.length);
  });

  it('counts the stock of the matching rows alone under a search', async () => {
    const answer = (await page('/products/page?search=teh&limit=1')).json;
    expect(answer.summary).toEqual({ total: 3, inStock: 2, lowStock: 0, outOfStock: 1 });
  });

  it('pages generated products by their pattern, with counts over the whole store', async () => {
    const answer = (await s.api('GET', '/products/page?offset=980&limit=40', token, { store: bulkStore })).json;
    expect(answer.data).toHaveLength(20);
    expect(answer.data[0]).toMatchObject({
      id: firstBulk + 980,
      name: 'Produk 000981',
      stock: 981 % 25,
      description: 'Keterangan produk nomor 981',
    });
    expect(answer.data.at(-1)).toMatchObject({ id: firstBulk + 999, name: 'Produk 001000', stock: 0, bundle_quantity: 3 });
    // Stock n mod 25 for n = 1..1000: 40 at 0, 360 at 1 to 9, 600 at 10 or more.
    expect(answer.summary).toEqual({ total: 1_000, inStock: 600, lowStock: 360, outOfStock: 40 });
    const searched = (await s.api('GET', '/products/page?search=produk%2000098&limit=20', token, { store: bulkStore })).json;
    expect(searched.total).toBe(10); // 000980 to 000989
  });

  it('searches on the id and narrows to product_id', async () => {
    expect((await page(`/products/page?search=${ids[5]}`)).json.data.map((r: any) => r.id)).toContain(ids[5]);
    expect((await page(`/products/page?product_id=${ids[1]}`)).json.data.map((r: any) => r.id)).toEqual([ids[1]]);
  });
});

describe('expense pages', () => {
  it('takes date-only bounds as whole UTC days, newest first, with the summary', async () => {
    const answer = (await page('/expenses/page?start_date=2026-03-01&end_date=2026-03-31')).json;
    expect(answer.data.map((r: any) => r.amount)).toEqual([301, 100]);
    expect(answer.summary).toEqual({ total: 2, totalAmount: 401, average: 201 });
  });

  it('answers an empty page with zero figures', async () => {
    const answer = (await page('/expenses/page?start_date=2020-01-01&end_date=2020-01-02')).json;
    expect(answer).toEqual({ data: [], total: 0, offset: 0, limit: 30, summary: { total: 0, totalAmount: 0, average: 0 } });
  });

  it('searches description, category and payment method', async () => {
    const rows = async (q: string) => (await page(`/expenses/page?search=${q}`)).json.data.map((r: any) => r.description);
    expect(await rows('listrik')).toEqual(['Listrik']);
    expect(await rows('operasional')).toEqual(['Plastik']);
    expect(await rows('transfer')).toEqual(['Gaji']);
  });
});
