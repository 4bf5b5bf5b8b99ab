import { describe, expect, it } from 'vitest';
import { isAiDraftComplete, normalizeAiDraft, normalizeAiDrafts, type AiDraft } from './draftModel';

type Loose = Record<string, unknown>;
const values = (kind: string, v: Loose) => normalizeAiDraft({ kind, values: v })?.values as Loose | undefined;

describe('normalizeAiDrafts: product', () => {
  it.each<[string, Loose, Loose]>([
    [
      'a full draft, texts trimmed',
      { name: '  Kopi Susu ', price: 15000, cogs: 9000, stock: 20, description: ' Gelas besar ' },
      { name: 'Kopi Susu', price: 15000, cogs: 9000, stock: 20, description: 'Gelas besar' },
    ],
    ['a price as text is none', { name: 'Kopi', price: '15000' }, { price: null }],
    ['a stock of 2.5 is none', { name: 'Kopi', stock: 2.5 }, { stock: null }],
    ['a negative cogs is none', { name: 'Kopi', cogs: -1 }, { cogs: null }],
    ['the largest amount stays, one more is none', { price: 1_000_000_000_000, cogs: 1_000_000_000_001 }, { price: 1e12, cogs: null }],
    ['a stock above a hundred million is none', { stock: 100_000_001 }, { stock: null }],
    ['a fractional price stays', { price: 1500.5 }, { price: 1500.5 }],
    ['not-a-number and infinity are none', { price: Number.NaN, cogs: Number.POSITIVE_INFINITY }, { price: null, cogs: null }],
    ['a name is cut to 160', { name: 'n'.repeat(170) }, { name: 'n'.repeat(160) }],
    ['a description is cut to 1,000', { description: 'd'.repeat(1001) }, { description: 'd'.repeat(1000) }],
    ['a name that is not text is empty', { name: 42 }, { name: '' }],
  ])('%s', (_, given, expected) => {
    expect(values('product', given)).toMatchObject(expected);
  });

  it('keeps only the fields of a product', () => {
    expect(values('product', { name: 'Kopi', sku: 'K1', price: 1 })).toEqual({ name: 'Kopi', price: 1, cogs: null, stock: null, description: '' });
  });
});

describe('normalizeAiDrafts: expense', () => {
  it.each<[string, Loose, Loose]>([
    [
      'a full draft',
      { description: 'Listrik', amount: 350000, date: '2026-03-09', category: 'tagihan', payment_method: 'transfer' },
      { description: 'Listrik', amount: 350000, date: '2026-03-09', category: 'tagihan', payment_method: 'transfer' },
    ],
    ['30 February is empty', { date: '2026-02-30' }, { date: '' }],
    ['a date with a time is cut to the day', { date: ' 2026-03-09T10:00:00Z' }, { date: '2026-03-09' }],
    ['a date in another form is empty', { date: '09/03/2026' }, { date: '' }],
    ['a capitalised category is empty', { category: 'Tagihan' }, { category: '' }],
    ['an unknown category is empty', { category: 'listrik' }, { category: '' }],
    ['a sale payment method is empty', { payment_method: 'transfer_bank' }, { payment_method: '' }],
    ['a card payment stays', { payment_method: 'kartu' }, { payment_method: 'kartu' }],
  ])('%s', (_, given, expected) => {
    expect(values('expense', given)).toMatchObject(expected);
  });
});

describe('normalizeAiDrafts: sale', () => {
  const line = (over: Loose = {}): Loose => ({ name: 'Kopi Susu', product_id: 3, product_variation_id: null, quantity: 2, ...over });

  it.each<[string, Loose, Loose]>([
    [
      'a full draft',
      { date: '2026-03-09', payment_method: 'qris', discount_amount: 0, source_total: 30000, items: [line()] },
      { date: '2026-03-09', payment_method: 'qris', discount_amount: 0, source_total: 30000, items: [line()] },
    ],
    ['"transfer" is not a sale method', { payment_method: 'transfer', items: [line()] }, { payment_method: '' }],
    ['"kartu" is not a sale method', { payment_method: 'kartu', items: [line()] }, { payment_method: '' }],
    ['lines that are not objects are dropped', { items: [line(), 'x', null, [1], line({ quantity: 1 })] }, { items: [line(), line({ quantity: 1 })] }],
    [
      'ids and quantities must be above 0 and whole',
      { items: [line({ product_id: 0, product_variation_id: 1.5, quantity: -2 })] },
      { items: [{ name: 'Kopi Susu', product_id: null, product_variation_id: null, quantity: null }] },
    ],
    ['a quantity as text is none', { items: [line({ quantity: '2' })] }, { items: [line({ quantity: null })] }],
  ])('%s', (_, given, expected) => {
    expect(values('sale', given)).toMatchObject(expected);
  });

  it.each<[string, unknown]>([
    ['no lines', []],
    ['31 lines', Array.from({ length: 31 }, () => line())],
    ['lines that are not a list', line()],
  ])('drops a sale with %s', (_, items) => {
    expect(normalizeAiDrafts([{ kind: 'sale', values: { date: '2026-03-09', items } }])).toEqual([]);
  });

  it('keeps a sale of 30 lines', () => {
    const items = Array.from({ length: 30 }, () => line());
    expect((normalizeAiDrafts([{ kind: 'sale', values: { items } }])[0].values as Loose).items).toHaveLength(30);
  });
});

