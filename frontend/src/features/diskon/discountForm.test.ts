import { describe, expect, it } from 'vitest';
import type { Discount } from '@/lib/api/records';
import { EMPTY_DISCOUNT_FORM, formFromDiscount, planDiscountSave, PRODUCT_REQUIRED_TEXT, REQUIRED_FIELDS_TEXT, type DiscountFormValues } from './discountForm';

const PER_ITEM: Discount = { id: 3, name: 'Kopi Hemat', code: 'KOPI20', type: 'individual_item', percentage: 20, product_id: 7 };
const ALL_ITEMS: Discount = { id: 4, name: 'Hemat 10', code: 'HEMAT10', type: 'for_all_item', percentage: 10, product_id: null };

const typed = (values: Partial<DiscountFormValues>): DiscountFormValues => ({ ...EMPTY_DISCOUNT_FORM, ...values });

describe('what a discount save refuses', () => {
  it.each([
    ['an empty name', { name: '', code: 'A', productId: 1 }, REQUIRED_FIELDS_TEXT],
    ['a name of blanks', { name: '   ', code: 'A', productId: 1 }, REQUIRED_FIELDS_TEXT],
    ['a code of blanks', { name: 'Promo', code: ' \t ', productId: 1 }, REQUIRED_FIELDS_TEXT],
    ['an empty percentage', { name: 'Promo', code: 'A', percentage: null, productId: 1 }, REQUIRED_FIELDS_TEXT],
    ['a per-item discount without product', { name: 'Promo', code: 'A' }, PRODUCT_REQUIRED_TEXT],
  ])('refuses %s', (_name, values, text) => {
    expect(planDiscountSave(null, typed(values))).toEqual({ kind: 'refuse', text });
  });
});

describe('what a new discount sends', () => {
  it.each([
    [
      'a per-item discount with its product and the code trimmed',
      { name: 'Kopi Hemat', code: ' KOPI20 ', percentage: 100, productId: 7 },
      { name: 'Kopi Hemat', code: 'KOPI20', type: 'individual_item', percentage: 100, product_id: 7 },
    ],
    [
      'a discount for all items without any product',
      { name: 'Hemat 0', code: 'NOL', type: 'for_all_item' as const, percentage: 0, productId: 7 },
      { name: 'Hemat 0', code: 'NOL', type: 'for_all_item', percentage: 0 },
    ],
  ])('%s', (_name, values, body) => {
    expect(planDiscountSave(null, typed(values))).toEqual({ kind: 'create', body });
  });
});

describe('what an edit sends', () => {
  it.each([
    ['nothing when nothing changed', PER_ITEM, {}, {}],
    ['nothing when only blanks were added around the code', PER_ITEM, { code: 'KOPI20  ' }, {}],
    ['the trimmed code when it changed', PER_ITEM, { code: ' KOPI25 ' }, { code: 'KOPI25' }],
    ['only the type when it becomes for all items (the product stays)', PER_ITEM, { type: 'for_all_item' as const }, { type: 'for_all_item' }],
    ['the product and the type when it becomes per item', ALL_ITEMS, { type: 'individual_item' as const, productId: 9 }, { type: 'individual_item', product_id: 9 }],
    ['the name and the percentage', ALL_ITEMS, { name: 'Hemat 15', percentage: 15 }, { name: 'Hemat 15', percentage: 15 }],
  ])('%s', (_name, discount, edits, changes) => {
    const values = { ...formFromDiscount(discount), ...edits };
    expect(planDiscountSave(discount, values)).toEqual({ kind: 'update', id: discount.id, changes });
  });

  it('fills the fields from a record with missing texts', () => {
    const partial = { ...ALL_ITEMS, name: null, code: null } as unknown as Discount;
    expect(formFromDiscount(partial)).toEqual({ name: '', code: '', type: 'for_all_item', percentage: 10, productId: null });
    expect(formFromDiscount(null)).toEqual({ name: '', code: '', type: 'individual_item', percentage: 0, productId: null });
  });
});
