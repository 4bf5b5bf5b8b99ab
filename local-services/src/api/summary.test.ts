import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startTestServices, type TestServices } from '../test-support/services.js';
import { ADMIN } from '../test-support/shop.js';

// Figures worked out by hand:
//   1  03-01 09:00  A×2                 20,000  profit  8,000
//   2  03-01 15:00  B×1 + A×1, 10% off  27,000  profit  6,000 (lines keep 20,000 and 10,000)
//   3  03-02        B×3, voided         left out
//   4  03-03 23:59  A×1                 10,000  profit  4,000
//   5  04-01        B×1                 20,000  profit  5,000 (outside March)
let s: TestServices;
let token: string;
let products: number[];

beforeAll(async () => {
  s = await startTestServices();
  const shop = await s.reset({
    users: [ADMIN],
    stores: [
      {
        name: 'Toko Ringkasan',
        members: [{ email: ADMIN.email, role: 'admin' }],
        products: [
          { name: 'A', price: 10_000, cogs: 6_000, stock: 100 },
          { name: 'B', price: 20_000, cogs: 15_000, stock: 100 },
          { name: 'C', price: 5_000, cogs: 1_000, stock: 100 },
        ],
        expenses: [
          { amount: 50_000, date: '2026-03-01T00:00:00.000Z' },
          { amount: 25_000, date: '2026-03-05T00:00:00.000Z' },
          { amount: 99_000, date: '2026-04-02T00:00:00.000Z' },
        ],
        sales: [
          { items: [{ product: 0, quantity: 2 }], created_at: '2026-03-01T09:00:00.000Z' },
          {
            items: [
              { product: 1, quantity: 1 },
              { product: 0, quantity: 1 },
            ],
            discount_percent: 10,
            created_at: '2026-03-01T15:00:00.000Z',
          },
          { items: [{ product: 1, quantity: 3 }], created_at: '2026-03-02T10:00:00.000Z', void_reason: 'Salah kasir' },
          { items: [{ product: 0, quantity: 1 }], created_at: '2026-03-03T23:59:59.000Z' },
          { items: [{ product: 1, quantity: 1 }], created_at: '2026-04-01T00:00:00.000Z' },
        ],
      },
    ],
  });
  token = shop.users[0].token;
  products = shop.stores[0].products;
});
afterAll(async () => {
  await s.close();
});

