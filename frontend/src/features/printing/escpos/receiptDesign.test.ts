import { describe, expect, it } from 'vitest';
import { defaultReceiptDesign, normalizeReceiptDesign } from './receiptDesign';

const PNG = 'data:image/png;base64,';
const EMOJI = '\u{1f600}'; // two UTF-16 units

describe('normalizeReceiptDesign', () => {
  it.each([
    ['nothing', undefined, defaultReceiptDesign],
    ['an array', [80], defaultReceiptDesign],
    ['a text', '{"paperWidth":80}', defaultReceiptDesign],
    [
      'every field wrong',
      { paperWidth: '80', showLogo: 0, logoDataUrl: 5, address: 1, contact: null, footer: false },
      defaultReceiptDesign,
    ],
  ])('reads %s as the defaults', (_name, value, expected) => {
    expect(normalizeReceiptDesign(value)).toEqual(expected);
  });

  it.each([
    [80, 80],
    [58, 58],
    ['80', 58],
    [79.9, 58],
    [120, 58],
  ])('paper width %j reads as %i', (paperWidth, expected) => {
    expect(normalizeReceiptDesign({ paperWidth }).paperWidth).toBe(expected);
  });

  it.each([
    [false, false],
    [true, true],
    [undefined, true],
    ['false', true],
    [0, true],
  ])('showLogo %j reads as %j', (showLogo, expected) => {
    expect(normalizeReceiptDesign({ showLogo }).showLogo).toBe(expected);
  });

  it.each([
    ['a PNG data URL', `${PNG}iVBORw0KGgo=`, true],
    ['padding of two', `${PNG}AAAA==`, true],
    ['32,000 characters', PNG + 'A'.repeat(32_000 - PNG.length), true],
    ['32,001 characters', PNG + 'A'.repeat(32_001 - PNG.length), false],
    ['a JPEG data URL', 'data:image/jpeg;base64,/9j/4AAQ', false],
    ['no data after the comma', PNG, false],
    ['padding inside the data', `${PNG}AA=A`, false],
    ['a quote that would leave the attribute', `${PNG}AAAA"onerror=x`, false],
    ['an address', 'https://toko.example/logo.png', false],
  ])('a logo of %s is %s', (_name, logoDataUrl, kept) => {
    expect(normalizeReceiptDesign({ logoDataUrl }).logoDataUrl).toBe(kept ? logoDataUrl : null);
  });

  it('drops control characters but keeps tabs and line feeds', () => {
    const design = normalizeReceiptDesign({ address: 'Jl. A\r\nNo. 1\u0007\tRT 2\u007f\u0000', contact: '\u001bWA', footer: 'Hai\u000b' });
    expect(design).toMatchObject({ address: 'Jl. A\nNo. 1\tRT 2', contact: 'WA', footer: 'Hai' });
  });

  it.each([
    ['address', 240],
    ['contact', 100],
    ['footer', 240],
  ] as const)('cuts the %s at %i UTF-16 units, never inside an emoji', (field, limit) => {
    expect(normalizeReceiptDesign({ [field]: 'x'.repeat(limit + 60) })[field]).toHaveLength(limit);
    // The emoji would straddle the cut: it goes whole, and no lone surrogate is left.
    const straddling = normalizeReceiptDesign({ [field]: 'x'.repeat(limit - 1) + EMOJI + 'y' })[field];
    expect(straddling).toBe('x'.repeat(limit - 1));
    // An emoji that ends exactly at the cut stays.
    expect(normalizeReceiptDesign({ [field]: 'x'.repeat(limit - 2) + EMOJI + 'y' })[field]).toBe('x'.repeat(limit - 2) + EMOJI);
    // Controls are dropped before the cut counts.
    expect(normalizeReceiptDesign({ [field]: '\u0007'.repeat(10) + 'x'.repeat(limit) })[field]).toHaveLength(limit);
  });

  it('keeps an empty footer empty, and writes its keys in the order of the record', () => {
    const design = normalizeReceiptDesign({ footer: '', contact: 'WA', paperWidth: 80 });
    expect(design.footer).toBe('');
    expect(Object.keys(design)).toEqual(['paperWidth', 'showLogo', 'logoDataUrl', 'address', 'contact', 'footer']);
  });
});
