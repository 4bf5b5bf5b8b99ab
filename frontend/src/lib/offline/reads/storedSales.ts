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

// The times of the period last read, with the copy's version they were read under: the next page of the
// same period (or the same page again) while the copy loads is sliced from them instead of decoding the
// period's hours again. Any write gives the copy a new version, read in the same transaction as the times.
interface ReadPeriod {
  rowsKey: string;
  version: string;
  start: number | null;
  end: number | null;
  times: SaleTime[];
}
let lastPeriod: ReadPeriod | null = null;

function periodTimes(tx: IDBTransaction, rowsKey: string, version: string, range: TimeRange, done: (times: SaleTime[]) => void): void {
  const last = lastPeriod;
  if (last && last.rowsKey === rowsKey && last.version === version && last.start === range.start && last.end === range.end)
    return done(last.times);
  readHours(tx, saleHourRange(rowsKey, range), (hours) => {
    const times = timesIn(hours, range);
    lastPeriod = { rowsKey, version, start: range.start, end: range.end, times };
    done(times);
  });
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
    // Oldest first: the newest-first slice is read from the end.
    periodTimes(tx, rowsKey, meta.version, range, (times) => {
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
