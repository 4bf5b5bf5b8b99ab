import { describe, expect, it } from 'vitest';
import { attachmentAnswer, cellNumber, csvCells } from './summary.js';

const text = (name: string, data: string) => ({ name, mime_type: 'text/plain' as const, data });

describe('reading attachment tables', () => {
  it.each([
    ['a,b,c', ['a', 'b', 'c']],
    ['"Kopi, bubuk",3', ['Kopi, bubuk', '3']],
    ['"kata ""mutu""",1', ['kata "mutu"', '1']],
    ['a;b\tc', ['a', 'b', 'c']],
    ['', ['']],
  ])('csvCells(%j)', (line, cells) => expect(csvCells(line)).toEqual(cells));

  it.each([
    ['12', 12],
    ['Rp 14.500', 14_500],
    ['1.250.000', 1_250_000],
    ['12,5', 12.5],
    ['12.5', 12.5],
    ['-3', -3],
    ['Kopi', null],
    ['', null],
    ['1.2.3', null],
  ])('cellNumber(%j)', (cell, value) => expect(cellNumber(cell)).toBe(value));
});

describe('attachmentAnswer', () => {
  it('summarises each sheet and each CSV by rows, columns and number totals', () => {
    const files = [
      text('stok.xlsx', 'Lembar: Gudang\nProduk,Stok\nKopi,4\nTeh,10\n\nLembar: Kosong\nCatatan\n'),
      text('biaya.csv', 'Tanggal,Biaya\n2026-12-01,50000\n2026-12-02,70000'),
    ];
    expect(attachmentAnswer('Tolong ringkas lampiran ini', files)).toBe(
      [
        'Ringkasan lampiran:',
        '- stok.xlsx · Gudang: 2 baris data, kolom Produk, Stok.',
        '  - Stok: total 14, rata-rata 7, tertinggi 10 (Teh).',
        '- stok.xlsx · Kosong: hanya berisi satu baris (Catatan).',
        '- biaya.csv: 2 baris data, kolom Tanggal, Biaya.',
        '  - Biaya: total 120.000, rata-rata 60.000, tertinggi 70.000 (2026-12-02).',
      ].join('\n'),
    );
  });

  it.each([
    ['a question not about the file', 'Berapa penjualan minggu ini?', [text('a.csv', 'a,b\n1,2')]],
    ['only pictures', 'ringkas lampiran ini', [{ name: 'a.png', mime_type: 'image/png' as const, data: 'AA==' }]],
    ['no attachments', 'ringkas lampiran ini', []],
  ])('leaves %s to the shop assistant', (_name, question, files) => {
    expect(attachmentAnswer(question, files)).toBeNull();
  });
});
