import { describe, expect, it } from 'vitest';
import { parseStoreMetadata, readReceiptDesign } from './storeMetadata';

describe('store metadata', () => {
  it.each([
    ['absent', undefined, {}],
    ['empty text', '', {}],
    ['a number', 5, {}],
    ['JSON object text', '{"description":"Toko kue","x":1}', { description: 'Toko kue', x: 1 }],
    ['JSON array text', '[1,2]', { description: '[1,2]' }],
    ['plain text of an older store', 'Toko kelontong', { description: 'Toko kelontong' }],
    ['an object as published', { description: 'A' }, { description: 'A' }],
    ['an array', [1], {}],
  ])('parses %s', (_label, metadata, expected) => {
    expect(parseStoreMetadata(metadata)).toEqual(expected);
  });

  it('reads the receipt design from text or object, normalised', () => {
    const text = JSON.stringify({ receiptDesign: { paperWidth: 80, footer: 'Sampai jumpa' } });
    expect(readReceiptDesign(text)).toMatchObject({ paperWidth: 80, footer: 'Sampai jumpa' });
    expect(readReceiptDesign('Toko lama').paperWidth).toBe(58);
  });
});
