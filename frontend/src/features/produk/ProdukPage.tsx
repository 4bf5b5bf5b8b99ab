// The products page: stock counts, search, the list (table or cards), paging, and the product dialog.
import { ListPager } from '@/components/list/ListPager';
import { ListToolbar } from '@/components/list/ListToolbar';
import { ListEmpty, ListError, ListLoading } from '@/components/list/ListStatus';
import { SummaryCards } from '@/components/list/SummaryCards';
import { PageHeading } from '@/components/PageHeading';
import { ExportMenu, useProductExport } from '@/features/exports';
import { formatNumber } from '@/lib/format/money';
import { useMediaQuery, WIDE_LAYOUT_QUERY } from '@/lib/hooks/useMediaQuery';
import { ProductCardList } from './components/ProductCardList';
import { ProductFormDialog } from './components/ProductFormDialog';
import { ProductTable } from './components/ProductTable';
import { useProductEditor } from './useProductEditor';
import { useProductList, type ProductList } from './useProductList';

export const SEARCH_MAX_LENGTH = 200;

function ProductListArea({ list, isWide, editor }: { list: ProductList; isWide: boolean; editor: ReturnType<typeof useProductEditor> }) {
  if (list.error) return <ListError text={list.error} onRetry={list.refresh} />;
  if (list.loading) return <ListLoading label="Memuat produk" />;
  if (list.total === 0) return <ListEmpty text={list.search.trim() ? 'Tidak ada produk yang ditemukan' : 'Belum ada produk'} />;
  return isWide ? (
    <ProductTable rows={list.data} deletingId={editor.deletingId} onEdit={editor.openEdit} onDelete={(id) => void editor.remove(id)} />
  ) : (
    <ProductCardList rows={list.data} onEdit={editor.openEdit} />
  );
}

export default function ProdukPage() {
  const list = useProductList();
  const editor = useProductEditor(list.refresh);
  const isWide = useMediaQuery(WIDE_LAYOUT_QUERY);
  const listExport = useProductExport(`${list.scopeKey}|${list.search.trim()}`, { search: list.settledSearch });
  const { counts } = list;
  return (
    <div className="flex flex-col gap-4 p-4">
      <PageHeading title="Produk" description="Kelola inventori dan stok produk" />
      <SummaryCards
        label="Ringkasan stok"
        figures={[
          { label: 'Total Produk', value: formatNumber(counts.total) },
          { label: 'Stok Tersedia', value: formatNumber(counts.inStock) },
          { label: 'Stok Menipis', value: formatNumber(counts.lowStock) },
          { label: 'Habis', value: formatNumber(counts.outOfStock) },
        ]}
      />
      <ListToolbar
        search={list.search}
        setSearch={list.setSearch}
        noun="produk"
        maxLength={SEARCH_MAX_LENGTH}
        addLabel="Tambah Produk"
        onAdd={editor.openCreate}
        isWide={isWide}
      />
      <ExportMenu listExport={listExport} isDisabled={list.total === 0 || list.loading} />
      {listExport.exportError && !list.error ? <ListError text={listExport.exportError} onRetry={list.refresh} /> : null}
      <ProductListArea list={list} isWide={isWide} editor={editor} />
      <ListPager
        currentPage={list.currentPage}
        totalPages={list.totalPages}
        total={list.total}
        pageSize={list.pageSize}
        onPageSizeChange={list.setPageSize}
        setCurrentPage={list.setCurrentPage}
        noun="produk"
      />
      <ProductFormDialog product={editor.editing} isOpen={editor.dialogOpen} onClose={editor.closeDialog} onSuccess={list.refresh} />
    </div>
  );
}
