import { describe, expect, it } from 'vitest';
import { formatIdNumber, formatRupiah } from './formatRupiah';

describe('formatRupiah', () => {
  it.each([
    [0, 'Rp 0'],
    [950, 'Rp 950'],
    [1_234_567, 'Rp 1.234.567'],
    [19_250.5, 'Rp 19.250,5'],
    [1_234.56789, 'Rp 1.234,568'],
    [-5_000, 'Rp -5.000'],
  ])('%d reads "%s"', (value, text) => {
    expect(formatRupiah(value)).toBe(text);
  });

  it('groups counts the same way', () => {
    expect(formatIdNumber(12_345)).toBe('12.345');
  });
});
