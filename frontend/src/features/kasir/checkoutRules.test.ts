import { describe, expect, it } from 'vitest';
import type { Discount, SalesPaymentMethod } from '@/lib/api/records';
import type { CartLine } from './cartLines';
import { checkoutBody, nextAttempt } from './checkoutRequest';
import { appliedCodeText, codeNeedsChecking, discountAmount, discountLabel, INITIAL_DISCOUNT, type DiscountState } from './discountRules';

function line(id: number, price: number, quantity: number, bundle: [number, number] | null = null): CartLine {
  return {
    product_id: id,
    quantity,
    product: {
      id,
      name: `P${id}`,
      price,
      stock: 100,
      photo_url: null,
      description: null,
      bundle_quantity: bundle?.[0] ?? null,
      bundle_price: bundle?.[1] ?? null,
    },
  };
}

function code(text: string, discount: Partial<Discount> & Pick<Discount, 'type' | 'percentage'>, foundFor = text.trim()): DiscountState {
  return {
    ...INITIAL_DISCOUNT,
    code: text,
    found: { code: foundFor, discount: { id: 1, name: 'Promo', code: foundFor, product_id: null, ...discount } },
  };
}

const direct = (kind: 'percent' | 'amount', value: number | null): DiscountState => ({ ...INITIAL_DISCOUNT, mode: 'direct', kind, value });

const cart30k = [line(1, 10_000, 2), line(2, 5_000, 2)];
const bundleCart = [line(1, 5_000, 7, [3, 4_000]), line(2, 1_000, 1)];

describe('discount of a cart', () => {
  it.each([
    { name: 'none', cart: cart30k, state: INITIAL_DISCOUNT, amount: 0, label: 'Diskon (0%):', body: {} },
    {
      name: 'direct percent',
      cart: cart30k,
      state: direct('percent', 10),
      amount: 3_000,
      label: 'Diskon (10%):',
      body: { discount_percent: 10 },
    },
    {
      name: 'direct percent above 100 is sent as 100',
      cart: cart30k,
      state: direct('percent', 150),
      amount: 30_000,
      label: 'Diskon (100%):',
      body: { discount_percent: 100 },
    },
    {
      name: 'direct fractional percent',
      cart: [line(1, 33_333, 1)],
      state: direct('percent', 12.5),
      amount: 4_166.625,
      label: 'Diskon (12.5%):',
      body: { discount_percent: 12.5 },
    },
    {
      name: 'direct amount capped at the subtotal',
      cart: cart30k,
      state: direct('amount', 50_000),
      amount: 30_000,
      label: 'Diskon:',
      body: { discount_amount: 30_000 },
    },
    {
      name: 'direct amount',
      cart: cart30k,
      state: direct('amount', 2_500),
      amount: 2_500,
      label: 'Diskon:',
      body: { discount_amount: 2_500 },
    },
    { name: 'direct zero', cart: cart30k, state: direct('amount', 0), amount: 0, label: 'Diskon:', body: {} },
    { name: 'direct negative', cart: cart30k, state: direct('percent', -5), amount: 0, label: 'Diskon (0%):', body: {} },
    { name: 'direct cleared field', cart: cart30k, state: direct('percent', null), amount: 0, label: 'Diskon (0%):', body: {} },
    { name: 'direct on an empty cart', cart: [], state: direct('amount', 1_000), amount: 0, label: 'Diskon:', body: {} },
    {
      name: 'code for all items on bundle prices',
      cart: bundleCart,
      state: code('HEMAT10', { type: 'for_all_item', percentage: 10 }),
      amount: 3_000,
      label: 'Diskon (10%):',
      body: { discount_code: 'HEMAT10' },
    },
    {
      name: 'code for one item takes that line total only',
      cart: bundleCart,
      state: code('SATU', { type: 'individual_item', percentage: 50, product_id: 1 }),
      amount: 14_500,
      label: 'Diskon (50%):',
      body: { discount_code: 'SATU' },
    },
    {
      name: 'code for an item not in the cart is still sent',
      cart: bundleCart,
      state: code('LAIN', { type: 'individual_item', percentage: 50, product_id: 9 }),
      amount: 0,
      label: 'Diskon (50%):',
      body: { discount_code: 'LAIN' },
    },
    {
      name: 'code of an unknown type',
      cart: cart30k,
      state: code('ANEH', { type: 'other' as Discount['type'], percentage: 50 }),
      amount: 0,
      label: 'Diskon (50%):',
      body: { discount_code: 'ANEH' },
    },
    {
      name: 'code is sent trimmed',
      cart: cart30k,
      state: code('  HEMAT10 ', { type: 'for_all_item', percentage: 10 }),
      amount: 3_000,
      label: 'Diskon (10%):',
      body: { discount_code: 'HEMAT10' },
    },
    {
      name: 'a discount found for another code counts for nothing',
      cart: cart30k,
      state: code('HEMAT50', { type: 'for_all_item', percentage: 10 }, 'HEMAT10'),
      amount: 0,
      label: 'Diskon (0%):',
      body: { discount_code: 'HEMAT50' },
    },
  ])('$name', ({ cart, state, amount, label, body }) => {
    expect(discountAmount(cart, state)).toBeCloseTo(amount, 9);
    expect(discountLabel(state)).toBe(label);
    const { items: _items, payment_method: _method, ...discountFields } = checkoutBody(cart, state, 'cash', null);
    expect(discountFields).toEqual(body);
  });
});

