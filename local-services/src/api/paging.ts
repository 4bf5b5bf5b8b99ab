// Query rules of the /page lists and the date ranges of lists and the summary.
import { HttpError } from '../http/errors.js';

export const PAGE_REFUSAL = 'Pagination atau filter tidak valid.';
export const DATE_RANGE_REFUSAL = 'Rentang tanggal tidak valid.';
export const MAX_OFFSET = 1_000_000;
export const MAX_LIMIT = 100;
export const DEFAULT_PAGE_LIMIT = 30;
export const DEFAULT_LIST_LIMIT = 100;
export const MAX_SEARCH = 200;

export interface DateRange {
  start: string | null;
  end: string | null;
}

export interface PageQuery extends DateRange {
  offset: number;
  limit: number;
  search: string;
  view: 'catalog' | 'selector' | null;
  productId: number | null;
}

const DATE_ONLY = /^\d{4}-\d{2}-\d{2}$/;
const INTEGER = /^-?\d+$/;

function readBound(raw: string | null, end: boolean): string | null | undefined {
  if (raw === null || raw === '') return null;
  const text = DATE_ONLY.test(raw) ? `${raw}T${end ? '23:59:59.999' : '00:00:00.000'}Z` : raw;
  const date = new Date(text);
  if (Number.isNaN(date.getTime())) return undefined;
  if (DATE_ONLY.test(raw) && date.toISOString().slice(0, 10) !== raw) return undefined;
  return date.toISOString();
}

// Undefined when the range is unreadable or reversed.
function readRange(query: URLSearchParams): DateRange | undefined {
  const start = readBound(query.get('start_date'), false);
  const end = readBound(query.get('end_date'), true);
  if (start === undefined || end === undefined) return undefined;
  if (start && end && start > end) return undefined;
  return { start, end };
}

export function parseDateRange(query: URLSearchParams): DateRange {
  const range = readRange(query);
  if (!range) throw new HttpError(400, DATE_RANGE_REFUSAL);
  return range;
}

function readInteger(raw: string | null, fallback: number, min: number, max: number): number | undefined {
  if (raw === null) return fallback;
  if (!INTEGER.test(raw.trim())) return undefined;
  const value = Number(raw.trim());
  return value >= min && value <= max ? value : undefined;
}

export function parsePageQuery(query: URLSearchParams): PageQuery {
  const offset = readInteger(query.get('offset'), 0, 0, MAX_OFFSET);
  const limit = readInteger(query.get('limit'), DEFAULT_PAGE_LIMIT, 1, MAX_LIMIT);
  const search = (query.get('search') ?? '').trim().toLowerCase();
  const view = query.get('view');
  const rawProduct = query.get('product_id');
  const productId = rawProduct === null ? null : readInteger(rawProduct, 0, -Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER);
  const range = readRange(query);
  if (
    offset === undefined ||
    limit === undefined ||
    search.length > MAX_SEARCH ||
    (view !== null && view !== 'catalog' && view !== 'selector') ||
    productId === undefined ||
    productId === 0 ||
    !range
  ) {
    throw new HttpError(400, PAGE_REFUSAL);
  }
  return { offset, limit, search, view: view as PageQuery['view'], productId, ...range };
}

// Plain lists: offset and limit with the download's default page size.
export function parseListQuery(query: URLSearchParams): { offset: number; limit: number; search: string } {
  const offset = readInteger(query.get('offset'), 0, 0, MAX_OFFSET);
  const limit = readInteger(query.get('limit'), DEFAULT_LIST_LIMIT, 1, MAX_LIMIT);
  const search = (query.get('search') ?? '').toLowerCase();
  if (offset === undefined || limit === undefined || search.length > MAX_SEARCH) throw new HttpError(400, PAGE_REFUSAL);
  return { offset, limit, search };
}

// A LIKE pattern for "contains", with the pattern's own characters escaped (used with ESCAPE '\').
export const containsPattern = (search: string) => `%${search.replace(/[\\%_]/g, (c) => `\\${c}`)}%`;
