import * as XLSX from '@e965/xlsx';
import { describe, expect, it } from 'vitest';
import { buildWorkbook } from './fileJobs';
import { EXPENSE_EXPORT, type ExportList, PRODUCT_EXPORT, TRANSACTION_EXPORT } from './listColumns';
import { expense, item, product, sale } from './testRows';

const texts = <Row>(list: ExportList<Row>, row: Row) => list.columns.map((column) => column.text(row));
const pdfTexts = <Row>(list: ExportList<Row>, row: Row) => list.pdfColumns.map((column) => column.text(row));
const sheetCells = <Row>(list: ExportList<Row>, row: Row) => list.columns.map((column) => column.sheet(row));

// The workbook read back as SheetJS sees it: the header row's keys in order and every cell's type.
async function readBack<Row>(list: ExportList<Row>, rows: Row[]) {
  const bytes = await buildWorkbook({
    kind: 'xlsx',
    sheetName: list.sheetName,
    headers: list.columns.map((column) => column.header),
    rows: rows.map((row) => list.columns.map((column) => column.sheet(row) ?? null)),
  });
  const book = XLSX.read(new Uint8Array(bytes), { type: 'array' });
  const sheet = book.Sheets[list.sheetName];
  return { book, sheet, records: XLSX.utils.sheet_to_json<Record<string, unknown>>(sheet, { defval: null }) };
}

describe('transactions', () => {
  const voided = sale({
    id: 42,
    items: [item(2), item(3)],
    total_amount: 1250000.5,
    voided_at: '2026-12-14T05:00:00.000Z',
    void_reason: 'Salah input',
  });

  it('writes the id, item count, money, local time, status and reason', () => {
    expect(texts(TRANSACTION_EXPORT, voided)).toEqual(['42', '5', 'Rp 1.250.000,5', '14 Des 2026, 10.30', 'Dibatalkan', 'Salah input']);
    expect(texts(TRANSACTION_EXPORT, sale({ id: -3, items: undefined }))).toEqual(['-3', '0', 'Rp 0', '14 Des 2026, 10.30', 'Aktif', '']);
  });

  it('leaves the reason out of the PDF', () => {
    expect(TRANSACTION_EXPORT.pdfColumns.map((column) => [column.header, column.width])).toEqual([
      ['ID', 20],
      ['Barang', 20],
      ['Jumlah', 35],
      ['Tanggal', 65],
      ['Status', 40],
    ]);
    expect(pdfTexts(TRANSACTION_EXPORT, voided)).toEqual(['42', '5', 'Rp 1.250.000,5', '14 Des 2026, 10.30', 'Dibatalkan']);
  });

  it('holds the count and the amount as numbers in the sheet, the id as text', async () => {
    expect(sheetCells(TRANSACTION_EXPORT, voided)).toEqual(['42', 5, 1250000.5, '14 Des 2026, 10.30', 'Dibatalkan', 'Salah input']);
    const { sheet, records } = await readBack(TRANSACTION_EXPORT, [voided]);
    expect(Object.keys(records[0])).toEqual(['ID Transaksi', 'Total Barang', 'Jumlah', 'Tanggal', 'Status', 'Alasan Pembatalan']);
    expect(['A2', 'B2', 'C2', 'D2'].map((address) => sheet[address].t)).toEqual(['s', 'n', 'n', 's']);
  });
});

describe('products', () => {
  const plain = product({ name: 'Teh', description: '', bundle_quantity: null, bundle_price: null });

  it('writes 0 and the money of 0 for absent bundle values, "-" for an empty description', () => {
    expect(texts(PRODUCT_EXPORT, product())).toEqual(['Kopi Susu', 'Gula aren', '12', 'Rp 15.000', 'Rp 9.000', '3', 'Rp 13.000']);
    expect(texts(PRODUCT_EXPORT, plain)).toEqual(['Teh', '-', '12', 'Rp 15.000', 'Rp 9.000', '0', 'Rp 0']);
    expect(pdfTexts(PRODUCT_EXPORT, plain)).toEqual(['Teh', '-', '12', 'Rp 15.000', 'Rp 9.000', '0', 'Rp 0']);
  });

  it('keeps the column order when the first row has no bundle values, and leaves those cells empty', async () => {
    const { sheet, records } = await readBack(PRODUCT_EXPORT, [plain, product()]);
    expect(Object.keys(records[0])).toEqual(['Nama Produk', 'Deskripsi', 'Stok', 'Harga', 'COGS', 'Jumlah Bundle', 'Harga Bundle']);
    expect(records[0]).toMatchObject({ 'Jumlah Bundle': null, 'Harga Bundle': null });
    expect(sheet.F2).toBeUndefined();
    expect(records[1]).toMatchObject({ Stok: 12, Harga: 15000, COGS: 9000, 'Jumlah Bundle': 3, 'Harga Bundle': 13000 });
    expect(['C3', 'D3', 'E3', 'F3', 'G3'].map((address) => sheet[address].t)).toEqual(['n', 'n', 'n', 'n', 'n']);
  });

  it('gives the PDF columns 205 mm, the last one from x 189', () => {
    expect(PRODUCT_EXPORT.pdfColumns.map((column) => column.header)).toEqual([
      'Nama',
      'Deskripsi',
      'Stok',
      'Harga',
      'COGS',
      'Bundle Qty',
      'Bundle Price',
    ]);
    expect(PRODUCT_EXPORT.pdfColumns.reduce((sum, column) => sum + column.width, 0)).toBe(205);
  });
});

describe('expenses', () => {
  it('writes the stored codes, not their labels, and empty cells for absent texts', () => {
    expect(texts(EXPENSE_EXPORT, expense())).toEqual(['Rp 250.000', 'Listrik', 'tagihan', 'transfer', '14 Des 2026']);
    expect(texts(EXPENSE_EXPORT, expense({ description: null, category: null, payment_method: null }))).toEqual([
      'Rp 250.000',
      '',
      '',
      '',
      '14 Des 2026',
    ]);
    expect(EXPENSE_EXPORT.pdfColumns.map((column) => [column.header, column.width])).toEqual([
      ['Jumlah', 35],
      ['Deskripsi', 50],
      ['Kategori', 30],
      ['Metode', 30],
      ['Tanggal', 45],
    ]);
  });

  it('holds the amount as a number in the sheet "Pengeluaran"', async () => {
    const { book, records } = await readBack(EXPENSE_EXPORT, [expense()]);
    expect(book.SheetNames).toEqual(['Pengeluaran']);
    expect(records).toEqual([
      { Jumlah: 250000, Deskripsi: 'Listrik', Kategori: 'tagihan', 'Metode Pembayaran': 'transfer', Tanggal: '14 Des 2026' },
    ]);
  });
});

describe('an empty list', () => {
  it('gives an empty sheet without a header row', async () => {
    const { sheet, records } = await readBack(PRODUCT_EXPORT, []);
    expect(records).toEqual([]);
    expect(sheet.A1).toBeUndefined();
  });
});
