// Columns of the wide products table, with their width bounds and defaults in CSS pixels.
import type { ColumnSpec } from '@/lib/list/columns';

export type ProductColumnId = 'nama-produk' | 'deskripsi' | 'stok' | 'harga' | 'hpp' | 'jumlah-bundle' | 'harga-bundle' | 'status' | 'aksi';

export const PRODUCT_COLUMNS: readonly ColumnSpec<ProductColumnId>[] = [
  { id: 'nama-produk', header: 'Nama Produk', minWidth: 150, maxWidth: 400, defaultWidth: 180 },
  { id: 'deskripsi', header: 'Deskripsi', minWidth: 150, maxWidth: 500, defaultWidth: 250 },
  { id: 'stok', header: 'Stok', minWidth: 80, maxWidth: 200, defaultWidth: 100 },
  { id: 'harga', header: 'Harga', minWidth: 100, maxWidth: 250, defaultWidth: 120 },
  { id: 'hpp', header: 'HPP', minWidth: 100, maxWidth: 250, defaultWidth: 120 },
  { id: 'jumlah-bundle', header: 'Jumlah Bundle', minWidth: 100, maxWidth: 250, defaultWidth: 120 },
  { id: 'harga-bundle', header: 'Harga Bundle', minWidth: 100, maxWidth: 250, defaultWidth: 120 },
  { id: 'status', header: 'Status', minWidth: 100, maxWidth: 250, defaultWidth: 120 },
  { id: 'aksi', header: 'Aksi', minWidth: 100, maxWidth: 250, defaultWidth: 120 },
];
