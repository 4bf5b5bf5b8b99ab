// State of the sales list: search, period, page size, the dialogs, column widths and receipt printing.
import { useCallback, useMemo, useState } from 'react';
import { pageTransactions } from '@/lib/api/transactions';
import type { TransactionPageSummary, TransactionRow } from '@/lib/api/records';
import { useDebouncedValue } from '@/lib/list/useDebouncedValue';
import { useServerPage } from '@/lib/list/useServerPage';
import { useOrganization, useOrganizationRole } from '@/lib/organization/OrganizationProvider';
import { usePeriodFilter } from '@/lib/period/usePeriodFilter';
import { readReceiptDesign } from '@/features/printing';
import { DEFAULT_COLUMN_WIDTHS, type ColumnId } from './components/transactionColumns';
import { useReceiptPrint } from './useReceiptPrint';

export const PAGE_SIZES = [10, 20, 30, 40] as const;
export const DEFAULT_PAGE_SIZE = 30;

export function useTransaksiPage() {
  const { currentOrganization, organizationChangeKey } = useOrganization();
  const isAdmin = useOrganizationRole() === 'admin';
  const [search, setSearch] = useState('');
  const settledSearch = useDebouncedValue(search);
  const waiting = settledSearch !== search.trim();
  const period = usePeriodFilter();
  const { startDate, endDate } = period.range;
  const [pageSize, setPageSize] = useState<number>(DEFAULT_PAGE_SIZE);
  const [refreshCounter, setRefreshCounter] = useState(0);
  // Each dialog remembers the store it was opened in: a store switch closes it at once.
  const [editing, setEditing] = useState<{ id: number; store: number; open: boolean } | null>(null);
  const [viewing, setViewing] = useState<{ id: number; store: number } | null>(null);
  const [columnWidths, setColumnWidths] = useState(DEFAULT_COLUMN_WIDTHS);

  const list = useServerPage<TransactionRow, TransactionPageSummary>({
    scope: [organizationChangeKey, settledSearch, startDate ?? null, endDate ?? null],
    limit: pageSize,
    refreshKey: refreshCounter,
    enabled: !waiting,
    readPage: ({ offset, limit, signal }) =>
      pageTransactions({ offset, limit, search: settledSearch, start_date: startDate, end_date: endDate, signal }),
  });

  const editId = editing?.store === organizationChangeKey ? editing.id : null;
  const editOpen = editId !== null && editing!.open;
  const detailId = viewing?.store === organizationChangeKey ? viewing.id : null;

  const metadata = currentOrganization?.metadata;
  const design = useMemo(() => readReceiptDesign(metadata), [metadata]);
  const print = useReceiptPrint(`${currentOrganization?.id ?? ''}:${organizationChangeKey}`, currentOrganization?.name ?? '', design);

  const bumpRefresh = useCallback(() => setRefreshCounter((count) => count + 1), []);
  const resizeColumn = useCallback(
    (id: string, width: number) => setColumnWidths((widths) => ({ ...widths, [id as ColumnId]: width })),
    [],
  );

  return {
    isAdmin,
    search,
    setSearch,
    period,
    pageSize,
    setPageSize,
    list: { ...list, loading: list.loading || waiting },
    columnWidths,
    resizeColumn,
    print,
    detail: {
      transactionId: detailId,
      open: (id: number) => setViewing({ id, store: organizationChangeKey }),
      close: () => setViewing(null),
      onVoided: bumpRefresh,
    },
    edit: {
      transactionId: editId,
      isOpen: editOpen,
      open: (id: number) => setEditing({ id, store: organizationChangeKey, open: true }),
      close: () => setEditing((current) => (current ? { ...current, open: false } : current)),
      onSuccess: () => {
        bumpRefresh();
        setEditing((current) => (current ? { ...current, open: false } : current));
      },
    },
  };
}

export type TransaksiPageState = ReturnType<typeof useTransaksiPage>;
