// Each sale's time and totals beside its row, one record per copy and calendar day: the first page of sales
// after the window opens counts and sums its period from a few such records and reads only the rows it
// shows, not a year of sales, and a copy written whole stores a record per day, not one per sale.
import type { Transaction } from '@/lib/api/records';
import { timeKey } from '../reads/timeKey';
import { getRow } from './rowBundles';
import { SALE_TIMES_STORE } from './stores';

export interface SaleTime {
  // The sale's time as a canonical instant, or '' when it cannot be read.
  t: string;
  id: number;
  amount: number;
  profit: number | null | undefined;
  voided: boolean;
}

// One day's sales, oldest first, equal times by id. Stored under [rows key, the first ten characters of
// their time]: cut to a prefix, texts keep their order, so the days of a period are one range of keys.
export interface SaleDay {
  times: SaleTime[];
}

export const dayOf = (t: string) => t.slice(0, 10);
export const saleTimesRange = (rowsKey: string) => IDBKeyRange.bound([rowsKey], [rowsKey, []]);

export function saleTimeOf(sale: Transaction): SaleTime {
  return { t: timeKey(sale.created_at), id: sale.id, amount: sale.total_amount, profit: sale.profit, voided: Boolean(sale.voided_at) };
}

export const compareSaleTimes = (a: SaleTime, b: SaleTime) => (a.t < b.t ? -1 : a.t > b.t ? 1 : a.id - b.id);

// The days a transaction has read and is changing, so that two changes of one day inside it build on each
// other: the first reads the stored day, the later ones wait for it.
interface OpenDay {
  times: SaleTime[] | null;
  waiting: ((times: SaleTime[]) => void)[];
}
const openDays = new WeakMap<IDBTransaction, Map<string, OpenDay>>();

function editDay(tx: IDBTransaction, rowsKey: string, day: string, edit: (times: SaleTime[]) => void): void {
  let days = openDays.get(tx);
  if (!days) openDays.set(tx, (days = new Map()));
  const name = JSON.stringify([rowsKey, day]);
  const store = tx.objectStore(SALE_TIMES_STORE);
  const write = (times: SaleTime[]) => {
    if (times.length === 0) store.delete([rowsKey, day]);
    else store.put({ times } satisfies SaleDay, [rowsKey, day]);
  };
  const open = days.get(name);
  if (open?.times) {
    edit(open.times);
    return write(open.times);
  }
  if (open) return void open.waiting.push(edit);
  const opened: OpenDay = { times: null, waiting: [edit] };
  days.set(name, opened);
  const request = store.get([rowsKey, day]);
  request.onsuccess = () => {
    const times = (request.result as SaleDay | undefined)?.times ?? [];
    opened.times = times;
    for (const waiting of opened.waiting) waiting(times);
    opened.waiting = [];
    write(times);
  };
}

function addTime(tx: IDBTransaction, rowsKey: string, time: SaleTime): void {
  editDay(tx, rowsKey, dayOf(time.t), (times) => {
    const at = times.findIndex((other) => other.id === time.id);
    if (at >= 0) times.splice(at, 1);
    times.push(time);
    times.sort(compareSaleTimes);
  });
}

function removeTime(tx: IDBTransaction, rowsKey: string, t: string, id: number): void {
  editDay(tx, rowsKey, dayOf(t), (times) => {
    const at = times.findIndex((other) => other.id === id);
    if (at >= 0) times.splice(at, 1);
  });
}

// Sales added to what is stored (a download's batch).
export function addSaleTimes(tx: IDBTransaction, rowsKey: string, sales: Transaction[]): void {
  for (const sale of sales) addTime(tx, rowsKey, saleTimeOf(sale));
}

// The time of the sale stored under `id` replaced by that of `next` (none when it left). Call it before the
// row itself is stored: requests run in order, so the stored row read here is the one before the change.
export function replaceSaleTime(tx: IDBTransaction, rowsKey: string, id: IDBValidKey, next: Transaction | null): void {
  getRow(tx, rowsKey, 'transactions', id, (row) => {
    const old = row as Transaction | undefined;
    if (old) removeTime(tx, rowsKey, timeKey(old.created_at), old.id);
    if (next) addTime(tx, rowsKey, saleTimeOf(next));
  });
}

export function deleteSaleTimes(tx: IDBTransaction, rowsKey: string): void {
  tx.objectStore(SALE_TIMES_STORE).delete(saleTimesRange(rowsKey));
  const days = openDays.get(tx);
  for (const name of [...(days?.keys() ?? [])]) if ((JSON.parse(name) as string[])[0] === rowsKey) days!.delete(name);
}

// Every sale of a copy stored afresh, a record per day.
export function putSaleTimes(tx: IDBTransaction, rowsKey: string, sales: Iterable<Transaction>): void {
  deleteSaleTimes(tx, rowsKey);
  const days = new Map<string, SaleTime[]>();
  for (const sale of sales) {
    const time = saleTimeOf(sale);
    const day = dayOf(time.t);
    let times = days.get(day);
    if (!times) days.set(day, (times = []));
    times.push(time);
  }
  const store = tx.objectStore(SALE_TIMES_STORE);
  for (const [day, times] of days) store.put({ times: times.sort(compareSaleTimes) } satisfies SaleDay, [rowsKey, day]);
}