describe('code check before checkout', () => {
  const found = code('HEMAT10', { type: 'for_all_item', percentage: 10 });
  it.each([
    { name: 'no code typed', state: INITIAL_DISCOUNT, stop: false, applied: null },
    { name: 'blank code typed', state: { ...INITIAL_DISCOUNT, code: '   ' }, stop: false, applied: null },
    { name: 'code found for the typed code', state: found, stop: false, applied: 'Diskon 10% diterapkan' },
    { name: 'lookup running', state: { ...found, lookingUp: true }, stop: true, applied: 'Diskon 10% diterapkan' },
    {
      name: 'lookup failed',
      state: { ...INITIAL_DISCOUNT, code: 'SALAH', lookupError: 'Kode diskon tidak valid' },
      stop: true,
      applied: null,
    },
    { name: 'typed code not looked up yet', state: { ...INITIAL_DISCOUNT, code: 'BARU' }, stop: true, applied: null },
    { name: 'typed code changed after a lookup', state: { ...found, code: 'HEMAT50' }, stop: true, applied: null },
    { name: 'direct mode ignores any code', state: { ...found, mode: 'direct' as const, code: 'X' }, stop: false, applied: null },
    {
      name: 'per-item code',
      state: code('SATU', { type: 'individual_item', percentage: 5, product_id: 1 }),
      stop: false,
      applied: 'Diskon 5% diterapkan untuk item tertentu',
    },
  ])('$name', ({ state, stop, applied }) => {
    expect(codeNeedsChecking(state)).toBe(stop);
    expect(appliedCodeText(state)).toBe(applied);
  });
});

describe('checkout body', () => {
  it('lists the lines in cart order with the method and the chosen time as an instant', () => {
    const body = checkoutBody([line(2, 1, 3), line(1, 1, 1)], INITIAL_DISCOUNT, 'qris', new Date(2025, 2, 4, 9, 5));
    expect(body).toEqual({
      items: [
        { product_id: 2, quantity: 3 },
        { product_id: 1, quantity: 1 },
      ],
      payment_method: 'qris',
      created_at: '2025-03-04T02:05:00.000Z',
    });
  });
});

describe('idempotency key', () => {
  const base = { cart: cart30k, discount: INITIAL_DISCOUNT, method: 'cash' as SalesPaymentMethod, time: null as Date | null };
  const keys = ['key-1', 'key-2', 'key-3'];
  const drawer = () => {
    let next = 0;
    return () => keys[next++];
  };
  const body = (change: Partial<typeof base> = {}) => {
    const sale = { ...base, ...change };
    return checkoutBody(sale.cart, sale.discount, sale.method, sale.time);
  };

  it('keeps the key while the cart is unchanged', () => {
    const draw = drawer();
    const first = nextAttempt(null, body(), draw);
    const again = nextAttempt(first, body(), draw);
    expect([first.key, again.key]).toEqual(['key-1', 'key-1']);
  });

  it.each([
    { name: 'payment method', change: { method: 'kredit' as const } },
    { name: 'quantity', change: { cart: [line(1, 10_000, 3), line(2, 5_000, 2)] } },
    { name: 'line order', change: { cart: [cart30k[1], cart30k[0]] } },
    { name: 'discount', change: { discount: direct('percent', 5) } },
    { name: 'discount code', change: { discount: code('HEMAT10', { type: 'for_all_item', percentage: 10 }) } },
    { name: 'chosen time', change: { time: new Date(2025, 0, 1, 8, 0) } },
  ])('draws a new key when the $name changes', ({ change }) => {
    const draw = drawer();
    const first = nextAttempt(null, body(), draw);
    const changed = nextAttempt(first, body(change), draw);
    expect(changed.key).toBe('key-2');
    expect(nextAttempt(changed, body(), draw).key).toBe('key-3');
  });

  it('draws a new key for an identical cart once the attempt was forgotten', () => {
    const draw = drawer();
    nextAttempt(null, body(), draw);
    expect(nextAttempt(null, body(), draw).key).toBe('key-2');
  });
});
