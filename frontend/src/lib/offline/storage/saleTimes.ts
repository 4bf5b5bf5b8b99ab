// Each sale's time and totals beside its row: the first page of sales after the window opens counts and
// sums its period from these small records and reads only the rows it shows, not a year of sales.
import type { Transaction } from '@/lib/api/records';
import { timeKey } from '../reads/timeKey';
import { SALE_TIME_INDEX, SALE_TIMES_STORE } from './stores';

export interface SaleTime {
  // The rows key, so the index orders one copy's sales apart from every other's.
  k: string;
  // The sale's time as a canonical instant, or '' when it cannot be read (undated sales sort last).
  t: string;
  id: number;
  amount: number;
  profit: number | null | undefined;
  voided: boolean;
}

export const saleTimesRange = (rowsKey: string) => IDBKeyRange.bound([rowsKey], [rowsKey, []]);

export function saleTimeOf(rowsKey: string, sale: Transaction): SaleTime {
  return { k: rowsKey, t: timeKey(sale.created_at), id: sale.id, amount: sale.total_amount, profit: sale.profit, voided: Boolean(sale.voided_at) };
}

export function putSaleTime(tx: IDBTransaction, rowsKey: string, sale: Transaction): void {
  tx.objectStore(SALE_TIMES_STORE).put(saleTimeOf(rowsKey, sale), [rowsKey, sale.id]);
}

export function deleteSaleTime(tx: IDBTransaction, rowsKey: string, id: IDBValidKey): void {
  tx.objectStore(SALE_TIMES_STORE).delete([rowsKey, id]);
}

export function deleteSaleTimes(tx: IDBTransaction, rowsKey: string): void {
  tx.objectStore(SALE_TIMES_STORE).delete(saleTimesRange(rowsKey));
}

export function createSaleTimes(db: IDBDatabase): IDBObjectStore {
  const store = db.createObjectStore(SALE_TIMES_STORE);
  // Oldest first, equal times by id: turned round, the order of the device's newest-first sales view.
  store.createIndex(SALE_TIME_INDEX, ['k', 't', 'id']);
  return store;
}
