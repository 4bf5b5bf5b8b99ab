// Columns of the wide expense table, with their width bounds and defaults in CSS pixels.
import type { ColumnSpec } from '@/lib/list/columns';

export type ExpenseColumnId = 'jumlah' | 'deskripsi' | 'kategori' | 'metode-pembayaran' | 'tanggal' | 'aksi';

export const EXPENSE_COLUMNS: readonly ColumnSpec<ExpenseColumnId>[] = [
  { id: 'jumlah', header: 'Jumlah', minWidth: 120, maxWidth: 300, defaultWidth: 150 },
  { id: 'deskripsi', header: 'Deskripsi', minWidth: 150, maxWidth: 400, defaultWidth: 250 },
  { id: 'kategori', header: 'Kategori', minWidth: 120, maxWidth: 250, defaultWidth: 150 },
  { id: 'metode-pembayaran', header: 'Metode Pembayaran', minWidth: 130, maxWidth: 250, defaultWidth: 160 },
  { id: 'tanggal', header: 'Tanggal', minWidth: 150, maxWidth: 350, defaultWidth: 200 },
  { id: 'aksi', header: 'Aksi', minWidth: 100, maxWidth: 250, defaultWidth: 120 },
];
