import { describe, expect, it } from 'vitest';
import type { ProductSales } from '@/lib/api/records';
import { changeLine, contributionLine, forecastMethodText, growthAdvice } from './insightTexts';
import { productContribution } from './productContribution';
import { summaryFigures, marginFill } from './summaryFigures';

const product = (product_id: number, total_revenue: number, quantity_sold = 1): ProductSales => ({
  product_id,
  product_name: `Produk ${product_id}`,
  total_revenue,
  quantity_sold,
});

describe('productContribution', () => {
  it('is empty without a report or products', () => {
    expect(productContribution(null)).toEqual({ products: [], total: 0, leader: null, share: 0 });
    expect(productContribution({ top_5_products: [], underperforming_products: [] }).leader).toBeNull();
  });

  it('lists a product of both lists once, with the later figures, highest revenue first', () => {
    const result = productContribution({
      top_5_products: [product(1, 500), product(2, 300)],
      underperforming_products: [product(3, 100), product(2, 310, 4)],
    });
    expect(result.products.map((p) => [p.product_id, p.total_revenue])).toEqual([
      [1, 500],
      [2, 310],
      [3, 100],
    ]);
    expect(result.total).toBe(910);
    expect(result.leader).toEqual(product(1, 500));
    expect(result.share).toBeCloseTo((500 / 910) * 100, 10);
  });

  it('keeps the merged order of equal revenues', () => {
    const result = productContribution({ top_5_products: [product(7, 100), product(3, 100)], underperforming_products: [product(5, 100)] });
    expect(result.products.map((p) => p.product_id)).toEqual([7, 3, 5]);
  });

  it('has a zero share when the products earned nothing', () => {
    expect(productContribution({ top_5_products: [product(1, 0)], underperforming_products: [] })).toMatchObject({ total: 0, share: 0 });
  });
});

describe('growth advice', () => {
  it.each([
    [[product(1, 50), product(2, 50)], '50.0', 'Sebarkan sumber omzet'],
    [[product(1, 499), product(2, 501)], '50.1', 'Sebarkan sumber omzet'],
    [[product(1, 49), product(2, 51)], '51.0', 'Sebarkan sumber omzet'],
    [[product(1, 40), product(2, 35), product(3, 25)], '40.0', 'Uji penjualan tambahan'],
  ])('with %j the leader holds %s%% and the next tag is "%s"', (products, share, tag) => {
    const [keep, next] = growthAdvice(productContribution({ top_5_products: products, underperforming_products: [] }));
    expect(keep.tag).toBe('Jaga ketersediaan');
    expect(keep.text).toBe(`Menyumbang ${share}% omzet produk di laporan. Periksa stok sebelum melakukan pemesanan ulang.`);
    expect(next.tag).toBe(tag);
  });

  it('gives none without a leader', () => {
    expect(growthAdvice(productContribution(null))).toEqual([]);
  });
});

describe('insight lines', () => {
  it.each([
    [1_250, 400, 1_000, '1.250 unit terjual · 40.0% kontribusi'],
    [3, 1, 3, '3 unit terjual · 33.3% kontribusi'],
    [0, 0, 0, '0 unit terjual · 0.0% kontribusi'],
  ])('%d units, revenue %d of %d: "%s"', (quantity, revenue, total, text) => {
    expect(contributionLine(quantity, revenue, total)).toBe(text);
  });

  it.each([
    [0, '+0.0% dibanding 7 hari sebelumnya'],
    [12.345, '+12.3% dibanding 7 hari sebelumnya'],
    [-40, '-40.0% dibanding 7 hari sebelumnya'],
  ])('a change of %d reads "%s"', (change, text) => {
    expect(changeLine(change)).toBe(text);
  });

  it('explains the projection window with an en dash', () => {
    expect(
      forecastMethodText({ days: 28, daily: 1, nextWeek: 7, recent: 7, change: null, start: '2026-02-18', end: '2026-03-17' }),
    ).toMatch(/^Rata-rata 28 hari penuh \(2026-02-18–2026-03-17\) × 7\. Hari tanpa transaksi dihitung nol; hari ini dikecualikan\./);
  });
});

describe('summary figures', () => {
  const report = (total_revenue: number, total_profit: number, average_transaction: number) => ({
    total_revenue,
    total_profit,
    average_transaction,
    total_expenses: 7,
    chart_data: [],
    top_5_products: [],
    underperforming_products: [],
  });

  it.each([
    ['no report', null, 0, 0],
    ['an unrounded average', report(77_000, 23_000, 19_250), 4, (23_000 / 77_000) * 100],
    ['a half sale rounded up', report(25, 5, 10), 3, 20],
    ['an average of 0', report(0, 0, 0), 0, 0],
    ['a loss', report(10_000, -2_500, 5_000), 2, -25],
  ])('%s', (_case, summary, count, margin) => {
    const figures = summaryFigures(summary);
    expect(figures.transactionCount).toBe(count);
    expect(figures.profitMargin).toBeCloseTo(margin, 10);
  });

  it.each([
    [-25, 0],
    [42.5, 42.5],
    [130, 100],
  ])('a margin of %d fills %d%% of the bar', (margin, fill) => {
    expect(marginFill(margin)).toBe(fill);
  });
});
