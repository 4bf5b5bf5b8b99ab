// The store's discount codes: counts, search, the cards with copy, edit and delete, paging, and the dialog.
import { LuTag } from 'react-icons/lu';
import { ListToolbar } from '@/components/list/ListToolbar';
import { ListError, ListLoading } from '@/components/list/ListStatus';
import { SummaryCards } from '@/components/list/SummaryCards';
import { PageHeading } from '@/components/PageHeading';
import { formatNumber } from '@/lib/format/money';
import { useMediaQuery, WIDE_LAYOUT_QUERY } from '@/lib/hooks/useMediaQuery';
import { DiscountCards } from './components/DiscountCards';
import { DiscountFormDialog } from './components/DiscountFormDialog';
import { DiscountPager } from './components/DiscountPager';
import { useDiscountEditor, type DiscountEditor } from './useDiscountEditor';
import { SEARCH_MAX_LENGTH, useDiscountList, type DiscountList } from './useDiscountList';

function DiscountListArea({ list, editor }: { list: DiscountList; editor: DiscountEditor }) {
  if (list.error) return <ListError text={list.error} onRetry={list.refresh} />;
  if (list.loading) return <ListLoading label="Memuat diskon" />;
  if (list.data.length === 0) {
    return (
      <div className="flex flex-col items-center gap-2 py-16 text-muted">
        <LuTag aria-hidden="true" className="size-8" />
        <p>{list.search.trim() ? 'Tidak ada diskon yang ditemukan' : 'Belum ada diskon'}</p>
      </div>
    );
  }
  return <DiscountCards rows={list.data} editor={editor} />;
}

export default function DiskonPage() {
  const list = useDiscountList();
  const editor = useDiscountEditor(list.refresh);
  const isWide = useMediaQuery(WIDE_LAYOUT_QUERY);
  const count = formatNumber(list.total);
  return (
    <div className="flex flex-col gap-4 p-4">
      <PageHeading title="Diskon" description="Kelola kode diskon dan promo penjualan" />
      <SummaryCards
        label="Ringkasan diskon"
        figures={[
          { label: 'Total Diskon', value: count },
          { label: 'Aktif', value: count },
          { label: 'Digunakan Hari Ini', value: '-' },
          { label: 'Total Penghematan', value: '-' },
        ]}
      />
      <ListToolbar
        search={list.search}
        setSearch={list.setSearch}
        noun="diskon"
        maxLength={SEARCH_MAX_LENGTH}
        addLabel="Tambah Diskon"
        onAdd={editor.openCreate}
        isWide={isWide}
      />
      <DiscountListArea list={list} editor={editor} />
      <DiscountPager list={list} />
      <DiscountFormDialog discount={editor.editing} isOpen={editor.dialogOpen} onClose={editor.closeDialog} onSuccess={list.refresh} />
    </div>
  );
}
