// The device's answer to a plain list /{resource}: full records, searched, in the server's order, sliced.
import type { OfflineResource, StoreRecord } from '../records';
import { readDateRange } from './dateRange';
import { indexOf, type ResourceRow } from './recordIndex';

export const DEFAULT_LIST_LIMIT = 100;
const NON_NEGATIVE_INTEGER = /^\d+$/;

// A number the slice can use; anything else falls back to the default.
export function sliceParam(query: URLSearchParams, name: string, fallback: number, min: number): number {
  const raw = query.get(name)?.trim();
  if (raw === undefined || !NON_NEGATIVE_INTEGER.test(raw)) return fallback;
  const value = Number(raw);
  return Number.isSafeInteger(value) && value >= min ? value : fallback;
}

// Fails with the date-range text when the period of a sales or expenses list cannot be read.
export function plainList(record: StoreRecord, resource: OfflineResource, query: URLSearchParams): ResourceRow[] {
  const index = indexOf(record);
  const search = (query.get('search') ?? '').toLowerCase();
  const open = { start: null, end: null };
  let rows: ResourceRow[];
  if (resource === 'transactions') rows = index.salesNewestFirst().select(readDateRange(query), search);
  else if (resource === 'expenses') {
    const inPeriod = new Set<ResourceRow>(index.expensesNewestFirst().select(readDateRange(query), search));
    rows = index.idAscending('expenses').rows.filter((row) => inPeriod.has(row));
  } else rows = index.idAscending(resource).select(open, search);
  const offset = sliceParam(query, 'offset', 0, 0);
  const limit = sliceParam(query, 'limit', DEFAULT_LIST_LIMIT, 1);
  return rows.slice(offset, offset + limit);
}
