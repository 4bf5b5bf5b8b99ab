import { describe, expect, it } from 'vitest';
import { lineTotal, priceCart, type CartDiscount, type PricedLine } from './pricing.js';

describe('lineTotal', () => {
  it.each([
    // [quantity, price, bundle size, bundle price, expected]
    [7, 5_000, 3, 4_000, 29_000], // 2 bundles of 3 at 4,000 each unit + 1 at 5,000
    [2, 5_000, 3, 4_000, 10_000], // below one bundle
    [3, 5_000, 3, 4_000, 12_000], // exactly one bundle
    [5, 5_000, 1, 0, 25_000], // bundle price 0 never makes goods free
    [5, 5_000, 0, 4_000, 25_000], // bundle size 0 is no bundle
    [5, 5_000, null, null, 25_000],
  ])('%i units at %i with bundle %s @ %s cost %i', (q, price, size, bundlePrice, expected) => {
    expect(lineTotal({ price, bundle_quantity: size, bundle_price: bundlePrice }, q)).toBe(expected);
  });
});

describe('priceCart', () => {
  const lines: PricedLine[] = [
    { productId: 1, quantity: 2, unitCogs: 3_000, total: 10_000 },
    { productId: 2, quantity: 1, unitCogs: 15_000, total: 20_000 },
  ];
  it.each<[string, CartDiscount, number, number, string | null]>([
    ['no discount', { kind: 'none' }, 30_000, 9_000, null],
    ['direct percent', { kind: 'percent', percent: 12.5 }, 26_250, 5_250, 'direct:12.5%'],
    ['direct amount above the subtotal', { kind: 'amount', amount: 50_000 }, 0, -21_000, 'direct:Rp30000'],
    ['direct amount with a fraction', { kind: 'amount', amount: 1_000.6 }, 28_999.4, 7_999, 'direct:Rp1001'],
    ['code for all items', { kind: 'code', code: 'ALL10', type: 'for_all_item', percentage: 10, productId: null }, 27_000, 6_000, 'ALL10'],
    ['code for one product', { kind: 'code', code: 'P1', type: 'individual_item', percentage: 50, productId: 1 }, 25_000, 4_000, 'P1'],
    [
      'code for a product not in the cart',
      { kind: 'code', code: 'P9', type: 'individual_item', percentage: 50, productId: 9 },
      30_000,
      9_000,
      'P9',
    ],
  ])('%s', (_name, discount, total, profit, text) => {
    const result = priceCart(lines, discount);
    expect(result.subtotal).toBe(30_000);
    expect(result.totalAmount).toBeCloseTo(total, 6);
    expect(result.profit).toBe(profit);
    expect(result.discountText).toBe(text);
  });

  it("lowers only the named product's lines for a per-item code", () => {
    const result = priceCart(lines, { kind: 'code', code: 'P1', type: 'individual_item', percentage: 50, productId: 1 });
    expect(result.lineTotals).toEqual([5_000, 20_000]);
  });
});
