import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startTestServices, type TestServices } from '../test-support/services.js';
import { ADMIN } from '../test-support/shop.js';

let s: TestServices;
let token: string;
let sales: number[];
let bulkStore: string;

// Five sales of 10,000 (profit 4,000) a unit; the third is voided. Two share one instant.
const TIMES = [
  '2026-03-08T16:59:59.999Z',
  '2026-03-08T17:00:00.000Z',
  '2026-03-09T05:00:00.000Z',
  '2026-03-09T16:59:59.999Z',
  '2026-03-09T16:59:59.999Z',
];

beforeAll(async () => {
  s = await startTestServices();
  const shop = await s.reset({
    users: [ADMIN],
    stores: [
      {
        name: 'Toko Riwayat',
        members: [{ email: ADMIN.email, role: 'admin' }],
        products: [{ name: 'Kopi', price: 10_000, cogs: 6_000, stock: 100 }],
        sales: TIMES.map((created_at, i) => ({
          items: [{ product: 0, quantity: i + 1 }],
          created_at,
          ...(i === 2 ? { void_reason: 'Salah input' } : {}),
        })),
      },
      {
        name: 'Toko Besar',
        members: [{ email: ADMIN.email, role: 'admin' }],
        products: [{ name: 'Teh', price: 5_000, cogs: 3_000, stock: 10 }],
      },
    ],
  });
  token = shop.users[0].token;
  sales = shop.stores[0].sales;
  bulkStore = shop.stores[1].id;
});
afterAll(async () => {
  await s.close();
});

const page = async (query: string) => (await s.api('GET', `/transactions/page?${query}`, token)).json;

describe('sales pages', () => {
  it('holds both bounds of a local day (UTC+7) given as instants, newest first, then by higher id', async () => {
    const answer = await page('start_date=2026-03-08T17:00:00.000Z&end_date=2026-03-09T16:59:59.999Z');
    expect(answer.data.map((row: any) => row.id)).toEqual([sales[4], sales[3], sales[2], sales[1]]);
    expect(Object.keys(answer.data[0]).sort()).toEqual([
      'created_at',
      'discount',
      'id',
      'item_count',
      'payment_method',
      'profit',
      'total_amount',
      'voided_at',
    ]);
    // The voided sale is listed but left out of the figures.
    expect(answer.total).toBe(4);
    expect(answer.summary).toEqual({ total: 3, totalAmount: 110_000, totalProfit: 44_000, average: 36_667 });
  });

  it('finds a sale by its id as text and pages the rest', async () => {
    const id = String(sales[0]);
    expect((await page(`search=${id}`)).data.map((row: any) => row.id)).toContain(sales[0]);
    const second = await page('offset=2&limit=2');
    expect(second.data.map((row: any) => row.id)).toEqual([sales[2], sales[1]]);
    expect(second.data[0].voided_at).not.toBeNull();
  });
});

describe('bulk sales for benchmarks', () => {
  it('writes the asked number of sales, newest last in id and first on the page, and refuses other requests', async () => {
    const written = await s.control('POST', '/bulk-sales', { store_id: bulkStore, count: 1_000, days: 10 });
    expect(written.status).toBe(200);
    expect(written.json.last - written.json.first).toBe(999);
    const answer = (await s.api('GET', '/transactions/page?limit=2', token, { store: bulkStore })).json;
    expect(answer.total).toBe(1_000);
    expect(answer.data.map((row: any) => row.id)).toEqual([written.json.last, written.json.last - 1]);
    expect(answer.summary.total).toBe(1_000);
    for (const body of [{ store_id: bulkStore, count: 0 }, { store_id: 'nope', count: 1 }, { count: 5 }]) {
      expect((await s.control('POST', '/bulk-sales', body)).status).toBe(400);
    }
  });
});
