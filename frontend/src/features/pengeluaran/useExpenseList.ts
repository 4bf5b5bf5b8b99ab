// The expense book's list: typed search, its settled form, the period, the page size and the server page.
// `filter` is what the list now shows, for anything that must read the same rows (an export).
import { useState } from 'react';
import { pageExpenses } from '@/lib/api/expenses';
import type { Expense, ExpensePageSummary } from '@/lib/api/records';
import { DEFAULT_LIST_PAGE_SIZE } from '@/lib/list/pageSizes';
import { useDebouncedValue } from '@/lib/list/useDebouncedValue';
import { useServerPage } from '@/lib/list/useServerPage';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { usePeriodFilter } from '@/lib/period/usePeriodFilter';

export const SEARCH_MAX_LENGTH = 200;

export interface ExpenseFilter {
  // Changes with the store, the settled search and the period: the identity of the list.
  scope: unknown[];
  // The settled, trimmed search the list was read with, and the trimmed typed text.
  search: string;
  typedSearch: string;
  startDate?: string;
  endDate?: string;
}

export interface ExpenseTotals {
  total: number;
  totalAmount: number;
  average: number;
}

export function expenseTotals(summary: Partial<ExpensePageSummary> | undefined): ExpenseTotals {
  return { total: summary?.total ?? 0, totalAmount: summary?.totalAmount ?? 0, average: summary?.average ?? 0 };
}

export function useExpenseList() {
  const { organizationChangeKey } = useOrganization();
  const [search, setSearch] = useState('');
  const [pageSize, setPageSize] = useState(DEFAULT_LIST_PAGE_SIZE);
  const settled = useDebouncedValue(search);
  // No read starts while the typed text is ahead of the settled one; the list counts as loading meanwhile.
  const waiting = settled !== search.trim();
  const period = usePeriodFilter();
  const { startDate, endDate } = period.range;
  const scope = [organizationChangeKey, settled, startDate ?? null, endDate ?? null];
  const page = useServerPage<Expense, ExpensePageSummary>({
    scope,
    limit: pageSize,
    enabled: !waiting,
    readPage: ({ offset, limit, signal }) =>
      pageExpenses({ offset, limit, search: settled, start_date: startDate, end_date: endDate, signal }),
  });
  const filter: ExpenseFilter = { scope, search: settled, typedSearch: search.trim(), startDate, endDate };
  return {
    ...page,
    loading: page.loading || waiting,
    totals: expenseTotals(page.summary),
    search,
    setSearch: (text: string) => setSearch(text.slice(0, SEARCH_MAX_LENGTH)),
    pageSize,
    setPageSize,
    period,
    filter,
  };
}

export type ExpenseList = ReturnType<typeof useExpenseList>;
