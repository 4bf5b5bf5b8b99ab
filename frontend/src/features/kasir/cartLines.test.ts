import { describe, expect, it } from 'vitest';
import {
  addProductLine,
  bundleLineTotal,
  bundleNote,
  cartSubtotal,
  changeLineQuantity,
  removeLine,
  setLineQuantity,
  type CartLine,
  type CartProductRow,
} from './cartLines';

function product(id: number, fields: Partial<CartProductRow> = {}): CartProductRow {
  return {
    id,
    name: `Produk ${id}`,
    price: 5000,
    stock: 3,
    bundle_quantity: null,
    bundle_price: null,
    photo_url: null,
    description: null,
    ...fields,
  };
}

const bundled = { price: 5000, bundle_quantity: 3, bundle_price: 4000 };

describe('bundle pricing', () => {
  it.each([
    { row: bundled, quantity: 7, total: 29_000, note: 'Bundle: 2x (3 pcs) + 1 pcs' },
    { row: bundled, quantity: 6, total: 24_000, note: 'Bundle: 2x (3 pcs)' },
    { row: bundled, quantity: 3, total: 12_000, note: 'Bundle: 1x (3 pcs)' },
    { row: bundled, quantity: 2, total: 10_000, note: null },
    { row: { ...bundled, bundle_price: 0 }, quantity: 7, total: 35_000, note: null },
    { row: { ...bundled, bundle_price: null }, quantity: 7, total: 35_000, note: null },
    { row: { ...bundled, bundle_quantity: 0 }, quantity: 7, total: 35_000, note: null },
    { row: { ...bundled, bundle_quantity: 1 }, quantity: 2, total: 8_000, note: 'Bundle: 2x (1 pcs)' },
    { row: { price: 1500.5, bundle_quantity: null, bundle_price: null }, quantity: 2, total: 3001, note: null },
  ])('$quantity units of $row → $total', ({ row, quantity, total, note }) => {
    expect(bundleLineTotal(row, quantity)).toBe(total);
    expect(bundleNote(row, quantity)).toBe(note);
  });

  it('sums the line totals into the subtotal', () => {
    const cart: CartLine[] = [
      { product_id: 1, product: product(1, { ...bundled, stock: 10 }), quantity: 7 },
      { product_id: 2, product: product(2, { price: 2500 }), quantity: 2 },
    ];
    expect(cartSubtotal(cart)).toBe(34_000);
  });
});

describe('cart operations', () => {
  const apple = product(1, { stock: 3 });
  const one: CartLine[] = [{ product_id: 1, product: apple, quantity: 1 }];

  it('appends a new product with one unit and keeps the order of first addition', () => {
    const cart = addProductLine(addProductLine(one, product(2)), apple);
    expect(cart.map((line) => [line.product_id, line.quantity])).toEqual([
      [1, 2],
      [2, 1],
    ]);
  });

  it('never takes a product without stock', () => {
    expect(addProductLine([], product(3, { stock: 0 }))).toEqual([]);
    expect(addProductLine([], product(3, { stock: -2 }))).toEqual([]);
  });

  it('stops adding at the given row stock and keeps the row stored on the line', () => {
    const full: CartLine[] = [{ product_id: 1, product: apple, quantity: 3 }];
    expect(addProductLine(full, apple)).toBe(full);
    const fresher = addProductLine(one, { ...apple, stock: 9, price: 9999 });
    expect(fresher[0]).toEqual({ product_id: 1, product: apple, quantity: 2 });
  });

  it('keeps only the catalogue fields of the product on the line', () => {
    const row = { ...apple, cogs: 100, variations: [] } as CartProductRow;
    expect(Object.keys(addProductLine([], row)[0].product).sort()).toEqual([
      'bundle_price',
      'bundle_quantity',
      'description',
      'id',
      'name',
      'photo_url',
      'price',
      'stock',
    ]);
  });

  it.each([
    { quantity: 3, expected: [[1, 3]] },
    { quantity: 4, expected: [[1, 1]] },
    { quantity: 0, expected: [] },
    { quantity: -1, expected: [] },
    { quantity: Number.NaN, expected: [[1, 1]] },
    { quantity: 2.5, expected: [[1, 1]] },
  ])('setQuantity $quantity on a line of stock 3', ({ quantity, expected }) => {
    expect(setLineQuantity(one, 1, quantity).map((line) => [line.product_id, line.quantity])).toEqual(expected);
  });

  it.each([
    { change: 2, expected: [[1, 3]] },
    { change: 3, expected: [[1, 1]] },
    { change: -1, expected: [] },
  ])('updateQuantity by $change on a line of stock 3', ({ change, expected }) => {
    expect(changeLineQuantity(one, 1, change).map((line) => [line.product_id, line.quantity])).toEqual(expected);
  });

  it('leaves the cart alone for a product it does not hold', () => {
    expect(setLineQuantity(one, 9, 2)).toBe(one);
    expect(changeLineQuantity(one, 9, 1)).toBe(one);
    expect(removeLine(one, 9)).toBe(one);
    expect(removeLine(one, 1)).toEqual([]);
  });
});
