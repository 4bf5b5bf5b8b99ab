import { describe, expect, it } from 'vitest';
import type { Discount } from '@/lib/api/records';
import { discountAmount } from './discountAmount';

const code = (type: string, percentage: number, product_id: number | null = null) =>
  ({ id: 1, name: 'Kode', code: 'HEMAT', type, percentage, product_id }) as Discount;

// Two lines of product 7 sold at 20 % off (10,000 → 8,000; 2,500 → 2,000) and one of product 9.
const items = [
  { product_id: 7, quantity: 2, price: 8_000 },
  { product_id: 9, quantity: 1, price: 5_000 },
  { product_id: 7, quantity: 3, price: 2_000 },
];

describe('discountAmount shown in the sale detail', () => {
  it.each([
    ['a code for the whole cart takes its share of the subtotal', 'HEMAT', code('for_all_item', 10), 2_700],
    ['a per-item code gives back what it took from its product lines', 'HEMAT', code('individual_item', 20, 7), 5_500],
    ['a per-item code for a product not in the sale', 'HEMAT', code('individual_item', 20, 3), 0],
    ['a per-item code of 100 % cannot be recovered', 'HEMAT', code('individual_item', 100, 7), null],
    ['a code of another kind', 'HEMAT', code('bundle', 10), null],
    ['a code whose lookup failed or is running', 'HEMAT', null, null],
    ['a direct percentage', 'direct:10%', code('for_all_item', 10), null],
    ['a direct amount', 'direct:Rp5000', code('for_all_item', 10), null],
    ['no discount', null, code('for_all_item', 10), null],
  ])('%s', (_name, text, discount, expected) => {
    expect(discountAmount(text, items, discount)).toBe(expected);
  });

  it('rounds the recovered reduction to whole rupiah', () => {
    // 3 × 6,667 at 33 %: 3 × 6,667 × 33 / 67 = 9,851.3…
    expect(discountAmount('X', [{ product_id: 1, quantity: 3, price: 6_667 }], code('individual_item', 33, 1))).toBe(9_851);
  });
});