describe('normalizeAiDrafts: the list', () => {
  const product = (name: string) => ({ kind: 'product', values: { name } });

  it('gives nothing for a value that is not a list', () => {
    for (const value of [undefined, null, product('A'), 'drafts']) expect(normalizeAiDrafts(value)).toEqual([]);
  });

  it('looks at the first ten entries only', () => {
    const eleven = Array.from({ length: 11 }, (_, i) => product(`P${i}`));
    const kept = normalizeAiDrafts(eleven);
    expect(kept.map((d) => (d.values as Loose).name)).toEqual(eleven.slice(0, 10).map((d) => d.values.name));
  });

  it('drops entries of another kind or without a values object, and keeps the rest in order', () => {
    const kept = normalizeAiDrafts([
      product('A'),
      { kind: 'discount', values: { name: 'B' } },
      { kind: 'product', values: ['C'] },
      { kind: 'product' },
      'product',
      product('D'),
    ]);
    expect(kept.map((d) => (d.values as Loose).name)).toEqual(['A', 'D']);
  });

  it('copies what it keeps', () => {
    const items = [{ name: 'Kopi', product_id: 1, quantity: 1 }];
    const [draft] = normalizeAiDrafts([{ kind: 'sale', values: { items } }]);
    items[0].quantity = 9;
    expect((draft.values as Loose).items).toEqual([{ name: 'Kopi', product_id: 1, product_variation_id: null, quantity: 1 }]);
  });
});

describe('isAiDraftComplete', () => {
  const complete: Record<AiDraft['kind'], Loose> = {
    product: { name: 'Kopi', price: 15000, cogs: 9000, stock: 0, description: '' },
    expense: { description: 'Listrik', amount: 0, date: '2026-03-09', category: 'tagihan', payment_method: 'cash' },
    sale: { date: '2026-03-09', payment_method: 'cash', discount_amount: 0, source_total: null, items: [{ name: '', product_id: 3, quantity: 1 }] },
  };
  const draft = (kind: AiDraft['kind'], over: Loose = {}) => normalizeAiDraft({ kind, values: { ...complete[kind], ...over } })!;

  it.each(Object.keys(complete) as AiDraft['kind'][])('a %s with every required field is complete (zero counts as given)', (kind) => {
    expect(isAiDraftComplete(draft(kind))).toBe(true);
  });

  it.each<[AiDraft['kind'], Loose]>([
    ['product', { name: '   ' }],
    ['product', { price: null }],
    ['product', { cogs: null }],
    ['product', { stock: null }],
    ['expense', { description: '' }],
    ['expense', { amount: null }],
    ['expense', { date: '' }],
    ['expense', { category: '' }],
    ['expense', { payment_method: '' }],
    ['sale', { date: '' }],
    ['sale', { payment_method: '' }],
    ['sale', { discount_amount: null }],
    ['sale', { items: ['not a line'] }],
    ['sale', { items: [{ product_id: 3, quantity: 1 }, { product_id: null, quantity: 1 }] }],
    ['sale', { items: [{ product_id: 3, quantity: 0 }] }],
  ])('a %s with %o is not complete', (kind, over) => {
    expect(isAiDraftComplete(draft(kind, over))).toBe(false);
  });

  it('does not ask for a sale line variation or a product description', () => {
    expect(isAiDraftComplete(draft('sale', { items: [{ product_id: 3, product_variation_id: null, quantity: 1 }] }))).toBe(true);
    expect(isAiDraftComplete(draft('product', { description: '' }))).toBe(true);
  });
});
