import './testSupport/pinTimeZone';
import { describe, expect, it } from 'vitest';
import { formatPrintMoney, formatReceiptDate, printerTwoColumn, requireStoreName, toPrinterAscii, wrapPrinterText } from './printerText';

describe('toPrinterAscii', () => {
  it.each([
    ['Café Sényum', 'Cafe Senyum'],
    ['  Toko\t\tMaju\r\nJaya  ', 'Toko Maju Jaya'],
    ['Rp\u00a035.000', 'Rp 35.000'],
    ['Kopi ☕ Susu 🍞🧀 Enak', 'Kopi Susu Enak'],
    ['Sri’s Bakery', "Sri's Bakery"],
    ['Sambal pedas ½ kg', 'Sambal pedas 1/2 kg'],
    ['Gula ¼ kg, ¾ kg', 'Gula 1/4 kg, 3/4 kg'],
    ['Crème brûlée', 'Creme brulee'],
    ['Jalapeño', 'Jalapeno'],
    ['Diskon 10–20%', 'Diskon 10-20%'],
    ['Paket — hemat', 'Paket - hemat'],
    ['“Spesial” ‘baru’', `"Spesial" 'baru'`],
    ['Harga €5 / £4', 'Harga EUR5 / GBP4'],
    ['Straße, Smørrebrød, Łódź', 'Strasse, Smorrebrod, Lodz'],
    ['2 × 3 • Merk™ …', '2 x 3 * MerkTM ...'],
    ['ＡＢＣ１２３', 'ABC123'],
    ['東京', ''],
    ['A\u001bi\u001dV\u0000B', 'A i V B'],
    ['Ñoño Ärger', 'Nono Arger'],
    [null, ''],
    [undefined, ''],
  ])('%j folds to %j', (input, expected) => {
    expect(toPrinterAscii(input)).toBe(expected);
  });
});

describe('wrapPrinterText', () => {
  const forty = 'A'.repeat(40);
  it.each([
    ['fits exactly', 'x'.repeat(32), 32, 'x'.repeat(32)],
    ['breaks at the last space at or before column 32', 'Kopi susu gula aren dengan es batu', 32, 'Kopi susu gula aren dengan es\r\nbatu'],
    ['a space at column 32 ends a full line', `${'a'.repeat(32)} b`, 32, `${'a'.repeat(32)}\r\nb`],
    ['hard cut of a 40-letter word', forty, 32, `${'A'.repeat(32)}\r\n${'A'.repeat(8)}`],
    ['hard cut at 48 columns', 'B'.repeat(100), 48, `${'B'.repeat(48)}\r\n${'B'.repeat(48)}\r\nBBBB`],
    ['a long word after a short one', `ab ${forty}`, 32, `ab\r\n${'A'.repeat(32)}\r\n${'A'.repeat(8)}`],
    ['48 columns keep what 32 would wrap', 'Kopi susu gula aren dengan es batu', 48, 'Kopi susu gula aren dengan es batu'],
    ['empty text', '   ', 32, ''],
  ])('%s', (_, input, width, expected) => {
    expect(wrapPrinterText(input, width)).toBe(expected);
  });

  it('wraps to 32 columns by default', () => {
    expect(wrapPrinterText('A'.repeat(33))).toBe(`${'A'.repeat(32)}\r\nA`);
  });
});

describe('printerTwoColumn', () => {
  it.each([
    ['fills the line exactly', 'TOTAL', 'Rp 35.000', 32, `TOTAL${' '.repeat(18)}Rp 35.000\r\n`],
    [
      'one space when label, space and value are exactly the width',
      'a'.repeat(20),
      'b'.repeat(11),
      32,
      `${'a'.repeat(20)} ${'b'.repeat(11)}\r\n`,
    ],
    ['48 columns', 'No.', '#123', 48, `No.${' '.repeat(41)}#123\r\n`],
    [
      'an item line one character too long moves its value below',
      '120 x Rp 1.250.000',
      'Rp 150.000.000',
      32,
      `120 x Rp 1.250.000\r\n${'Rp 150.000.000'.padStart(32)}\r\n`,
    ],
    [
      'a long label wraps as text',
      'Pembayaran dengan transfer bank antar rekening',
      'Rp 5.000',
      32,
      `Pembayaran dengan transfer bank\r\nantar rekening\r\n${'Rp 5.000'.padStart(32)}\r\n`,
    ],
    [
      'a value wider than the line wraps, right-aligned',
      'X',
      'v'.repeat(40),
      32,
      `X\r\n${'v'.repeat(32)}\r\n${'v'.repeat(8).padStart(32)}\r\n`,
    ],
    ['folds both sides', 'Café', 'Rp\u00a01', 10, 'Cafe  Rp 1\r\n'],
  ])('%s', (_, label, value, width, expected) => {
    const line = printerTwoColumn(label, value, width);
    expect(line).toBe(expected);
    for (const printed of line.split('\r\n')) expect(printed.length).toBeLessThanOrEqual(width);
  });
});

describe('requireStoreName', () => {
  it('collapses and trims, and refuses an empty name', () => {
    expect(requireStoreName('  Toko \n  Maju  ')).toBe('Toko Maju');
    for (const name of ['', '  \t ', null, undefined]) {
      expect(() => requireStoreName(name)).toThrow('Pilih toko sebelum mencetak struk.');
    }
  });
});

describe('formatPrintMoney', () => {
  it.each([
    [35000, 'Rp\u00a035.000'],
    [1_250_000.4, 'Rp\u00a01.250.000'],
    [0, 'Rp\u00a00'],
    [-1234.6, '-Rp\u00a01.235'],
    [-0.2, 'Rp\u00a00'],
    [-0, 'Rp\u00a00'],
    [Number.NaN, 'Rp\u00a00'],
    [Number.POSITIVE_INFINITY, 'Rp\u00a00'],
    ['35000', 'Rp\u00a00'],
    [undefined, 'Rp\u00a00'],
  ])('%j prints as %j', (amount, expected) => {
    expect(formatPrintMoney(amount)).toBe(expected);
  });
});

describe('formatReceiptDate', () => {
  it.each([
    ['2026-10-19T03:30:00.000Z', '19 Okt 2026, 10.30'],
    ['2026-12-31T17:05:00Z', '01 Jan 2027, 00.05'],
    ['', '-'],
    [null, '-'],
    [undefined, '-'],
    ['bukan tanggal', '-'],
  ])('%j shows as %j in the device time zone', (value, expected) => {
    expect(formatReceiptDate(value)).toBe(expected);
  });
});
