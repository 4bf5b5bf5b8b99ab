import { describe, expect, it } from 'vitest';
import { csvCell, csvText } from './csvFile';

describe('csvCell', () => {
  it.each([
    ['plain text', 'Kopi Susu', '"Kopi Susu"'],
    ['absent', undefined, '""'],
    ['null', null, '""'],
    ['a number', 1250, '"1250"'],
    ['a comma stays inside the quotes', 'Gula, aren', '"Gula, aren"'],
    ['a line break stays inside the quotes', 'baris satu\nbaris dua', '"baris satu\nbaris dua"'],
    ['a double quotation mark is doubled', 'Kopi "Tubruk"', '"Kopi ""Tubruk"""'],
    ['a formula', '=SUM(A1)', `"'=SUM(A1)"`],
    ['a plus sign before a formula', '+A1*2', `"'+A1*2"`],
    ['a minus sign after blanks', '   -A1', `"'   -A1"`],
    ['an at sign after a tab and a control character', '\t\u0001@cmd', `"'\t\u0001@cmd"`],
    ['a tab before text', '\tcmd', `"'\tcmd"`],
    ['a carriage return before text', '\rcmd', `"'\rcmd"`],
    ['an empty description', '-', '"-"'],
    ['a lone sign after blanks', '  +  ', '"  +  "'],
    ['a negative number: a local sale not yet synchronised', -3, '"-3"'],
    ['a signed number text', '+62812', '"+62812"'],
    ['a negative amount with decimals', '-2.500,5', '"-2.500,5"'],
    ['a phone number with spaces is not a plain number', '+62 812 3456', `"'+62 812 3456"`],
    ['a formula with a quotation mark', '=HYPERLINK("x")', `"'=HYPERLINK(""x"")"`],
    ['an equals sign later in the text', 'a=b', '"a=b"'],
    ['only blanks', '   ', '"   "'],
  ])('%s', (_case, value, expected) => {
    expect(csvCell(value)).toBe(expected);
  });
});

describe('csvText', () => {
  it('opens with the byte order mark, a bare header line and LF between lines, none after the last', () => {
    const text = csvText(
      ['ID Transaksi', 'Jumlah'],
      [
        ['1', 'Rp 1.000'],
        ['-3', 'Rp 2.500,5'],
      ],
    );
    expect(text).toBe('\uFEFFID Transaksi,Jumlah\n"1","Rp 1.000"\n"-3","Rp 2.500,5"');
    expect(text).not.toContain('\r');
  });

  it('holds the header line only when there are no rows', () => {
    expect(csvText(['Nama Produk', 'Deskripsi'], [])).toBe('\uFEFFNama Produk,Deskripsi');
  });
});
