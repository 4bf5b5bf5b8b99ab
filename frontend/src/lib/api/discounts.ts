import { apiUrl } from './api';
import { readResourcePage, type PageOptions } from './readResourcePage';
import type { CountSummary, Discount, DiscountInput, PageResult } from './records';
import { requestJson, requestNothing } from './request';

const DISCOUNTS_URL = apiUrl('/discounts');

export function pageDiscounts(options: PageOptions = {}): Promise<PageResult<Discount, CountSummary>> {
  return readResourcePage(DISCOUNTS_URL, options);
}

export function getDiscountByCode(code: string, signal?: AbortSignal): Promise<Discount> {
  return requestJson(`${DISCOUNTS_URL}/code/${encodeURIComponent(code)}`, {
    signal,
    failure: 'Failed to fetch discount by code',
  });
}

export function createDiscount(body: DiscountInput): Promise<Discount> {
  return requestJson(DISCOUNTS_URL, { method: 'POST', json: body, failure: 'Failed to create discount' });
}

export function updateDiscount(id: number, body: Partial<DiscountInput>): Promise<Discount> {
  return requestJson(`${DISCOUNTS_URL}/${id}`, { method: 'PATCH', json: body, failure: 'Failed to update discount' });
}

export function deleteDiscount(id: number): Promise<void> {
  return requestNothing(`${DISCOUNTS_URL}/${id}`, { method: 'DELETE', failure: 'Failed to delete discount' });
}
