// The device's answer to /{resource}/page: the same query rules, order, rows and summary as the server.
import type { Discount, Expense, PageResult, Product, Transaction } from '@/lib/api/records';
import type { OfflineResource, StoreRecord } from '../records';
import { readDateRange, type TimeRange } from './dateRange';
import { indexOf, type RecordIndex, type ResourceRow } from './recordIndex';

export const PAGE_REFUSAL_TEXT = 'Pagination atau filter tidak valid.';
export const MAX_PAGE_OFFSET = 1_000_000;
export const MAX_PAGE_LIMIT = 100;
export const DEFAULT_PAGE_LIMIT = 30;
export const MAX_SEARCH_LENGTH = 200;
const IN_STOCK_FROM = 10;

const INTEGER = /^-?\d+$/;

const PRODUCT_KEYS = ['id', 'name', 'price', 'description', 'stock', 'bundle_quantity', 'bundle_price', 'photo_url', 'cogs'] as const;
const CATALOG_KEYS = PRODUCT_KEYS.filter((key) => key !== 'cogs');
const EXPENSE_KEYS = ['id', 'amount', 'description', 'date', 'category', 'payment_method'] as const;
const DISCOUNT_KEYS = ['id', 'name', 'code', 'type', 'percentage', 'product_id'] as const;

export interface PageQuery {
  offset: number;
  limit: number;
  search: string;
  view: 'selector' | 'catalog' | null;
  productId: number | null;
  range: TimeRange;
}

function integerParam(query: URLSearchParams, name: string, fallback: number, min: number, max: number): number | null {
  const raw = query.get(name);
  if (raw === null) return fallback;
  const text = raw.trim();
  if (!INTEGER.test(text)) return null;
  const value = Number(text);
  return value >= min && value <= max ? value : null;
}

// The query as the page rules read it, or null when any of them is broken.
export function readPageQuery(query: URLSearchParams): PageQuery | null {
  const offset = integerParam(query, 'offset', 0, 0, MAX_PAGE_OFFSET);
  const limit = integerParam(query, 'limit', DEFAULT_PAGE_LIMIT, 1, MAX_PAGE_LIMIT);
  const search = (query.get('search') ?? '').trim().toLowerCase();
  const view = query.get('view');
  const productId =
    query.get('product_id') === null ? null : integerParam(query, 'product_id', 0, -Number.MAX_SAFE_INTEGER, Number.MAX_SAFE_INTEGER);
  let range: TimeRange;
  try {
    range = readDateRange(query);
  } catch {
    return null;
  }
  if (offset === null || limit === null || search.length > MAX_SEARCH_LENGTH) return null;
  if (view !== null && view !== 'selector' && view !== 'catalog') return null;
  if (query.get('product_id') !== null && (productId === null || productId === 0)) return null;
  return { offset, limit, search, view, productId, range };
}

function pick(row: object, keys: readonly string[]): Record<string, unknown> {
  const values = row as Record<string, unknown>;
  const out: Record<string, unknown> = {};
  for (const key of keys) out[key] = values[key] ?? null;
  return out;
}

export function salesRow(sale: Transaction): Record<string, unknown> {
  const row: Record<string, unknown> = {
    id: sale.id,
    total_amount: sale.total_amount ?? null,
    created_at: sale.created_at ?? null,
    discount: sale.discount ?? null,
    profit: sale.profit ?? null,
    payment_method: sale.payment_method ?? null,
    voided_at: sale.voided_at ?? null,
    item_count: (sale.items ?? []).reduce((sum, line) => sum + (line.quantity ?? 0), 0),
  };
  if (sale.sync_status) row.sync_status = sale.sync_status;
  return row;
}

const average = (amount: number, count: number) => (count ? Math.round(amount / count) : 0);

const OPEN: TimeRange = { start: null, end: null };

// The summary of a page of sales: voided sales are listed but not counted.
export class SalesTotals {
  private total = 0;
  private totalAmount = 0;
  private totalProfit = 0;

  add(voided: boolean, amount: number, profit: number | null | undefined): void {
    if (voided) return;
    this.total += 1;
    this.totalAmount += amount;
    this.totalProfit += profit ?? 0;
  }

  summary() {
    return {
      total: this.total,
      totalAmount: this.totalAmount,
      totalProfit: this.totalProfit,
      average: average(this.totalAmount, this.total),
    };
  }
}

function salesPage(index: RecordIndex, q: PageQuery) {
  const rows = index.salesNewestFirst().select(q.range, q.search);
  const totals = new SalesTotals();
  for (const sale of rows) totals.add(Boolean(sale.voided_at), sale.total_amount, sale.profit);
  return { rows, toRow: salesRow, summary: totals.summary() };
}

function productsPage(index: RecordIndex, q: PageQuery) {
  let rows = index.idAscending<Product>('products').select(OPEN, q.search);
  if (q.productId !== null) rows = rows.filter((product) => product.id === q.productId);
  const toRow =
    q.view === 'selector'
      ? (product: Product) => ({ id: product.id, name: product.name })
      : (product: Product) => pick(product, q.view === 'catalog' ? CATALOG_KEYS : PRODUCT_KEYS);
  if (q.view) return { rows, toRow, summary: { total: rows.length } };
  let inStock = 0;
  let lowStock = 0;
  let outOfStock = 0;
  for (const { stock } of rows) {
    if (stock >= IN_STOCK_FROM) inStock += 1;
    else if (stock > 0) lowStock += 1;
    else outOfStock += 1;
  }
  return { rows, toRow, summary: { total: rows.length, inStock, lowStock, outOfStock } };
}

function expensesPage(index: RecordIndex, q: PageQuery) {
  const rows = index.expensesNewestFirst().select(q.range, q.search);
  const totalAmount = rows.reduce((sum, expense) => sum + expense.amount, 0);
  return {
    rows,
    toRow: (expense: Expense) => pick(expense, EXPENSE_KEYS),
    summary: { total: rows.length, totalAmount, average: average(totalAmount, rows.length) },
  };
}

function discountsPage(index: RecordIndex, q: PageQuery) {
  // product_id is checked by the query rules but does not narrow the list, as on the server.
  const rows = index.idAscending<Discount>('discounts').select(OPEN, q.search);
  return { rows, toRow: (discount: Discount) => pick(discount, DISCOUNT_KEYS), summary: { total: rows.length } };
}

// A PageResult for the query, or null when the query breaks the paging or filter rules.
export function localPage(record: StoreRecord, resource: OfflineResource, query: URLSearchParams): PageResult<unknown, unknown> | null {
  const q = readPageQuery(query);
  if (!q) return null;
  const index = indexOf(record);
  const page: { rows: ResourceRow[]; toRow: (row: never) => unknown; summary: unknown } =
    resource === 'transactions'
      ? salesPage(index, q)
      : resource === 'products'
        ? productsPage(index, q)
        : resource === 'expenses'
          ? expensesPage(index, q)
          : discountsPage(index, q);
  const toRow = page.toRow as (row: ResourceRow) => unknown;
  return {
    data: page.rows.slice(q.offset, q.offset + q.limit).map(toRow),
    total: page.rows.length,
    offset: q.offset,
    limit: q.limit,
    summary: page.summary,
  };
}
