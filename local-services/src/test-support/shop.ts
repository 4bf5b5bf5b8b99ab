import type { Fixture } from '../seed/fixture.js';

export const ADMIN = { email: 'admin@test.lumaro', password: 'rahasia-admin-1', name: 'Admin' };
export const CASHIER = { email: 'kasir@test.lumaro', password: 'rahasia-kasir-1', name: 'Kasir' };
export const OUTSIDER = { email: 'lain@test.lumaro', password: 'rahasia-lain-1', name: 'Lain' };

// A small shop: a bundled product, a product with two variations, a plain product with a per-item code.
export function smallShop(extra: Partial<Fixture['stores'] extends (infer S)[] | undefined ? S : never> = {}): Fixture {
  return {
    users: [ADMIN, CASHIER, OUTSIDER],
    stores: [
      {
        name: 'Toko Uji',
        members: [
          { email: ADMIN.email, role: 'admin' },
          { email: CASHIER.email, role: 'user' },
        ],
        products: [
          { name: 'Teh', price: 5_000, cogs: 3_000, stock: 10, bundle_quantity: 3, bundle_price: 4_000 },
          {
            name: 'Kaos',
            price: 0,
            cogs: 0,
            stock: 0,
            variations: [
              { name: 'S', description: 'Kecil', price: 40_000, cogs: 25_000, stock: 2 },
              { name: 'M', description: null, price: 45_000, cogs: 27_000, stock: 5 },
            ],
          },
          { name: 'Kopi', price: 10_000, cogs: 6_000, stock: 4 },
        ],
        discounts: [{ name: 'Kopi separuh', code: 'HALF', type: 'individual_item', percentage: 50, product_index: 2 }],
        ...extra,
      },
      { name: 'Toko Lain', members: [{ email: OUTSIDER.email, role: 'admin' }] },
    ],
  };
}
