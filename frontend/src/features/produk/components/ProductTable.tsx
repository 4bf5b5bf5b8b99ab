// The wide layout: every product column, the name column fixed at the left, edit and delete per row.
import { Spinner } from '@heroui/react';
import { LuTrash2 } from 'react-icons/lu';
import { ListTable } from '@/components/list/ListTable';
import { RowButton } from '@/components/list/RowButton';
import type { ProductRow } from '@/lib/api/records';
import { useColumnWidths } from '@/lib/list/columns';
import { formatRupiah } from '@/lib/format/money';
import { PRODUCT_COLUMNS, type ProductColumnId } from '../productColumns';
import { ProductThumbnail } from './ProductThumbnail';
import { StockBadge } from './StockBadge';

export const TABLE_THUMBNAIL_PX = 32;

export interface ProductTableProps {
  rows: readonly ProductRow[];
  deletingId: number | null;
  onEdit: (id: number) => void;
  onDelete: (id: number) => void;
}

export function ProductTable({ rows, deletingId, onEdit, onDelete }: ProductTableProps) {
  const { widths, resize } = useColumnWidths(PRODUCT_COLUMNS);
  const renderCell = (product: ProductRow, column: ProductColumnId) => {
    switch (column) {
      case 'nama-produk':
        return (
          <span className="flex items-center gap-2">
            <ProductThumbnail url={product.photo_url} size={TABLE_THUMBNAIL_PX} />
            <span className="truncate font-medium">{product.name}</span>
          </span>
        );
      case 'deskripsi':
        return <span className="line-clamp-2 text-muted">{product.description || '-'}</span>;
      case 'stok':
        return product.stock;
      case 'harga':
        return formatRupiah(product.price);
      case 'hpp':
        return formatRupiah(product.cogs ?? 0);
      case 'jumlah-bundle':
        return product.bundle_quantity ?? 0;
      case 'harga-bundle':
        return formatRupiah(product.bundle_price ?? 0);
      case 'status':
        return <StockBadge stock={product.stock} />;
      case 'aksi': {
        const deleting = deletingId === product.id;
        return (
          <span className="flex items-center gap-1">
            <RowButton onPress={() => onEdit(product.id)}>Edit</RowButton>
            <RowButton variant="danger-soft" label="Hapus" isDisabled={deleting} onPress={() => onDelete(product.id)}>
              {deleting ? <Spinner size="sm" color="current" aria-label="Menghapus" /> : <LuTrash2 aria-hidden="true" />}
            </RowButton>
          </span>
        );
      }
    }
  };
  return (
    <ListTable
      label="Daftar produk"
      columns={PRODUCT_COLUMNS}
      widths={widths}
      onResize={resize}
      rows={rows}
      rowKey={(product) => product.id}
      renderCell={renderCell}
      stickyFirstColumn
    />
  );
}
