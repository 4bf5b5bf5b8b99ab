// Whole-list readers of the exports: every request carries the signal, 100 rows each, one at a time;
// a row read twice (the list moved while it was read) is kept once.
import { collectListRows, collectPagedRows } from '@/lib/api/collectRows';
import { pageExpenses } from '@/lib/api/expenses';
import { pageProducts } from '@/lib/api/products';
import type { Expense, Product, Transaction } from '@/lib/api/records';
import { listTransactions } from '@/lib/api/transactions';

export interface ReadOptions {
  signal: AbortSignal;
  onProgress?: (read: number, total: number | null) => void;
}

export interface ProductFilter {
  search: string;
}

export interface PeriodListFilter {
  search: string;
  startDate?: string;
  endDate?: string;
}

const byId = (row: { id: number }) => row.id;

export function readTransactionRows(filter: PeriodListFilter, { signal, onProgress }: ReadOptions): Promise<Transaction[]> {
  return collectListRows((offset, limit) => listTransactions(offset, limit, filter.startDate, filter.endDate, filter.search, signal), {
    keyOf: byId,
    onProgress,
  });
}

export function readProductRows(filter: ProductFilter, { signal, onProgress }: ReadOptions): Promise<Product[]> {
  return collectPagedRows((offset, limit) => pageProducts<Product>({ offset, limit, search: filter.search, signal }), {
    keyOf: byId,
    onProgress,
  });
}

export function readExpenseRows(filter: PeriodListFilter, { signal, onProgress }: ReadOptions): Promise<Expense[]> {
  return collectPagedRows(
    (offset, limit) =>
      pageExpenses({ offset, limit, search: filter.search, start_date: filter.startDate, end_date: filter.endDate, signal }),
    { keyOf: byId, onProgress },
  );
}
