// The store's expense book: period, four totals, search, the list (table or cards), paging and the dialog.
import { ListPager } from '@/components/list/ListPager';
import { ListToolbar } from '@/components/list/ListToolbar';
import { ListEmpty, ListError, ListLoading } from '@/components/list/ListStatus';
import { SummaryCards } from '@/components/list/SummaryCards';
import { PageHeading } from '@/components/PageHeading';
import { PeriodSelector } from '@/components/PeriodSelector';
import { ExportMenu, useExpenseExport } from '@/features/exports';
import { formatNumber, formatRupiah } from '@/lib/format/money';
import { useMediaQuery, WIDE_LAYOUT_QUERY } from '@/lib/hooks/useMediaQuery';
import { ExpenseCards } from './components/ExpenseCards';
import { ExpenseFormDialog } from './components/ExpenseFormDialog';
import { ExpenseTable } from './components/ExpenseTable';
import { useExpenseEditor, type ExpenseEditor } from './useExpenseEditor';
import { SEARCH_MAX_LENGTH, useExpenseList, type ExpenseList } from './useExpenseList';

function ExpenseListArea({ list, isWide, editor }: { list: ExpenseList; isWide: boolean; editor: ExpenseEditor }) {
  if (list.error) return <ListError text={list.error} onRetry={list.refresh} />;
  if (list.loading) return <ListLoading label="Memuat pengeluaran" />;
  if (list.total === 0) return <ListEmpty text={list.search.trim() ? 'Tidak ada pengeluaran yang ditemukan' : 'Belum ada pengeluaran'} />;
  return isWide ? <ExpenseTable rows={list.data} editor={editor} /> : <ExpenseCards rows={list.data} editor={editor} />;
}

export default function PengeluaranPage() {
  const list = useExpenseList();
  const editor = useExpenseEditor(list.refresh);
  const isWide = useMediaQuery(WIDE_LAYOUT_QUERY);
  const { totals, period, filter } = list;
  const listExport = useExpenseExport(`${filter.scope}|${filter.typedSearch}|${filter.startDate}|${filter.endDate}`, {
    search: filter.search,
    startDate: filter.startDate,
    endDate: filter.endDate,
  });
  return (
    <div className="flex flex-col gap-4 p-4">
      <PageHeading
        title="Pengeluaran"
        description="Kelola catatan pengeluaran bisnis"
        suffix={period.headingSuffix ? <span className="text-base font-normal text-muted">{period.headingSuffix}</span> : undefined}
      />
      <PeriodSelector {...period} />
      <SummaryCards
        label="Ringkasan pengeluaran"
        figures={[
          { label: 'Total Pengeluaran', value: formatNumber(totals.total) },
          { label: 'Total Jumlah', value: formatRupiah(totals.totalAmount) },
          { label: 'Total Transaksi', value: formatNumber(totals.total) },
          { label: 'Rata-rata', value: formatRupiah(totals.average) },
        ]}
      />
      <ListToolbar
        search={list.search}
        setSearch={list.setSearch}
        noun="pengeluaran"
        maxLength={SEARCH_MAX_LENGTH}
        addLabel="Tambah Pengeluaran"
        onAdd={editor.openCreate}
        isWide={isWide}
      />
      <ExportMenu listExport={listExport} isDisabled={list.total === 0 || list.loading} />
      {listExport.exportError && !list.error ? <ListError text={listExport.exportError} onRetry={list.refresh} /> : null}
      <ExpenseListArea list={list} isWide={isWide} editor={editor} />
      <ListPager
        currentPage={list.currentPage}
        totalPages={list.totalPages}
        total={list.total}
        pageSize={list.pageSize}
        onPageSizeChange={list.setPageSize}
        setCurrentPage={list.setCurrentPage}
        noun="pengeluaran"
      />
      <ExpenseFormDialog expense={editor.editing} isOpen={editor.dialogOpen} onClose={editor.closeDialog} onSuccess={list.refresh} />
    </div>
  );
}
