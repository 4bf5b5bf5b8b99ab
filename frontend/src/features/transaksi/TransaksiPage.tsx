// The store's sales history: period, search and pages; detail, edit, void and receipt reprint per sale.
import { Button, SearchField } from '@heroui/react';
import { ListPager } from '@/components/list/ListPager';
import { PageHeading } from '@/components/PageHeading';
import { PeriodSelector } from '@/components/PeriodSelector';
import { ListError, ListLoading } from '@/components/list/ListStatus';
import { ExportMenu } from '@/features/exports';
import { useMediaQuery, WIDE_LAYOUT_QUERY } from '@/lib/hooks/useMediaQuery';
import { PrintErrorBanner } from './components/PrintErrorBanner';
import { SummaryCards } from './components/SummaryCards';
import { TransactionCards } from './components/TransactionCards';
import type { RowActions } from './components/TransactionRowMenu';
import { TransactionTable } from './components/TransactionTable';
import { TransactionDetailDialog } from './detail/TransactionDetailDialog';
import { TransactionFormDialog } from './form/TransactionFormDialog';
import { PAGE_SIZES, useTransaksiPage, type TransaksiPageState } from './useTransaksiPage';

const SEARCH_MAX_LENGTH = 200;

function ListBody({ page, actions, isWide }: { page: TransaksiPageState; actions: RowActions; isWide: boolean }) {
  const { list } = page;
  if (list.loading) return <ListLoading label="Memuat transaksi" />;
  if (list.error) {
    return (
      <div className="flex flex-col items-center gap-3 py-12 text-center">
        <p role="alert">{list.error}</p>
        <Button variant="secondary" onPress={list.refresh}>
          Coba lagi
        </Button>
      </div>
    );
  }
  if (list.total === 0) {
    return (
      <p className="py-12 text-center text-muted">{page.search.trim() ? 'Tidak ada transaksi yang ditemukan' : 'Belum ada transaksi'}</p>
    );
  }
  return isWide ? (
    <TransactionTable rows={list.data} widths={page.columnWidths} onResize={page.resizeColumn} actions={actions} />
  ) : (
    <TransactionCards rows={list.data} actions={actions} />
  );
}

export default function TransaksiPage() {
  const page = useTransaksiPage();
  const { list, period, print, detail, edit } = page;
  const isWide = useMediaQuery(WIDE_LAYOUT_QUERY);
  const actions: RowActions = {
    isAdmin: page.isAdmin,
    printingTransactionId: print.printingTransactionId,
    onDetail: detail.open,
    onEdit: edit.open,
    onPrint: (id) => void print.handlePrintTransaction(id),
    onVoid: detail.open,
  };

  return (
    <div className="flex flex-col gap-4 p-4">
      <PrintErrorBanner message={print.printError} onClose={print.clearPrintError} />
      <PageHeading
        title="Transaksi"
        description="Kelola semua transaksi penjualan Anda"
        suffix={period.headingSuffix ? <span className="text-base font-normal text-muted">{period.headingSuffix}</span> : undefined}
      />
      <PeriodSelector {...period} />
      <SummaryCards summary={list.summary} />
      <div className="flex flex-wrap items-center gap-2">
        <SearchField
          value={page.search}
          onChange={(value) => page.setSearch(value.slice(0, SEARCH_MAX_LENGTH))}
          aria-label="Cari transaksi"
          className="w-full md:max-w-sm"
        >
          <SearchField.Group>
            <SearchField.SearchIcon />
            <SearchField.Input placeholder="Cari transaksi..." maxLength={SEARCH_MAX_LENGTH} />
            <SearchField.ClearButton />
          </SearchField.Group>
        </SearchField>
        <ExportMenu listExport={page.listExport} isDisabled={list.total === 0 || list.loading} />
      </div>
      {page.listExport.exportError && !list.error ? <ListError text={page.listExport.exportError} onRetry={list.refresh} /> : null}
      <ListBody page={page} actions={actions} isWide={isWide} />
      <ListPager
        pageSize={page.pageSize}
        pageSizes={PAGE_SIZES}
        onPageSizeChange={page.setPageSize}
        currentPage={list.currentPage}
        totalPages={list.totalPages}
        total={list.total}
        noun="transaksi"
        setCurrentPage={list.setCurrentPage}
      />
      <TransactionDetailDialog
        transactionId={detail.transactionId}
        isOpen={detail.transactionId !== null}
        onClose={detail.close}
        onVoided={detail.onVoided}
      />
      <TransactionFormDialog isOpen={edit.isOpen} onClose={edit.close} onSuccess={edit.onSuccess} transactionId={edit.transactionId} />
    </div>
  );
}
