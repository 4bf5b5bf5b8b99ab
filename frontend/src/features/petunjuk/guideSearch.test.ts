import { describe, expect, it } from 'vitest';
import { GUIDE_FAQ, GUIDE_TOPICS, type GuideTopic } from './guideContent';
import { matchingTopics, selectedTopic } from './guideSearch';

const topic = (id: string, title: string, intro: string, steps: string[], tip?: string): GuideTopic => ({
  id,
  title,
  route: `/${id}`,
  intro,
  steps: steps as unknown as GuideTopic['steps'],
  tip,
});

const FIXTURE = [
  topic('a', 'Kasir', 'Menjual barang', ['Cetak struk', 'b', 'c', 'd'], 'Catatan rahasia'),
  topic('b', 'Produk', 'Stok barang', ['a', 'b', 'c', 'd']),
  topic('c', 'Struk ulang', 'Cetak lagi', ['a', 'b', 'c', 'd']),
];

describe('matching topics', () => {
  it.each([
    ['an empty search keeps every topic in order', '', ['a', 'b', 'c']],
    ['a word of the steps or the title', 'struk', ['a', 'c']],
    ['capitals match as lower case', 'STRUK', ['a', 'c']],
    ['the introduction is searched', 'stok barang', ['b']],
    ['the note is not searched', 'rahasia', []],
    ['the text is used as typed, blanks too', ' kasir', []],
    ['title, introduction and steps join with blanks', 'kasir menjual', ['a']],
    ['nothing matches', 'zzz', []],
  ])('%s', (_case, search, ids) => {
    expect(matchingTopics(FIXTURE, search).map((entry) => entry.id)).toEqual(ids);
  });

  it('falls back to the first topic when the selection names none', () => {
    expect(selectedTopic(FIXTURE, 'c').id).toBe('c');
    expect(selectedTopic(FIXTURE, 'tidak-ada').id).toBe('a');
  });
});

describe('the guide content', () => {
  it('holds the eight topics in order with their pages, and the four problems', () => {
    expect(GUIDE_TOPICS.map((entry) => [entry.id, entry.route])).toEqual([
      ['mulai', '/pengaturan'],
      ['produk', '/produk'],
      ['kasir', '/kasir'],
      ['diskon', '/diskon'],
      ['transaksi', '/transaksi'],
      ['pengeluaran', '/pengeluaran'],
      ['ringkasan', '/ringkasan'],
      ['pengaturan', '/pengaturan'],
    ]);
    expect(GUIDE_TOPICS.filter((entry) => !entry.tip).map((entry) => entry.id)).toEqual(['diskon', 'pengeluaran']);
    expect(GUIDE_FAQ.map((entry) => entry.question)).toEqual([
      'Pembayaran belum berhasil disimpan',
      'Stok tidak sesuai',
      'Struk tidak tercetak',
      'Laporan belum sesuai',
    ]);
  });

  it('finds the receipt topics for "struk"', () => {
    expect(matchingTopics(GUIDE_TOPICS, 'struk').map((entry) => entry.id)).toEqual(['kasir', 'transaksi', 'pengaturan']);
  });

  it('tells the web edition needs the connection and the desktop edition sells offline', () => {
    const tip = GUIDE_TOPICS.find((entry) => entry.id === 'pengaturan')!.tip!;
    expect(tip).toMatch(/web memerlukan koneksi/);
    expect(tip).toMatch(/desktop tetap bisa berjualan saat offline/);
  });
});
