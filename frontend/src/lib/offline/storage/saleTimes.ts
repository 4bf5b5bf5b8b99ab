// Each sale's time and totals beside its row, keyed in time order: the first page of sales after the window
// opens counts and sums its period from these small records and reads only the rows it shows, not a year of
// sales. The key holds the time, so a period is one range of keys and needs no index to join.
import type { Transaction } from '@/lib/api/records';
import { timeKey } from '../reads/timeKey';
import { ROWS_STORE, SALE_TIMES_STORE } from './stores';

export interface SaleTime {
  id: number;
  amount: number;
  profit: number | null | undefined;
  voided: boolean;
}

// [rows key, time, id]: the time a canonical instant, or '' when it cannot be read (undated sales first).
const keyOf = (rowsKey: string, sale: Transaction): IDBValidKey => [rowsKey, timeKey(sale.created_at), sale.id];

export const saleTimesRange = (rowsKey: string) => IDBKeyRange.bound([rowsKey], [rowsKey, []]);

export function putSaleTime(tx: IDBTransaction, rowsKey: string, sale: Transaction): void {
  const time: SaleTime = { id: sale.id, amount: sale.total_amount, profit: sale.profit, voided: Boolean(sale.voided_at) };
  tx.objectStore(SALE_TIMES_STORE).put(time, keyOf(rowsKey, sale));
}

// The time of the sale stored under `id` replaced by that of `next` (none when it left). Call it before the
// row itself is stored: requests run in order, so the stored row read here is the one before the change.
export function replaceSaleTime(tx: IDBTransaction, rowsKey: string, id: IDBValidKey, next: Transaction | null): void {
  const before = tx.objectStore(ROWS_STORE).get([rowsKey, 'transactions', id]);
  before.onsuccess = () => {
    const old = before.result as Transaction | undefined;
    if (old) tx.objectStore(SALE_TIMES_STORE).delete(keyOf(rowsKey, old));
    if (next) putSaleTime(tx, rowsKey, next);
  };
}

export function deleteSaleTimes(tx: IDBTransaction, rowsKey: string): void {
  tx.objectStore(SALE_TIMES_STORE).delete(saleTimesRange(rowsKey));
}
