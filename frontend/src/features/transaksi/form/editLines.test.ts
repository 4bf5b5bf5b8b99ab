import { describe, expect, it } from 'vitest';
import type { CatalogProductRow, Product, Transaction, TransactionItem } from '@/lib/api/records';
import { parseDiscountLabel } from '@/features/transaksi/parseDiscountLabel';
import {
  addLine,
  buildEditLines,
  buildTransactionUpdate,
  changeQuantity,
  linesTotal,
  removeLine,
  type EditLine,
  type UpdateForm,
} from './editLines';

const item = (over: Partial<TransactionItem>): TransactionItem => ({
  id: 1,
  transaction_id: 5,
  product_id: 1,
  product_variation_id: null,
  quantity: 1,
  price: 1_000,
  product_name: 'Barang',
  variation_name: null,
  variation_description: null,
  ...over,
});

const product = (over: Partial<Product>): Product => ({
  id: 1,
  name: 'Barang',
  price: 1_000,
  cogs: 500,
  description: null,
  stock: 0,
  bundle_quantity: null,
  bundle_price: null,
  photo_url: null,
  ...over,
});

const sale = (items: TransactionItem[]): Transaction => ({
  id: 5,
  items,
  total_amount: 0,
  profit: 0,
  discount: null,
  created_at: '2026-03-09T03:00:00.000Z',
  payment_method: 'cash',
  voided_at: null,
  void_reason: null,
});

// Kopi (id 1): 3 sold, 2 left. Kaos (id 2) in sizes S (21) and M (22): 1 M sold, 4 M left.
// Teh (id 3) was sold but is missing from today's answers.
const SALE = sale([
  item({ id: 1, product_id: 1, quantity: 3, price: 5_000, product_name: 'Kopi' }),
  item({ id: 2, product_id: 2, product_variation_id: 22, quantity: 1, price: 80_000, product_name: 'Kaos', variation_name: 'M' }),
  item({ id: 3, product_id: 3, quantity: 2, price: 4_000, product_name: 'Teh Lama', variation_name: 'Botol' }),
]);
const PRODUCTS = [
  product({ id: 1, name: 'Kopi Susu', price: 6_000, stock: 2, bundle_quantity: 3, bundle_price: 5_000 }),
  product({
    id: 2,
    name: 'Kaos',
    price: 75_000,
    stock: 9,
    variations: [
      { id: 21, name: 'S', description: null, price: 70_000, cogs: 1, stock: 5, bundle_quantity: null, bundle_price: null },
      { id: 22, name: 'M', description: null, price: 90_000, cogs: 1, stock: 4, bundle_quantity: 2, bundle_price: 85_000 },
    ],
  }),
];

const catalogRow = (over: Partial<CatalogProductRow>): CatalogProductRow => ({
  id: 1,
  name: 'Kopi Susu',
  price: 6_000,
  description: null,
  stock: 2,
  bundle_quantity: null,
  bundle_price: null,
  photo_url: null,
  ...over,
});

describe('lines of a stored sale', () => {
  it('takes prices, stock and names from today’s catalogue, and the item itself for a missing product', () => {
    const { lines } = buildEditLines(SALE, PRODUCTS);
    expect(
      lines.map(({ productId, variationId, quantity, product: p, baseStock }) => [productId, variationId, quantity, p, baseStock]),
    ).toEqual([
      [1, null, 3, { name: 'Kopi', price: 6_000, stock: 2, bundle_quantity: 3, bundle_price: 5_000 }, 2],
      [2, 22, 1, { name: 'Kaos (M)', price: 90_000, stock: 4, bundle_quantity: 2, bundle_price: 85_000 }, 4],
      [3, null, 2, { name: 'Teh Lama (Botol)', price: 4_000, stock: 0, bundle_quantity: 0, bundle_price: 0 }, 0],
    ]);
  });

  it('uses the product values when the sold variation is gone, and adds up repeated items', () => {
    const { lines, sold } = buildEditLines(
      sale([
        item({ product_id: 2, product_variation_id: 99, quantity: 1, product_name: '' }),
        item({ product_id: 2, product_variation_id: 99, quantity: 2, product_name: '' }),
      ]),
      PRODUCTS,
    );
    expect(lines).toHaveLength(1);
    expect(lines[0]).toMatchObject({ variationId: 99, quantity: 3, product: { name: 'Kaos', price: 75_000, stock: 9 } });
    expect(sold.get('2:99')).toBe(3);
  });
});

