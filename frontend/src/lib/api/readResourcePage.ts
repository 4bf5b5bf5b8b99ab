import type { PageResult } from './records';
import { requestJson, withQuery } from './request';

export const PAGE_FAILURE_TEXT = 'Data belum dapat dimuat. Silakan coba lagi.';
export const DEFAULT_PAGE_LIMIT = 30;

export type ProductView = 'catalog' | 'selector';

export interface PageOptions {
  offset?: number;
  limit?: number;
  search?: string;
  view?: ProductView;
  product_id?: number;
  start_date?: string;
  end_date?: string;
  signal?: AbortSignal;
}

export function pageQuery(options: PageOptions): URLSearchParams {
  const params = new URLSearchParams();
  params.set('offset', String(options.offset ?? 0));
  params.set('limit', String(options.limit ?? DEFAULT_PAGE_LIMIT));
  const search = options.search?.trim();
  if (search) params.set('search', search);
  if (options.view !== undefined) params.set('view', options.view);
  if (options.product_id !== undefined && options.product_id !== null) params.set('product_id', String(options.product_id));
  if (options.start_date !== undefined) params.set('start_date', options.start_date);
  if (options.end_date !== undefined) params.set('end_date', options.end_date);
  return params;
}

export function readResourcePage<Row, Summary>(collectionUrl: string, options: PageOptions = {}): Promise<PageResult<Row, Summary>> {
  return requestJson(withQuery(`${collectionUrl}/page`, pageQuery(options)), {
    signal: options.signal,
    failure: PAGE_FAILURE_TEXT,
  });
}
