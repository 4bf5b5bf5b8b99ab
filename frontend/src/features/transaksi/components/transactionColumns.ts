// Columns of the wide sales table with their width limits in CSS pixels.
export const TRANSACTION_COLUMNS = [
  { id: 'id-transaksi', header: 'ID Transaksi', min: 120, max: 300, initial: 150 },
  { id: 'total-barang', header: 'Total Barang', min: 100, max: 250, initial: 130 },
  { id: 'jumlah', header: 'Total Harga', min: 120, max: 300, initial: 150 },
  { id: 'profit', header: 'Profit', min: 120, max: 300, initial: 150 },
  { id: 'diskon', header: 'Diskon', min: 120, max: 250, initial: 150 },
  { id: 'metode-pembayaran', header: 'Metode Pembayaran', min: 130, max: 250, initial: 160 },
  { id: 'tanggal', header: 'Tanggal', min: 150, max: 350, initial: 200 },
  { id: 'aksi', header: 'Aksi', min: 72, max: 180, initial: 76 },
] as const;

export type ColumnId = (typeof TRANSACTION_COLUMNS)[number]['id'];

export const DEFAULT_COLUMN_WIDTHS = Object.fromEntries(TRANSACTION_COLUMNS.map((column) => [column.id, column.initial])) as Record<
  ColumnId,
  number
>;
