import { describe, expect, it } from 'vitest';
import { activeSlotKey, bottomSlots, navigationItemsForRole, pageKeyOf } from './navigationItems';

const titles = (items: { title: string }[]) => items.map((item) => item.title);

describe('navigation by role', () => {
  it('gives admins the whole table and members the rows that are not admin only', () => {
    expect(navigationItemsForRole('admin')).toHaveLength(9);
    expect(titles(navigationItemsForRole('user'))).toEqual(['Kasir', 'Diskon', 'Produk', 'Pengeluaran', 'Pengaturan', 'Petunjuk']);
    expect(navigationItemsForRole(null)).toHaveLength(6);
  });

  it.each([
    ['/produk', 'produk'],
    ['/ai-connect', 'ai-connect'],
    ['/ai-connect/authorize', null],
    ['/produk/', 'produk'],
    ['/produk/1', null],
    ['/ai', null],
    ['/laporan/cetak', null],
    ['/', null],
    ['/tidak-ada', null],
  ])('%s has the key %s', (path, key) => {
    expect(pageKeyOf(path)).toBe(key);
  });
});

describe('bottom bar slots', () => {
  it('puts the fifth and later entries of an admin in the sheet', () => {
    const layout = bottomSlots(navigationItemsForRole('admin'));
    expect(titles(layout.slots)).toEqual(['Ringkasan', 'Kasir', 'Transaksi', 'Diskon']);
    expect(titles(layout.more)).toEqual(['Produk', 'Pengeluaran', 'Pengaturan', 'Asisten AI', 'Petunjuk']);
    expect(activeSlotKey(layout, 'pengaturan')).toBe('lainnya');
    expect(activeSlotKey(layout, 'kasir')).toBe('kasir');
    expect(activeSlotKey(layout, null)).toBeNull();
  });

  it('keeps five entries as five slots', () => {
    const five = navigationItemsForRole('user').slice(0, 5);
    expect(bottomSlots(five)).toEqual({ slots: five, more: [] });
  });
});
