import * as XLSX from '@e965/xlsx';
import { describe, expect, it } from 'vitest';
import { XLSX_INVALID_TEXT } from './checkXlsxArchive';
import { SHEET_TOO_LARGE_TEXT, spreadsheetText, SPREADSHEET_TEXT_TOO_LONG, TOO_MANY_SHEETS_TEXT } from './spreadsheetText';
import { grid, workbookBytes } from './xlsxFixtures';

const read = (sheets: Record<string, unknown[][]>) => spreadsheetText(workbookBytes(sheets), XLSX);

describe('spreadsheetText', () => {
  it('gives each sheet as "Lembar: <name>" with its CSV, joined by an empty line', () => {
    expect(read({ Penjualan: [['Produk', 'Jumlah'], ['Kopi', 3]], Stok: [['Teh', 5]] })).toBe('Lembar: Penjualan\nProduk,Jumlah\nKopi,3\n\nLembar: Stok\nTeh,5');
  });

  it.each([
    ['200 rows and 30 columns are read', { A: grid(200, 30, () => 1) }, null],
    ['three sheets are read', { A: [[1]], B: [[2]], C: [[3]] }, null],
    ['201 rows are refused', { A: grid(201, 1, () => 1) }, SHEET_TOO_LARGE_TEXT],
    ['31 columns are refused', { A: grid(1, 31, () => 1) }, SHEET_TOO_LARGE_TEXT],
    // Far past the parsed rows: the full range still tells.
    ['5,000 rows are refused', { A: grid(5_000, 1, () => 1) }, SHEET_TOO_LARGE_TEXT],
    ['four sheets are refused', { A: [[1]], B: [[2]], C: [[3]], D: [[4]] }, TOO_MANY_SHEETS_TEXT],
    ['a text past 20,000 characters is refused', { A: grid(100, 3, () => 'x'.repeat(70)) }, SPREADSHEET_TEXT_TOO_LONG],
  ])('%s', (_name, sheets, failure) => {
    if (failure) expect(() => read(sheets)).toThrow(failure);
    else expect(read(sheets)).toMatch(/^Lembar: A\n/);
  });

  it('reads a formula as its kept value and markup as plain text', () => {
    const sheet = XLSX.utils.aoa_to_sheet([[2, 3, '<img src=x onerror=alert(1)>']]);
    sheet.D1 = { t: 'n', v: 5, f: 'A1+B1' };
    sheet['!ref'] = 'A1:D1';
    const book = XLSX.utils.book_new();
    XLSX.utils.book_append_sheet(book, sheet, 'A');
    const text = spreadsheetText(new Uint8Array(XLSX.write(book, { type: 'array', bookType: 'xlsx' }) as ArrayBuffer), XLSX);
    expect(text).toBe('Lembar: A\n2,3,<img src=x onerror=alert(1)>,5');
  });

  it('keeps sheets and headers named like object members harmless', () => {
    // Built with fromEntries, so "__proto__" is a sheet's own name and not the literal's prototype.
    const sheets = Object.fromEntries([
      ['__proto__', [['__proto__', 'constructor', 'polluted'], ['a', 'b', 'yes']]],
      ['constructor', [['__proto__', 'polluted'], [1, 2]]],
    ]) as Record<string, unknown[][]>;
    const text = read(sheets);
    // The reader cannot keep a sheet under that name, so it shows empty; what matters is that nothing leaks.
    expect(text.startsWith('Lembar: __proto__\n')).toBe(true);
    expect(text.endsWith('\n\nLembar: constructor\n__proto__,polluted\n1,2')).toBe(true);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });

  it('refuses bytes that are no archive before parsing them', () => {
    expect(() => spreadsheetText(new TextEncoder().encode('Produk,Jumlah\nKopi,3'), XLSX)).toThrow(XLSX_INVALID_TEXT);
  });

  it('reads a 5 MB spreadsheet and refuses it by its text length, not by failing', () => {
    // Random cell texts keep the archive near 5 MB, within the entry and size bounds.
    const random = () => Math.random().toString(36).slice(2);
    const bytes = workbookBytes({ A: grid(200, 30, () => Array.from({ length: 100 }, random).join('').slice(0, 830)) });
    expect(bytes.length).toBeGreaterThan(5_000_000);
    expect(bytes.length).toBeLessThanOrEqual(5_242_880);
    expect(() => spreadsheetText(bytes, XLSX)).toThrow(SPREADSHEET_TEXT_TOO_LONG);
  });
});
