// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { apiFetch } from '@/lib/api/api';
import { api, discount, goOffline, product, sale, startOfflineWorld, stopOfflineWorld } from '../testSupport/offlineWorld';
import { DATE_RANGE_TEXT } from './dateRange';
import { NOT_ON_DEVICE_TEXT } from './localRead';

afterEach(stopOfflineWorld);

async function offlineWith(rows: Parameters<typeof startOfflineWorld>[0]) {
  await startOfflineWorld(rows);
  goOffline();
}

const read = async (path: string) => {
  const response = await apiFetch(api(path));
  return { status: response.status, body: await response.json() };
};

describe('device rows and codes', () => {
  it.each([
    ['/discounts/code/HEMAT%2010', 200, 'HEMAT 10'],
    ['/discounts/code/hemat%2010', 404, null],
    ['/discounts/code/%E0%A4%A', 404, null],
    ['/products/-1', 200, 'Lokal'],
    ['/products/99', 404, null],
    ['/products/abc', 404, null],
  ])('%s answers %i', async (path, status, found) => {
    await offlineWith({ rows: { products: [product(-1, { name: 'Lokal' })], discounts: [discount(1, 'HEMAT 10')] } });
    const answer = await read(path);
    expect(answer.status).toBe(status);
    if (found === null) expect(answer.body).toEqual({ error: NOT_ON_DEVICE_TEXT });
    else expect(answer.body.code ?? answer.body.name).toBe(found);
  });
});

describe('device plain lists', () => {
  const sales = [
    sale(1, '2025-03-01T10:00:00.000Z', [{ product_id: 5, quantity: 1, price: 1_000 }]),
    sale(2, 'tanpa tanggal', [{ product_id: 5, quantity: 1, price: 1_000 }]),
    sale(3, '2025-03-02T10:00:00.000Z', [{ product_id: 5, quantity: 1, price: 1_000 }]),
  ];

  it('falls back to the defaults for slices that are no numbers and keeps undated rows without a period', async () => {
    await offlineWith({ rows: { transactions: sales } });
    expect((await read('/transactions?offset=abc&limit=')).body.map((row: { id: number }) => row.id)).toEqual([3, 1, 2]);
    expect((await read('/transactions?offset=1&limit=1')).body.map((row: { id: number }) => row.id)).toEqual([1]);
    expect((await read('/transactions?start_date=2025-03-01')).body.map((row: { id: number }) => row.id)).toEqual([3, 1]);
  });

  it('refuses a period it cannot read', async () => {
    await offlineWith({ rows: { transactions: sales } });
    await expect(apiFetch(api('/transactions?start_date=2025-02-30'))).rejects.toThrow(DATE_RANGE_TEXT);
    await expect(apiFetch(api('/summary?start_date=2025-03-02&end_date=2025-03-01'))).rejects.toThrow(DATE_RANGE_TEXT);
  });
});

describe('the device summary', () => {
  it('adds price times quantity per product and keeps products of equal revenue in order of first appearance', async () => {
    await offlineWith({
      rows: {
        products: [product(5, { name: 'Kopi' }), product(6, { name: 'Teh' }), product(7, { name: 'Roti' })],
        transactions: [
          sale(2, '2025-03-02T10:00:00.000Z', [
            { product_id: 6, quantity: 2, price: 3_000 },
            { product_id: 7, quantity: 1, price: 1_000 },
          ]),
          sale(1, '2025-03-01T10:00:00.000Z', [{ product_id: 5, quantity: 3, price: 2_000 }]),
          sale(0, '2025-03-01T09:00:00.000Z', [{ product_id: 9, quantity: 1, price: 0 }], { voided_at: null }),
        ],
      },
    });
    const { body } = await read('/summary');
    expect(body.top_5_products).toEqual([
      { product_id: 6, product_name: 'Teh', total_revenue: 6_000, quantity_sold: 2 },
      { product_id: 5, product_name: 'Kopi', total_revenue: 6_000, quantity_sold: 3 },
      { product_id: 7, product_name: 'Roti', total_revenue: 1_000, quantity_sold: 1 },
      { product_id: 9, product_name: 'Produk 9', total_revenue: 0, quantity_sold: 1 },
    ]);
    expect(body.underperforming_products.map((entry: { product_id: number }) => entry.product_id)).toEqual([7, 5, 6]);
    expect(body.chart_data.map((point: { date: string }) => point.date)).toEqual(['2025-03-01', '2025-03-02']);
  });
});
