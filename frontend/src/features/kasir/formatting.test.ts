import { describe, expect, it } from 'vitest';
import {
  draggedCartWidth,
  formatRupiah,
  localMinuteText,
  paymentMethodLabel,
  parseLocalMinute,
  productNameText,
  saleAnnouncement,
} from './formatting';

describe('page texts', () => {
  it.each([
    [29_000, 'Rp 29.000'],
    [0, 'Rp 0'],
    [1_234_567, 'Rp 1.234.567'],
    [4_166.625, 'Rp 4.166,63'],
    [0.1 + 0.2, 'Rp 0,3'],
  ])('%s → %s', (value, text) => {
    expect(formatRupiah(value).replace(/\u00a0/g, ' ')).toBe(text);
    // Nothing in an amount where a line may break.
    expect(formatRupiah(value)).not.toContain(' ');
  });

  it.each([
    ['Kopi Susu 250 ml', 'Kopi Susu 250\u00a0ml'],
    ['Air Mineral 1,5 L isi 2 botol', 'Air Mineral 1,5\u00a0L isi 2\u00a0botol'],
    ['Roti 2  Rasa', 'Roti 2\u00a0Rasa'],
    ['Gula 1kg', 'Gula 1kg'],
    ['Teh Manis', 'Teh Manis'],
  ])('keeps a number with its unit in %s', (name, shown) => {
    expect(productNameText(name)).toBe(shown);
  });

  it.each([
    [{ id: 12 }, 'Transaksi #12 telah tersimpan.'],
    [{ id: 12, sync_status: 'synced' }, 'Transaksi #12 telah tersimpan.'],
    [{ id: -5, sync_status: 'pending' }, 'Transaksi lokal #5 tersimpan di perangkat. Menunggu sync ke server.'],
  ])('announces %o', (sale, text) => {
    expect(saleAnnouncement(sale)).toBe(text);
  });

  it('labels payment methods, and shows an unknown one as it is', () => {
    expect(['cash', 'qris', 'transfer_bank', 'kredit', 'emas'].map(paymentMethodLabel)).toEqual([
      'Cash',
      'QRIS',
      'Transfer Bank',
      'Kredit',
      'emas',
    ]);
  });
});

describe('time of sale field', () => {
  it('writes and reads a local time to the minute', () => {
    const date = new Date(2025, 11, 31, 23, 59, 42);
    expect(localMinuteText(date)).toBe('2025-12-31T23:59');
    expect(parseLocalMinute('2025-12-31T23:59')).toEqual(new Date(2025, 11, 31, 23, 59));
  });

  it.each(['', '2025-02-30T10:00', 'kemarin', '2025-1-1T1:1'])('reads %j as no time', (text) => {
    expect(parseLocalMinute(text)).toBeNull();
  });
});

describe('cart panel width', () => {
  it.each([
    { x: 580, width: 42 },
    { x: 100, width: 60 },
    { x: 990, width: 20 },
    { x: 600, width: 40 },
  ])('pointer at $x in a row from 0 to 1000 → $width %', ({ x, width }) => {
    expect(draggedCartWidth(0, 1000, x)).toBeCloseTo(width, 9);
  });
});
