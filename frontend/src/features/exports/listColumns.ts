// The three exported lists: file stem, sheet name, report title and their columns in each format.
import type { Expense, Product, Transaction } from '@/lib/api/records';
import { formatDateTime } from '@/lib/format/formatDateTime';
import { formatCalendarDate } from '@/lib/format/calendarDate';
import { formatRupiah } from '@/lib/format/formatRupiah';

export type SheetValue = string | number | undefined;

// One column of the CSV file and the workbook: the same header, a text cell and a sheet cell.
export interface TableColumn<Row> {
  header: string;
  text: (row: Row) => string;
  sheet: (row: Row) => SheetValue;
}

export interface PdfColumn<Row> {
  header: string;
  width: number; // millimetres
  text: (row: Row) => string;
}

export interface ExportList<Row> {
  stem: string;
  sheetName: string;
  title: string;
  columns: readonly TableColumn<Row>[];
  pdfColumns: readonly PdfColumn<Row>[];
}

const textOf = (value: string | null | undefined): string => value ?? '';
const numberOf = (value: number | null | undefined): number | undefined => (typeof value === 'number' ? value : undefined);
const moneyOf = (value: number | null | undefined): string => (typeof value === 'number' ? formatRupiah(value) : '');
const countOf = (value: number | null | undefined): string => (typeof value === 'number' ? String(value) : '');

export function itemCount(transaction: Pick<Transaction, 'items'>): number {
  return (transaction.items ?? []).reduce((sum, item) => sum + (item.quantity ?? 0), 0);
}

export function transactionStatus(transaction: Pick<Transaction, 'voided_at'>): string {
  return transaction.voided_at ? 'Dibatalkan' : 'Aktif';
}

// One column of the CSV and the workbook whose sheet cell is its text.
const textColumn = <Row>(header: string, text: (row: Row) => string): TableColumn<Row> => ({ header, text, sheet: text });

const transactionId = (row: Transaction) => countOf(row.id);
const transactionItems = (row: Transaction) => String(itemCount(row));
const transactionAmount = (row: Transaction) => moneyOf(row.total_amount);
const transactionDate = (row: Transaction) => formatDateTime(row.created_at);

export const TRANSACTION_EXPORT: ExportList<Transaction> = {
  stem: 'transaksi',
  sheetName: 'Transaksi',
  title: 'Laporan Transaksi',
  columns: [
    // The id is not a number column: the sheet holds it as text.
    textColumn('ID Transaksi', transactionId),
    { header: 'Total Barang', text: transactionItems, sheet: itemCount },
    { header: 'Jumlah', text: transactionAmount, sheet: (row) => numberOf(row.total_amount) },
    textColumn('Tanggal', transactionDate),
    textColumn('Status', transactionStatus),
    textColumn('Alasan Pembatalan', (row) => textOf(row.void_reason)),
  ],
  pdfColumns: [
    { header: 'ID', width: 20, text: transactionId },
    { header: 'Barang', width: 20, text: transactionItems },
    { header: 'Jumlah', width: 35, text: transactionAmount },
    { header: 'Tanggal', width: 65, text: transactionDate },
    { header: 'Status', width: 40, text: transactionStatus },
  ],
};

const productName = (row: Product) => textOf(row.name);
const productDescription = (row: Product) => row.description || '-';
const productStock = (row: Product) => countOf(row.stock);
const productPrice = (row: Product) => moneyOf(row.price);
const productCogs = (row: Product) => moneyOf(row.cogs);
const bundleQuantity = (row: Product) => String(row.bundle_quantity ?? 0);
const bundlePrice = (row: Product) => formatRupiah(row.bundle_price ?? 0);

export const PRODUCT_EXPORT: ExportList<Product> = {
  stem: 'produk',
  sheetName: 'Produk',
  title: 'Laporan Produk',
  columns: [
    textColumn('Nama Produk', productName),
    textColumn('Deskripsi', productDescription),
    { header: 'Stok', text: productStock, sheet: (row) => numberOf(row.stock) },
    { header: 'Harga', text: productPrice, sheet: (row) => numberOf(row.price) },
    { header: 'COGS', text: productCogs, sheet: (row) => numberOf(row.cogs) },
    // Absent bundle values read 0 as text but stay empty cells in the sheet.
    { header: 'Jumlah Bundle', text: bundleQuantity, sheet: (row) => numberOf(row.bundle_quantity) },
    { header: 'Harga Bundle', text: bundlePrice, sheet: (row) => numberOf(row.bundle_price) },
  ],
  // 205 mm in all, past the 182 mm between the margins: the last column starts at x 189.
  pdfColumns: [
    { header: 'Nama', width: 40, text: productName },
    { header: 'Deskripsi', width: 40, text: productDescription },
    { header: 'Stok', width: 15, text: productStock },
    { header: 'Harga', width: 30, text: productPrice },
    { header: 'COGS', width: 30, text: productCogs },
    { header: 'Bundle Qty', width: 20, text: bundleQuantity },
    { header: 'Bundle Price', width: 30, text: bundlePrice },
  ],
};

// Category and payment method are written as the stored codes, not as their labels.
const expenseAmount = (row: Expense) => moneyOf(row.amount);
const expenseDescription = (row: Expense) => textOf(row.description);
const expenseCategory = (row: Expense) => textOf(row.category);
const expenseMethod = (row: Expense) => textOf(row.payment_method);
const expenseDate = (row: Expense) => formatCalendarDate(row.date);

export const EXPENSE_EXPORT: ExportList<Expense> = {
  stem: 'pengeluaran',
  sheetName: 'Pengeluaran',
  title: 'Laporan Pengeluaran',
  columns: [
    { header: 'Jumlah', text: expenseAmount, sheet: (row) => numberOf(row.amount) },
    textColumn('Deskripsi', expenseDescription),
    textColumn('Kategori', expenseCategory),
    textColumn('Metode Pembayaran', expenseMethod),
    textColumn('Tanggal', expenseDate),
  ],
  pdfColumns: [
    { header: 'Jumlah', width: 35, text: expenseAmount },
    { header: 'Deskripsi', width: 50, text: expenseDescription },
    { header: 'Kategori', width: 30, text: expenseCategory },
    { header: 'Metode', width: 30, text: expenseMethod },
    { header: 'Tanggal', width: 45, text: expenseDate },
  ],
};
