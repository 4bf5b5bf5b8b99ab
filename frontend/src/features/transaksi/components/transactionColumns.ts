// Columns of the wide sales table with their width limits in CSS pixels. The defaults add up to 886 px, so
// the whole table, "Aksi" included, fits the main area of the default 1280 px window beside the sidebar;
// headers and dates wrap inside their column rather than widen it.
export const TRANSACTION_COLUMNS = [
  { id: 'id-transaksi', header: 'ID Transaksi', min: 90, max: 300, initial: 100 },
  { id: 'total-barang', header: 'Total Barang', min: 80, max: 250, initial: 90 },
  { id: 'jumlah', header: 'Total Harga', min: 100, max: 300, initial: 120 },
  { id: 'profit', header: 'Profit', min: 100, max: 300, initial: 115 },
  { id: 'diskon', header: 'Diskon', min: 90, max: 250, initial: 105 },
  { id: 'metode-pembayaran', header: 'Metode Pembayaran', min: 100, max: 250, initial: 120 },
  { id: 'tanggal', header: 'Tanggal', min: 130, max: 350, initial: 160 },
  { id: 'aksi', header: 'Aksi', min: 72, max: 180, initial: 76 },
] as const;

export type ColumnId = (typeof TRANSACTION_COLUMNS)[number]['id'];

export const DEFAULT_COLUMN_WIDTHS = Object.fromEntries(TRANSACTION_COLUMNS.map((column) => [column.id, column.initial])) as Record<
  ColumnId,
  number
>;
