import { describe, expect, it } from 'vitest';
import { defaultReceiptDesign, normalizeReceiptDesign } from './receiptDesign';
import { parseStoreMetadata, readReceiptDesign, readStoreDescription, writeReceiptDesign, writeStoreDescription } from './storeMetadata';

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

  it.each([
    ['plain text of an older store', 'Toko kelontong', 'Toko kelontong'],
    ['a JSON description', '{"description":"Kue basah"}', 'Kue basah'],
    ['a description that is not text', '{"description":5}', ''],
    ['nothing', null, ''],
  ])('reads the description from %s', (_name, metadata, expected) => {
    expect(readStoreDescription(metadata)).toBe(expected);
  });

  it('writes a design into old plain text: the text becomes the description', () => {
    const written = writeReceiptDesign('Toko kelontong', { paperWidth: 80 });
    expect(JSON.parse(written)).toEqual({ description: 'Toko kelontong', receiptDesign: { ...defaultReceiptDesign, paperWidth: 80 } });
  });

  it.each([
    ['a JSON array', '[1,2]', { description: '[1,2]' }],
    ['a JSON number', '42', { description: '42' }],
    ['nothing', null, {}],
  ])('writes a design into %s', (_name, metadata, others) => {
    expect(JSON.parse(writeReceiptDesign(metadata, {}))).toEqual({ ...others, receiptDesign: defaultReceiptDesign });
  });

  it('round-trips the design and keeps every foreign key in its place', () => {
    const metadata = JSON.stringify({ theme: { accent: 'red' }, receiptDesign: { footer: 'lama' }, description: 'Toko', x: [1] });
    const design = normalizeReceiptDesign({
      paperWidth: 80,
      address: 'Jl. Baru\n2',
      footer: 'Sampai jumpa',
      logoDataUrl: 'data:image/png;base64,AAAA',
    });
    const written = writeReceiptDesign(metadata, { ...design, extra: 'dibuang' });
    expect(Object.keys(JSON.parse(written))).toEqual(['theme', 'receiptDesign', 'description', 'x']);
    expect(JSON.parse(written)).toMatchObject({ theme: { accent: 'red' }, description: 'Toko', x: [1] });
    expect(readReceiptDesign(written)).toEqual(design);
    expect(readReceiptDesign(JSON.parse(written))).toEqual(design);
    // The description written elsewhere survives a design save, and the other way round.
    const described = writeStoreDescription(written, 'Toko roti');
    expect(readReceiptDesign(described)).toEqual(design);
    expect(readStoreDescription(writeReceiptDesign(described, defaultReceiptDesign))).toBe('Toko roti');
  });

  it('never changes the published metadata object it was given', () => {
    const published = { description: 'A' };
    writeReceiptDesign(published, {});
    expect(published).toEqual({ description: 'A' });
  });
});
