// Columns of the wide expense table, with their width bounds and defaults in CSS pixels. The defaults add
// up to 850 px, so the row's delete button stays inside the default 1280 px window beside the sidebar.
import type { ColumnSpec } from '@/lib/list/columns';

export type ExpenseColumnId = 'jumlah' | 'deskripsi' | 'kategori' | 'metode-pembayaran' | 'tanggal' | 'aksi';

export const EXPENSE_COLUMNS: readonly ColumnSpec<ExpenseColumnId>[] = [
  { id: 'jumlah', header: 'Jumlah', minWidth: 100, maxWidth: 300, defaultWidth: 120 },
  { id: 'deskripsi', header: 'Deskripsi', minWidth: 150, maxWidth: 400, defaultWidth: 220 },
  { id: 'kategori', header: 'Kategori', minWidth: 90, maxWidth: 250, defaultWidth: 120 },
  { id: 'metode-pembayaran', header: 'Metode Pembayaran', minWidth: 100, maxWidth: 250, defaultWidth: 120 },
  { id: 'tanggal', header: 'Tanggal', minWidth: 130, maxWidth: 350, defaultWidth: 160 },
  { id: 'aksi', header: 'Aksi', minWidth: 100, maxWidth: 250, defaultWidth: 110 },
];
