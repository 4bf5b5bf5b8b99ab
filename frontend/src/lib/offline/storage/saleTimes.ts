// Each sale's time and totals beside its row, one record per copy and hour (UTC): the first page of sales
// after the window opens counts and sums its period from such records and reads only the rows it shows,
// not a year of sales, and a copy written whole stores a record per hour, not one per sale. Every sale
// stores its hour's record again: a record per day grew with the day's sales, and late on a busy day
// (a thousand sales) each checkout wrote about 90 KB of times.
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

// One hour's sales, oldest first, equal times by id. Stored under [rows key, the first thirteen characters
// of their time]: cut to a prefix, texts keep their order, so the hours of a period are one range of keys.
export interface SaleHour {
  times: SaleTime[];
}

export const hourOf = (t: string) => t.slice(0, 13);
export const saleTimesRange = (rowsKey: string) => IDBKeyRange.bound([rowsKey], [rowsKey, []]);

export function saleTimeOf(sale: Transaction): SaleTime {
  return { t: timeKey(sale.created_at), id: sale.id, amount: sale.total_amount, profit: sale.profit, voided: Boolean(sale.voided_at) };
}

export const compareSaleTimes = (a: SaleTime, b: SaleTime) => (a.t < b.t ? -1 : a.t > b.t ? 1 : a.id - b.id);

// The hours a transaction has read and is changing, so that two changes of one hour inside it build on
// each other: the first reads the stored hour, the later ones wait for it.
interface OpenHour {
  times: SaleTime[] | null;
  waiting: ((times: SaleTime[]) => void)[];
}
const openHours = new WeakMap<IDBTransaction, Map<string, OpenHour>>();

function editHour(tx: IDBTransaction, rowsKey: string, hour: string, edit: (times: SaleTime[]) => void): void {
  let hours = openHours.get(tx);
  if (!hours) openHours.set(tx, (hours = new Map()));
  const name = JSON.stringify([rowsKey, hour]);
  const store = tx.objectStore(SALE_TIMES_STORE);
  const write = (times: SaleTime[]) => {
    if (times.length === 0) store.delete([rowsKey, hour]);
    else store.put({ times } satisfies SaleHour, [rowsKey, hour]);
  };
  const open = hours.get(name);
  if (open?.times) {
    edit(open.times);
    return write(open.times);
  }
  if (open) return void open.waiting.push(edit);
  const opened: OpenHour = { times: null, waiting: [edit] };
  hours.set(name, opened);
  const request = store.get([rowsKey, hour]);
  request.onsuccess = () => {
    const times = (request.result as SaleHour | undefined)?.times ?? [];
    opened.times = times;
    for (const waiting of opened.waiting) waiting(times);
    opened.waiting = [];
    write(times);
  };
}

function addTime(tx: IDBTransaction, rowsKey: string, time: SaleTime): void {
  editHour(tx, rowsKey, hourOf(time.t), (times) => {
    const at = times.findIndex((other) => other.id === time.id);
    if (at >= 0) times.splice(at, 1);
    times.push(time);
    times.sort(compareSaleTimes);
  });
}

function removeTime(tx: IDBTransaction, rowsKey: string, t: string, id: number): void {
  editHour(tx, rowsKey, hourOf(t), (times) => {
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
  const hours = openHours.get(tx);
  for (const name of [...(hours?.keys() ?? [])]) if ((JSON.parse(name) as string[])[0] === rowsKey) hours!.delete(name);
}

// Every sale of a copy stored afresh, a record per hour.
export function putSaleTimes(tx: IDBTransaction, rowsKey: string, sales: Iterable<Transaction>): void {
  deleteSaleTimes(tx, rowsKey);
  const hours = new Map<string, SaleTime[]>();
  for (const sale of sales) {
    const time = saleTimeOf(sale);
    const hour = hourOf(time.t);
    let times = hours.get(hour);
    if (!times) hours.set(hour, (times = []));
    times.push(time);
  }
  const store = tx.objectStore(SALE_TIMES_STORE);
  for (const [hour, times] of hours) store.put({ times: times.sort(compareSaleTimes) } satisfies SaleHour, [rowsKey, hour]);
}

// Version 3 kept a record per day: every copy's times regrouped by hour, in the upgrade's own transaction.
export function regroupSaleTimes(tx: IDBTransaction): void {
  const store = tx.objectStore(SALE_TIMES_STORE);
  const keys = store.getAllKeys();
  const values = store.getAll();
  values.onsuccess = () => {
    const hours = new Map<string, { key: [string, string]; times: SaleTime[] }>();
    values.result.forEach((day: SaleHour, i) => {
      const rowsKey = (keys.result[i] as [string, string])[0];
      for (const time of day.times) {
        const key: [string, string] = [rowsKey, hourOf(time.t)];
        const name = JSON.stringify(key);
        let hour = hours.get(name);
        if (!hour) hours.set(name, (hour = { key, times: [] }));
        hour.times.push(time);
      }
    });
    store.clear();
    for (const { key, times } of hours.values()) store.put({ times: times.sort(compareSaleTimes) } satisfies SaleHour, key);
  };
}
