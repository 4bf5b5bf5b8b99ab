// The device's checkout arithmetic against the stand-in server's for the same carts: the shop is seeded on
// the server and downloaded, each cart is sold both ways, and the figures must agree.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Discount, Product } from '@/lib/api/records';
import { freshStoreRecord, type StoreRecord } from '../records';
import { startStandIn, type StandIn } from '../testSupport/standIn';
import { localCheckout } from './checkout';

const EMAIL = 'harga@toko.test';

let server: StandIn;
let token: string;
let store: string;
let ids: number[];
let products: Product[];
let discounts: Discount[];

beforeAll(async () => {
  server = await startStandIn();
  const { seeded } = await server.control('/reset', {
    fixture: {
      users: [{ email: EMAIL, password: 'rahasia-harga-1', name: 'Harga' }],
      stores: [
        {
          name: 'Toko Harga',
          members: [{ email: EMAIL, role: 'admin' }],
          products: [
            { name: 'Teh', price: 5_000, cogs: 3_000, stock: 1_000, bundle_quantity: 3, bundle_price: 4_000 },
            { name: 'Gula Aren', price: 7_333, cogs: 5_111, stock: 1_000, bundle_quantity: 1, bundle_price: 0 },
            { name: 'Kopi', price: 10_000, cogs: 6_000, stock: 1_000 },
            {
              name: 'Kaos',
              price: 0,
              cogs: 0,
              stock: 0,
              variations: [
                { name: 'S', description: 'Kecil', price: 40_000, cogs: 25_000, stock: 500, bundle_quantity: 2, bundle_price: 35_000 },
                { name: 'M', description: null, price: 45_000, cogs: 27_000, stock: 500 },
              ],
            },
          ],
          discounts: [
            { name: 'Kopi separuh', code: 'HALF', type: 'individual_item', percentage: 50, product_index: 2 },
            { name: 'Gula hemat', code: 'GULA10', type: 'individual_item', percentage: 10, product_index: 1 },
            { name: 'Merdeka', code: 'MERDEKA', type: 'for_all_item', percentage: 17 },
          ],
        },
      ],
    },
  });
  token = seeded.users[0].token;
  store = seeded.stores[0].id;
  ids = seeded.stores[0].products;
  products = (await server.get('/products?offset=0&limit=100', token, store)).body;
  discounts = (await server.get('/discounts?offset=0&limit=100', token, store)).body;
}, 120_000);

afterAll(async () => {
  await server?.stop();
});

function copy(): StoreRecord {
  const record = freshStoreRecord();
  record.rows.products = structuredClone(products);
  record.rows.discounts = structuredClone(discounts);
  record.readyAt = new Date().toISOString();
  return record;
}

const close = (value: number) => Math.round(value * 1e6) / 1e6;

// Lines name products by place; a variation by its place in the product's list.
type Cart = { lines: [number, number, number?][]; discount?: Record<string, unknown> };

const carts: [string, Cart][] = [
  ['a bundle of 3 at 4,000 bought 7 times', { lines: [[0, 7]] }],
  ['a shop without bundles (1 and 0) sells at the unit price', { lines: [[1, 4]] }],
  ['half price on the coffee lines only', { lines: [[2, 3], [0, 2]], discount: { discount_code: 'HALF' } }],
  ['a per-item code that leaves fractions', { lines: [[1, 3]], discount: { discount_code: 'GULA10' } }],
  ['17 % on the whole cart', { lines: [[0, 4], [2, 1], [1, 2]], discount: { discount_code: 'MERDEKA' } }],
  ['a direct 12.5 %', { lines: [[2, 3]], discount: { discount_percent: 12.5 } }],
  ['a direct amount larger than the cart', { lines: [[0, 1], [2, 1]], discount: { discount_amount: 50_000 } }],
  ['a direct amount with a fraction', { lines: [[2, 2]], discount: { discount_amount: 1_234.56 } }],
  ['variations with their own bundle', { lines: [[3, 5, 0], [3, 1, 1]] }],
  ['the same product on two lines', { lines: [[0, 2], [0, 2]] }],
];

describe('checkout on the device and on the server', () => {
  it.each(carts)('%s', async (_name, cart) => {
    const body: Record<string, unknown> = {
      items: cart.lines.map(([place, quantity, variation]) => ({
        product_id: ids[place],
        quantity,
        ...(variation === undefined ? {} : { product_variation_id: products[place].variations![variation].id }),
      })),
      payment_method: 'qris',
      created_at: '2025-03-01T03:00:00.000Z',
      ...cart.discount,
    };
    const online = await fetch(`${server.api}/transactions`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${token}`, 'X-Lumaro-Organization': store, 'Content-Type': 'application/json' },
      body: JSON.stringify({ ...body, idempotency_key: crypto.randomUUID() }),
    });
    expect(online.status).toBe(201);
    const served = await online.json();
    const { sale, receipt } = localCheckout(copy(), body, -1);
    const figures = (s: typeof sale) => ({
      total_amount: close(s.total_amount),
      profit: s.profit,
      discount: s.discount,
      lines: s.items!.map((line) => [line.product_id, line.product_variation_id, line.quantity, close(line.price)]),
    });
    expect(figures(sale)).toEqual(figures(served));
    expect(receipt.total_amount).toBe(sale.total_amount);
  });
});