describe('changing the lines', () => {
  const { lines, sold } = buildEditLines(SALE, PRODUCTS);
  const quantities = (change: ReturnType<typeof addLine>) =>
    change && 'lines' in change ? change.lines.map((line: EditLine) => [line.productId, line.variationId, line.quantity]) : change;

  it.each([
    [
      '3 sold and 2 left allow 5 in all',
      1,
      null,
      5,
      [
        [1, null, 5],
        [2, 22, 1],
        [3, null, 2],
      ],
    ],
    ['but not 6', 1, null, 6, { refusal: 'Insufficient stock. Available: 5' }],
    [
      'a variation line counts its own sold units',
      2,
      22,
      5,
      [
        [1, null, 3],
        [2, 22, 5],
        [3, null, 2],
      ],
    ],
    ['a missing product keeps only what was sold', 3, null, 3, { refusal: 'Insufficient stock. Available: 2' }],
    ['a quantity under 1 is ignored', 1, null, 0, null],
    ['an empty field is ignored', 1, null, Number.NaN, null],
  ])('quantity change: %s', (_name, productId, variationId, quantity, expected) => {
    expect(quantities(changeQuantity(lines, sold, productId, variationId, quantity))).toEqual(expected);
  });

  it.each([
    [
      'adds to the line without variation up to stock plus sold',
      catalogRow({}),
      2,
      [
        [1, null, 5],
        [2, 22, 1],
        [3, null, 2],
      ],
    ],
    ['refuses past that', catalogRow({}), 3, { refusal: 'Insufficient stock. Available: 5' }],
    [
      'appends a new product as a line without variation',
      catalogRow({ id: 2, name: 'Kaos', stock: 9 }),
      9,
      [
        [1, null, 3],
        [2, 22, 1],
        [3, null, 2],
        [2, null, 9],
      ],
    ],
    ['refuses a new product beyond its stock', catalogRow({ id: 4, stock: 1 }), 2, { refusal: 'Insufficient stock. Available: 1' }],
    ['needs a product', null, 1, { refusal: 'Please select a product and enter a valid quantity' }],
    ['needs a quantity of at least 1', catalogRow({}), 0, { refusal: 'Please select a product and enter a valid quantity' }],
  ])('add: %s', (_name, row, quantity, expected) => {
    expect(quantities(addLine(lines, sold, row, quantity))).toEqual(expected);
  });

  it('removes one product and variation and totals line prices without bundles', () => {
    const left = removeLine(lines, 2, 22);
    expect(left.map((line) => line.productId)).toEqual([1, 3]);
    expect(linesTotal(left)).toBe(3 * 6_000 + 2 * 4_000);
  });
});

describe('the update the dialog sends', () => {
  const { lines } = buildEditLines(SALE, PRODUCTS);
  const form = (over: Partial<UpdateForm>): UpdateForm => ({
    lines,
    paymentMethod: 'qris',
    discount: parseDiscountLabel(null),
    timeText: '2026-03-09T10:00',
    loadedTimeText: '2026-03-09T10:00',
    ...over,
  });
  const items = [
    { product_id: 1, quantity: 3 },
    { product_id: 2, quantity: 1, product_variation_id: 22 },
    { product_id: 3, quantity: 2 },
  ];

  const qris = { payment_method: 'qris' };
  it.each([
    ['an untouched sale without discount', {}, qris],
    ['the stored code again', { discount: parseDiscountLabel('HEMAT10') }, { ...qris, discount_code: 'HEMAT10' }],
    [
      'a code typed with blanks, trimmed',
      { discount: { mode: 'code', code: '  HEMAT5 ', value: 0 } },
      { ...qris, discount_code: 'HEMAT5' },
    ],
    ['an empty code sends none', { discount: { mode: 'code', code: '   ', value: 0 } }, qris],
    ['the stored percentage again', { discount: parseDiscountLabel('direct:12.5%') }, { ...qris, discount_percent: 12.5 }],
    ['a percentage capped at 100', { discount: { mode: 'percent', code: '', value: 150 } }, { ...qris, discount_percent: 100 }],
    ['the stored amount again', { discount: parseDiscountLabel('direct:Rp5000') }, { ...qris, discount_amount: 5000 }],
    ['an amount of 0 sends none', { discount: { mode: 'amount', code: '', value: 0 } }, qris],
    [
      'a code left from another mode is not sent',
      { discount: { mode: 'percent', code: 'HEMAT10', value: 10 } },
      { ...qris, discount_percent: 10 },
    ],
    ['no payment method chosen', { paymentMethod: '' }, {}],
    [
      'a changed time, read as local time',
      { timeText: '2026-03-09T23:30' },
      { ...qris, created_at: new Date(2026, 2, 9, 23, 30).toISOString() },
    ],
    ['an emptied time field sends none', { timeText: '' }, qris],
  ] as [string, Partial<UpdateForm>, Record<string, unknown>][])('%s', (_name, over, expected) => {
    expect(buildTransactionUpdate(form(over))).toEqual({ items, ...expected });
  });
});
