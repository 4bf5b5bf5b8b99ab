import { describe, expect, it } from 'vitest';
import {
  formatIdNumber,
  NUMBER_TOO_LONG_TEXT,
  NUMBER_UNREADABLE_TEXT,
  parseIdNumber,
  tooManyDecimalsText,
  wholeNumberText,
} from './idNumber';

describe('parseIdNumber', () => {
  it.each([
    ['5.000', 3, 5000],
    ['5.000,50', 3, 5000.5],
    ['10,5', 2, 10.5],
    ['1.234.567', 0, 1234567],
    [' 15 ', 0, 15],
    ['1234567', 0, 1234567],
    ['-2.500', 0, -2500],
    ['−7,25', 2, -7.25],
    ['Rp 15.000', 0, 15000],
    ['Rp\u00a01.250.000', 0, 1250000],
    ['12,5%', 2, 12.5],
    ['10,', 2, 10],
    ['0,05', 2, 0.05],
    ['-0', 0, 0],
    ['999.999.999.999.999', 0, 999_999_999_999_999],
  ])('%j (%i decimals) → %s', (text, digits, value) => {
    expect(parseIdNumber(text, digits)).toEqual({ ok: true, value });
  });

  it.each([[''], ['   '], ['Rp'], ['%']])('%j is no value', (text) => {
    expect(parseIdNumber(text)).toEqual({ ok: true, value: null });
  });

  it.each([
    ['abc', NUMBER_UNREADABLE_TEXT],
    ['1,2,3', NUMBER_UNREADABLE_TEXT],
    // A full stop is never a decimal mark: "1.5" and "10.50" are refused, not read as 15 or 1050.
    ['1.5', NUMBER_UNREADABLE_TEXT],
    ['10.50', NUMBER_UNREADABLE_TEXT],
    ['1.2345', NUMBER_UNREADABLE_TEXT],
    ['.5', NUMBER_UNREADABLE_TEXT],
    ['-', NUMBER_UNREADABLE_TEXT],
    ['--5', NUMBER_UNREADABLE_TEXT],
    ['5-', NUMBER_UNREADABLE_TEXT],
    ['1e5', NUMBER_UNREADABLE_TEXT],
    ['0x10', NUMBER_UNREADABLE_TEXT],
    ['Infinity', NUMBER_UNREADABLE_TEXT],
    ['1234567890123456', NUMBER_TOO_LONG_TEXT],
    ['1'.repeat(40), NUMBER_TOO_LONG_TEXT],
  ])('%j is refused', (text, error) => {
    expect(parseIdNumber(text, 2)).toEqual({ ok: false, error });
  });

  it('refuses more decimals than the field keeps', () => {
    expect(parseIdNumber('5.000,50', 0)).toEqual({ ok: false, error: wholeNumberText });
    expect(parseIdNumber('12,345', 2)).toEqual({ ok: false, error: tooManyDecimalsText(2) });
  });
});

describe('formatIdNumber', () => {
  it.each([
    [1234567.5, 3, '1.234.567,5'],
    [12.5, 2, '12,5'],
    [33.333, 2, '33,33'],
    [1234, 0, '1.234'],
    [-2500, 0, '-2.500'],
  ])('%s (%i decimals) → %s', (value, digits, text) => {
    expect(formatIdNumber(value, digits)).toBe(text);
  });

  it('reads back what it writes', () => {
    for (const value of [0, 0.5, 10.25, 5000, 1_234_567.89, -42.1]) {
      expect(parseIdNumber(formatIdNumber(value, 2), 2)).toEqual({ ok: true, value });
    }
  });
});
