import { apiUrl } from './api';
import { readResourcePage, type PageOptions } from './readResourcePage';
import type { CheckoutRequest, PageResult, Transaction, TransactionPageSummary, TransactionRow, TransactionUpdate } from './records';
import { requestJson, requestNothing, withQuery } from './request';

const TRANSACTIONS_URL = apiUrl('/transactions');

export const LIST_DEFAULT_LIMIT = 100;

export function pageTransactions(options: PageOptions = {}): Promise<PageResult<TransactionRow, TransactionPageSummary>> {
  return readResourcePage(TRANSACTIONS_URL, options);
}

export function listTransactions(
  offset = 0,
  limit = LIST_DEFAULT_LIMIT,
  startDate?: string,
  endDate?: string,
  search?: string,
  signal?: AbortSignal,
): Promise<Transaction[]> {
  const query = new URLSearchParams({ offset: String(offset), limit: String(limit) });
  if (startDate) query.set('start_date', startDate);
  if (endDate) query.set('end_date', endDate);
  const trimmed = search?.trim();
  if (trimmed) query.set('search', trimmed);
  return requestJson(withQuery(TRANSACTIONS_URL, query), { signal, failure: 'Failed to fetch transactions' });
}

export function getTransaction(id: number, signal?: AbortSignal): Promise<Transaction> {
  return requestJson(`${TRANSACTIONS_URL}/${id}`, { signal, failure: 'Failed to fetch transaction' });
}

export function createTransaction(body: CheckoutRequest): Promise<Transaction> {
  return requestJson(TRANSACTIONS_URL, {
    method: 'POST',
    json: body,
    failure: { errorElse: 'Pembayaran belum berhasil disimpan. Silakan coba kembali.' },
  });
}

export function updateTransaction(id: number, body: TransactionUpdate): Promise<Transaction> {
  return requestJson(`${TRANSACTIONS_URL}/${id}`, {
    method: 'PATCH',
    json: body,
    failure: { errorElse: 'Perubahan transaksi belum berhasil disimpan.' },
  });
}

export function voidTransaction(id: number, reason: string): Promise<void> {
  return requestNothing(`${TRANSACTIONS_URL}/${id}/void`, {
    method: 'POST',
    json: { reason },
    failure: { errorElse: 'Gagal membatalkan transaksi' },
  });
}
