import { describe, expect, it } from 'vitest';
import { formatDateTime, formatLocalDateTime } from './dateTime';
import { formatNumber, formatRupiah } from './money';

// Intl writes a narrow or normal space in places; the texts compare with plain spaces.
const plain = (text: string) => text.replace(/[\u00a0\u202f]/g, ' ');

describe('formatRupiah', () => {
  it.each([
    [0, 'Rp 0'],
    [15_000, 'Rp 15.000'],
    [99_999_999, 'Rp 99.999.999'],
    [1_234.5, 'Rp 1.234,5'],
    [0.12345, 'Rp 0,123'],
    [-2_500, 'Rp -2.500'],
  ])('%s → %s', (value, text) => {
    expect(formatRupiah(value)).toBe(text);
  });

  it('groups counts the same way', () => {
    expect(formatNumber(1_000_000)).toBe('1.000.000');
  });
});

// The tests run in Asia/Jakarta (UTC+7).
describe('formatDateTime', () => {
  it.each([
    ['2026-12-14T03:30:00Z', '14 Des 2026, 10.30'],
    ['2026-12-31T17:00:00Z', '1 Jan 2027, 00.00'],
    ['2026-03-04T16:59:00.000Z', '4 Mar 2026, 23.59'],
  ])('%s → %s', (time, text) => {
    expect(plain(formatDateTime(time))).toBe(text);
  });

  it.each([[null], [undefined], [''], ['bukan waktu']])('%j → "-"', (time) => {
    expect(formatDateTime(time)).toBe('-');
  });
});

describe('formatLocalDateTime', () => {
  it('writes the locale default form in local time, "-" when unreadable', () => {
    expect(plain(formatLocalDateTime('2026-12-14T03:30:05Z'))).toBe('14/12/2026, 10.30.05');
    expect(formatLocalDateTime('x')).toBe('-');
  });
});
