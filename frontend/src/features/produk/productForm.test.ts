import { describe, expect, it } from 'vitest';
import type { Product } from '@/lib/api/records';
import { choosePhoto, NOT_AN_IMAGE_CHOICE_TEXT } from './photoChoice';
import {
  EMPTY_FORM,
  formFromProduct,
  planSave,
  REASON_TOO_SHORT_TEXT,
  REQUIRED_FIELDS_TEXT,
  type ProductFormValues,
  type SavePlan,
} from './productForm';
import { stockStatus } from './stockStatus';

const SAVED: Product = {
  id: 7,
  name: 'Kopi Susu',
  price: 15_000,
  cogs: 9_000,
  description: 'Gula aren',
  stock: 12,
  bundle_quantity: 3,
  bundle_price: 13_000,
  photo_url: null,
  variations: [],
};
const photo = new File(['png'], 'kopi.png', { type: 'image/png' });
const edited = (change: Partial<ProductFormValues>): ProductFormValues => ({ ...formFromProduct(SAVED), ...change });

describe('what a save of an existing product sends', () => {
  const cases: [string, Partial<ProductFormValues>, File | null, SavePlan][] = [
    ['nothing changed: the dialog just closes', {}, null, { kind: 'close' }],
    ['the name', { name: 'Kopi Susu Aren' }, null, { kind: 'send', steps: [{ kind: 'update', changes: { name: 'Kopi Susu Aren' } }] }],
    ['the price', { price: 16_000 }, null, { kind: 'send', steps: [{ kind: 'update', changes: { price: 16_000 } }] }],
    ['the cost', { cogs: 0 }, null, { kind: 'send', steps: [{ kind: 'update', changes: { cogs: 0 } }] }],
    ['the description emptied', { description: '' }, null, { kind: 'send', steps: [{ kind: 'update', changes: { description: '' } }] }],
    [
      'only the bundle price: both bundle values',
      { bundle_price: 12_500 },
      null,
      { kind: 'send', steps: [{ kind: 'update', changes: { bundle_quantity: 3, bundle_price: 12_500 } }] },
    ],
    [
      'only the bundle size: both bundle values',
      { bundle_quantity: 6 },
      null,
      { kind: 'send', steps: [{ kind: 'update', changes: { bundle_quantity: 6, bundle_price: 13_000 } }] },
    ],
    [
      'only the stock: an adjustment with the trimmed reason, no product update',
      { stock: 20, reason: '  hasil stok opname ' },
      null,
      { kind: 'send', steps: [{ kind: 'adjust', stock: 20, reason: 'hasil stok opname' }] },
    ],
    [
      'a reason of exactly five characters',
      { stock: 0, reason: 'abcde' },
      null,
      { kind: 'send', steps: [{ kind: 'adjust', stock: 0, reason: 'abcde' }] },
    ],
    ['a reason of four characters once trimmed', { stock: 20, reason: '   abcd ' }, null, { kind: 'refuse', text: REASON_TOO_SHORT_TEXT }],
    ['only a new photo: the upload alone', {}, photo, { kind: 'send', steps: [{ kind: 'photo', file: photo }] }],
    [
      'everything at once, in order: update, photo, adjustment',
      { price: 16_000, stock: 5, reason: 'barang rusak' },
      photo,
      {
        kind: 'send',
        steps: [
          { kind: 'update', changes: { price: 16_000 } },
          { kind: 'photo', file: photo },
          { kind: 'adjust', stock: 5, reason: 'barang rusak' },
        ],
      },
    ],
    ['a required number emptied', { bundle_price: null }, null, { kind: 'refuse', text: REQUIRED_FIELDS_TEXT }],
    ['a name of blanks only', { name: '   ' }, null, { kind: 'refuse', text: REQUIRED_FIELDS_TEXT }],
  ];
  it.each(cases)('%s', (_, change, file, plan) => {
    expect(planSave(SAVED, edited(change), file)).toEqual(plan);
  });

  it('takes a missing description on the saved product as empty text', () => {
    const saved = { ...SAVED, description: null };
    expect(planSave(saved, formFromProduct(saved), null)).toEqual({ kind: 'close' });
  });
});

describe('what a save of a new product sends', () => {
  const complete: ProductFormValues = {
    ...EMPTY_FORM,
    name: 'Teh Tarik',
    price: 8_000,
    cogs: 4_000,
    stock: 0,
    bundle_quantity: 1,
    bundle_price: 0,
  };
  const body = { name: 'Teh Tarik', price: 8_000, cogs: 4_000, description: '', stock: 0, bundle_quantity: 1, bundle_price: 0 };

  it('creates with every field (the first stock needs no reason), then uploads a chosen photo', () => {
    expect(planSave(null, complete, null)).toEqual({ kind: 'send', steps: [{ kind: 'create', body }] });
    expect(planSave(null, complete, photo)).toEqual({
      kind: 'send',
      steps: [
        { kind: 'create', body },
        { kind: 'photo', file: photo },
      ],
    });
  });

  it.each(['price', 'cogs', 'stock', 'bundle_quantity', 'bundle_price'] as const)('refuses while %s is empty', (field) => {
    expect(planSave(null, { ...complete, [field]: null }, null)).toEqual({ kind: 'refuse', text: REQUIRED_FIELDS_TEXT });
  });

  it('after the product was created, a retry sends only what is still missing to it', () => {
    const created: Product = { ...SAVED, ...body, id: 41, description: null, photo_url: null };
    expect(planSave(created, complete, photo)).toEqual({ kind: 'send', steps: [{ kind: 'photo', file: photo }] });
    expect(planSave(created, { ...complete, name: 'Teh Tarik Jumbo' }, photo)).toEqual({
      kind: 'send',
      steps: [
        { kind: 'update', changes: { name: 'Teh Tarik Jumbo' } },
        { kind: 'photo', file: photo },
      ],
    });
  });
});

describe('stock status', () => {
  it.each([
    [0, 'Habis', 'danger'],
    [9, 'Stok Menipis', 'warning'],
    [1, 'Stok Menipis', 'warning'],
    [10, 'Tersedia', 'success'],
    [-1, 'Stok Menipis', 'warning'],
  ])('stock %i → %s', (stock, label, color) => {
    expect(stockStatus(stock)).toEqual({ label, color });
  });
});

describe('choosing a photo', () => {
  const file = (name: string, type: string) => new File(['x'], name, { type });
  it.each([
    ['a PNG', [file('a.png', 'image/png')], 'accepted'],
    ['a JPEG', [file('a.jpg', 'image/jpeg')], 'accepted'],
    ['a WebP', [file('a.webp', 'image/webp')], 'accepted'],
    ['a PDF', [file('a.pdf', 'application/pdf')], 'refused'],
    ['a file of unknown type', [file('foto', '')], 'refused'],
    ['an image named like text: the type decides', [file('catatan.txt', 'image/gif')], 'accepted'],
    ['nothing (the picker was closed)', [], 'none'],
  ])('%s → %s', (_, files, kind) => {
    expect(choosePhoto(files).kind).toBe(kind);
  });

  it('takes the first of several files and refuses with the picker text', () => {
    const first = file('a.png', 'image/png');
    expect(choosePhoto([first, file('b.pdf', 'application/pdf')])).toEqual({ kind: 'accepted', file: first });
    expect(choosePhoto([file('b.pdf', 'application/pdf'), first])).toEqual({ kind: 'refused', text: NOT_AN_IMAGE_CHOICE_TEXT });
  });
});