describe('summary report', () => {
  it('sums March without the voided sale', async () => {
    const answer = await s.api('GET', '/summary?start_date=2026-03-01&end_date=2026-03-31', token);
    expect(answer.status).toBe(200);
    const [a, b] = products;
    expect(answer.json).toEqual({
      total_revenue: 57_000,
      total_profit: 18_000,
      average_transaction: 19_000,
      total_expenses: 75_000,
      chart_data: [
        { date: '2026-03-01', revenue: 47_000, profit: 14_000, expenses: 50_000 },
        { date: '2026-03-03', revenue: 10_000, profit: 4_000, expenses: 0 },
        { date: '2026-03-05', revenue: 0, profit: 0, expenses: 25_000 },
      ],
      top_5_products: [
        { product_id: a, product_name: 'A', total_revenue: 40_000, quantity_sold: 4 },
        { product_id: b, product_name: 'B', total_revenue: 20_000, quantity_sold: 1 },
      ],
      underperforming_products: [
        { product_id: b, product_name: 'B', total_revenue: 20_000, quantity_sold: 1 },
        { product_id: a, product_name: 'A', total_revenue: 40_000, quantity_sold: 4 },
      ],
    });
  });

  it('covers everything without bounds, and nothing in an empty period', async () => {
    const all = (await s.api('GET', '/summary', token)).json;
    expect([all.total_revenue, all.total_profit, all.average_transaction, all.total_expenses]).toEqual([77_000, 23_000, 19_250, 174_000]);
    const none = (await s.api('GET', '/summary?start_date=2025-01-01&end_date=2025-01-31', token)).json;
    expect(none).toEqual({
      total_revenue: 0,
      total_profit: 0,
      average_transaction: 0,
      total_expenses: 0,
      chart_data: [],
      top_5_products: [],
      underperforming_products: [],
    });
  });

  // Bounds are UTC calendar days: the sale at 23:59:59 UTC on 3 March, early on 4 March in Jakarta, counts on the 3rd.
  it.each([
    ['2026-03-03', 10_000, [{ date: '2026-03-03', revenue: 10_000, profit: 4_000, expenses: 0 }]],
    ['2026-03-04', 0, []],
    ['2026-03-02', 0, []],
  ])('counts every sale of the UTC day %s and none of its neighbours', async (day, revenue, chart) => {
    const answer = (await s.api('GET', `/summary?start_date=${day}&end_date=${day}`, token)).json;
    expect(answer.total_revenue).toBe(revenue);
    expect(answer.chart_data).toEqual(chart);
  });

  it('sends the average unrounded', async () => {
    const seeded = await s.control('POST', '/seed', {
      fixture: {
        users: [ADMIN],
        stores: [
          {
            name: 'Toko Rata-rata',
            members: [{ email: ADMIN.email, role: 'admin' }],
            products: [{ name: 'D', price: 5_000, cogs: 1_000, stock: 10 }],
            sales: [1, 2, 2].map((quantity) => ({ items: [{ product: 0, quantity }], created_at: '2026-05-01T03:00:00.000Z' })),
          },
        ],
      },
    });
    const answer = (await s.api('GET', '/summary', seeded.json.users[0].token, { store: seeded.json.stores[0].id })).json;
    expect(answer.total_revenue).toBe(25_000);
    expect(answer.average_transaction).toBeCloseTo(25_000 / 3, 10);
  });

  // The period's ranking is not the ranking of the totals to date: the best sellers of February sell least in
  // March, a sale in April follows the period, and a free product counts among the best but not the worst.
  //   02-10  P0×50  P1×40  P2×30  P7×10     03-10  P0×1  P1×2  P2×2     04-05  P0×100
  //   03-20  P2×2  P3×4  P4×5  P5×6  P6×1 (P6 is free; every other product costs 1,000)
  describe('ranks the products of the period only', () => {
    let ranking: { token: string; store: string; ids: number[] };
    beforeAll(async () => {
      const quantities = (at: string, lines: [number, number][]) => ({
        items: lines.map(([product, quantity]) => ({ product, quantity })),
        created_at: at,
      });
      const seeded = await s.control('POST', '/seed', {
        fixture: {
          users: [ADMIN],
          stores: [
            {
              name: 'Toko Peringkat',
              members: [{ email: ADMIN.email, role: 'admin' }],
              products: Array.from({ length: 8 }, (_, i) => ({
                name: `P${i}`,
                price: i === 6 ? 0 : 1_000,
                cogs: 0,
                stock: 1_000,
              })),
              sales: [
                quantities('2026-02-10T08:00:00.000Z', [
                  [0, 50],
                  [1, 40],
                  [2, 30],
                  [7, 10],
                ]),
                quantities('2026-03-10T08:00:00.000Z', [
                  [0, 1],
                  [1, 2],
                  [2, 2],
                ]),
                quantities('2026-03-20T08:00:00.000Z', [
                  [2, 2],
                  [3, 4],
                  [4, 5],
                  [5, 6],
                  [6, 1],
                ]),
                quantities('2026-04-05T08:00:00.000Z', [[0, 100]]),
              ],
            },
          ],
        },
      });
      ranking = { token: seeded.json.users[0].token, store: seeded.json.stores[0].id, ids: seeded.json.stores[0].products };
    });

    // Each list as [product, revenue, units]; ties keep the lower id first among the best, last among the worst.
    it.each([
      [
        '2026-03-01',
        '2026-03-31',
        [
          [5, 6_000, 6],
          [4, 5_000, 5],
          [2, 4_000, 4],
          [3, 4_000, 4],
          [1, 2_000, 2],
        ],
        [
          [0, 1_000, 1],
          [1, 2_000, 2],
          [3, 4_000, 4],
          [2, 4_000, 4],
          [4, 5_000, 5],
        ],
      ],
      [
        '2026-03-15',
        '2026-03-31',
        [
          [5, 6_000, 6],
          [4, 5_000, 5],
          [3, 4_000, 4],
          [2, 2_000, 2],
          [6, 0, 1],
        ],
        [
          [2, 2_000, 2],
          [3, 4_000, 4],
          [4, 5_000, 5],
          [5, 6_000, 6],
        ],
      ],
    ])('from %s to %s', async (start, end, best, worst) => {
      const answer = (await s.api('GET', `/summary?start_date=${start}&end_date=${end}`, ranking.token, { store: ranking.store })).json;
      const rows = (list: number[][]) =>
        list.map(([product, revenue, units]) => ({
          product_id: ranking.ids[product],
          product_name: `P${product}`,
          total_revenue: revenue,
          quantity_sold: units,
        }));
      expect(answer.top_5_products).toEqual(rows(best));
      expect(answer.underperforming_products).toEqual(rows(worst));
    });
  });

  it('refuses a bound that is not a calendar date', async () => {
    expect((await s.api('GET', '/summary?start_date=2026-03-01T00:00:00Z', token)).status).toBe(400);
  });

  it('agrees with the sales page summary of the same period', async () => {
    const answer = (await s.api('GET', '/transactions/page?start_date=2026-03-01&end_date=2026-03-31', token)).json;
    expect(answer.total).toBe(4);
    expect(answer.summary).toEqual({ total: 3, totalAmount: 57_000, totalProfit: 18_000, average: 19_000 });
    expect(answer.data.map((r: any) => r.item_count)).toEqual([1, 3, 2, 2]);
  });
});
