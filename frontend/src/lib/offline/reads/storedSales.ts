// Pages and lists of sales answered from the sale times stored beside the rows, for when memory holds no copy
// yet (the first read after the window opens): the period is counted and summed from its hours' records and
// only the page's own rows are read, instead of a year of sales decoded first.
import type { PageResult, Transaction } from '@/lib/api/records';
import { readStoreParts } from '../database';
import { getRows, readSlices } from '../storage/rowBundles';
import { SALE_TIMES_STORE } from '../storage/stores';
import { hourOf, saleTimesRange, type SaleHour, type SaleTime } from '../storage/saleTimes';
import { rowsKeyOf } from '../storage/storeLayout';
import type { TimeRange } from './dateRange';
import { SalesTotals, salesRow, type PageQuery } from './localPage';
import { boundKey, NO_TIME } from './timeKey';

// The hours of one copy's sale times that hold the period, as the view in memory bounds it: an open period
// takes every sale, undated ones too; a bounded one leaves the undated out.
export function saleHourRange(rowsKey: string, range: TimeRange): IDBKeyRange {
  if (range.start === null && range.end === null) return saleTimesRange(rowsKey);
  const lower = [rowsKey, range.start === null ? NO_TIME : hourOf(boundKey(range.start))];
  const upper = range.end === null ? [rowsKey, []] : [rowsKey, hourOf(boundKey(range.end))];
  return IDBKeyRange.bound(lower, upper, range.start === null, false);
}

// The sale times of the period, oldest first, from its hours.
function timesIn(hours: SaleHour[], range: TimeRange): SaleTime[] {
  const times: SaleTime[] = [];
  for (const hour of hours) for (const time of hour.times) times.push(time);
  if (range.start === null && range.end === null) return times;
  const start = range.start === null ? null : boundKey(range.start);
  const end = range.end === null ? null : boundKey(range.end);
  return times.filter(({ t }) => t !== NO_TIME && (start === null || t >= start) && (end === null || t <= end));
}

// Hours decoded per request (sixteen days): each answer is a task of its own, so a long period never holds
// the page's thread in one block, and a period of months is still a few requests.
export const HOUR_SLICE = 16 * 24;

function readHours(tx: IDBTransaction, range: IDBKeyRange, done: (hours: SaleHour[]) => void): void {
  const hours: SaleHour[] = [];
  readSlices<SaleHour>(
    tx.objectStore(SALE_TIMES_STORE),
    range,
    HOUR_SLICE,
    (_keys, slice) => {
      for (const hour of slice) hours.push(hour);
    },
    () => done(hours),
  );
}

export interface StoredSales {
  readyAt: string | null;
  // Every sale of the period, voided ones too, and the page summary of them.
  count: number;
  summary: ReturnType<SalesTotals['summary']>;
  // The sales at [offset, offset + limit) of the period, newest first.
  rows: Transaction[];
}

// The sales of a period and slice, or null when the store has no copy. No search: a search reads the copy.
export function storedSales(recordKey: string, range: TimeRange, offset: number, limit: number): Promise<StoredSales | null> {
  return readStoreParts(recordKey, (tx, meta, done) => {
    if (!meta) return done(null);
    const rowsKey = rowsKeyOf(recordKey, meta);
    readHours(tx, saleHourRange(rowsKey, range), (hours) => {
      // Oldest first: the newest-first slice is read from the end.
      const times = timesIn(hours, range);
      const totals = new SalesTotals();
      for (const time of times) totals.add(time.voided, time.amount, time.profit);
      const ids: number[] = [];
      for (let i = offset; i < offset + limit && i < times.length; i++) ids.push(times[times.length - 1 - i].id);
      getRows(tx, rowsKey, 'transactions', ids, (rows) =>
        done({
          readyAt: meta.readyAt,
          count: times.length,
          summary: totals.summary(),
          rows: rows.filter((row): row is Transaction => row !== undefined),
        }),
      );
    });
  });
}

// The answer of /transactions/page for a query without a search.
export async function storedSalesPage(
  recordKey: string,
  q: PageQuery,
): Promise<{ readyAt: string | null; page: PageResult<unknown, unknown> } | null> {
  const sales = await storedSales(recordKey, q.range, q.offset, q.limit);
  if (!sales) return null;
  return {
    readyAt: sales.readyAt,
    page: { data: sales.rows.map(salesRow), total: sales.count, offset: q.offset, limit: q.limit, summary: sales.summary },
  };
}
