// The rows of one list of a copy: a list written whole is stored as bundles of rows in id order, and the
// rows a device write changes are stored singly over them. A single record of an id wins over its
// bundle's copy; null there means the row left. Every function works inside a transaction it is given.
import { ROW_BUNDLES_STORE, ROWS_STORE, resourceRange, storeRange } from './stores';

// Rows per bundle: a year of sales is a few hundred puts instead of one per sale, and a bundle (about
// 100 KB of sales) stays small enough to read for the few rows a page of sales shows.
export const BUNDLE_ROWS = 200;
// Records decoded per request while a list is read whole: each answer is a task of its own, kept short so
// the page's thread is never held long while a large copy loads (WebKitGTK decodes 5,000 sales in about
// 200 ms). The next request is already asked for while one is decoded (readSlices), so small slices do not
// make the load slower.
export const BUNDLE_SLICE = 5;
export const ROW_SLICE = 1_000;
// Rows per request of the upgrade from version 2, which runs before any page is shown.
export const UPGRADE_ROW_SLICE = 5_000;

export type Row = { id: unknown };
// Stored under [rows key, resource, first id, last id]: a key alone tells which ids a bundle can hold.
export interface RowBundle {
  rows: Row[];
}

type BundleKey = [string, string, IDBValidKey, IDBValidKey];

const compareIds = (a: unknown, b: unknown) =>
  typeof a === 'number' && typeof b === 'number' ? a - b : indexedDB.cmp(a as IDBValidKey, b as IDBValidKey);

const bundleKey = (rowsKey: string, resource: string, rows: Row[]): BundleKey => [
  rowsKey,
  resource,
  rows[0].id as IDBValidKey,
  rows[rows.length - 1].id as IDBValidKey,
];

// The bundles whose first id is at most `id`, the last of them first.
const upTo = (rowsKey: string, resource: string, id: unknown) =>
  IDBKeyRange.bound([rowsKey, resource], [rowsKey, resource, id as IDBValidKey, []]);

// By id; of rows with one id the last in the list, as single records stored one after the other would keep.
export function inIdOrder(list: Row[]): Row[] {
  const sorted = list.map((row, at) => ({ row, at })).sort((a, b) => compareIds(a.row.id, b.row.id) || a.at - b.at);
  const rows: Row[] = [];
  for (let i = 0; i < sorted.length; i++)
    if (i + 1 === sorted.length || compareIds(sorted[i].row.id, sorted[i + 1].row.id) !== 0) rows.push(sorted[i].row);
  return rows;
}

// Replaces the list stored under the rows key with `list`.
export function putList(tx: IDBTransaction, rowsKey: string, resource: string, list: Row[]): void {
  tx.objectStore(ROWS_STORE).delete(resourceRange(rowsKey, resource));
  tx.objectStore(ROW_BUNDLES_STORE).delete(resourceRange(rowsKey, resource));
  putBundles(tx, rowsKey, resource, inIdOrder(list));
}

// Rows in id order, each id once, added as bundles beside what the list holds: ids the stored bundles
// already span must not be among them, or a read would not know which bundle holds a row.
export function putBundles(tx: IDBTransaction, rowsKey: string, resource: string, rows: Row[]): void {
  const bundles = tx.objectStore(ROW_BUNDLES_STORE);
  for (let from = 0; from < rows.length; from += BUNDLE_ROWS) {
    const part = rows.slice(from, from + BUNDLE_ROWS);
    bundles.put({ rows: part } satisfies RowBundle, bundleKey(rowsKey, resource, part));
  }
}

// Every row stored under the rows key, of every list.
export function deleteRows(tx: IDBTransaction, rowsKey: string): void {
  tx.objectStore(ROWS_STORE).delete(storeRange(rowsKey));
  tx.objectStore(ROW_BUNDLES_STORE).delete(storeRange(rowsKey));
}

// The row left the list: a bundle that may hold it gets a null record over it.
export function dropStoredRow(tx: IDBTransaction, rowsKey: string, resource: string, id: unknown): void {
  const key = [rowsKey, resource, id as IDBValidKey];
  const rows = tx.objectStore(ROWS_STORE);
  rows.delete(key);
  const below = tx.objectStore(ROW_BUNDLES_STORE).openKeyCursor(upTo(rowsKey, resource, id), 'prev');
  below.onsuccess = () => {
    const found = below.result?.key as BundleKey | undefined;
    if (found && compareIds(found[3], id) >= 0) rows.put(null, key);
  };
}

function findRow(bundle: RowBundle, id: unknown): Row | undefined {
  let low = 0;
  let high = bundle.rows.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    const order = compareIds(bundle.rows[middle].id, id);
    if (order === 0) return bundle.rows[middle];
    if (order < 0) low = middle + 1;
    else high = middle;
  }
  return undefined;
}

// The rows stored under these ids, undefined where there is none; only the bundles that can hold the
// ids without a single record are read.
export function getRows(
  tx: IDBTransaction,
  rowsKey: string,
  resource: string,
  ids: unknown[],
  done: (rows: (Row | undefined)[]) => void,
): void {
  const found = new Array<Row | undefined>(ids.length);
  const missing: number[] = [];
  let waiting = ids.length;
  if (waiting === 0) return done(found);
  const fromBundles = () => {
    if (missing.length === 0) return done(found);
    const wanted = missing.map((at) => ids[at]).sort(compareIds);
    const bundles = tx.objectStore(ROW_BUNDLES_STORE);
    const start = bundles.openKeyCursor(upTo(rowsKey, resource, wanted[0]), 'prev');
    start.onsuccess = () => {
      const lower = (start.result?.key as BundleKey | undefined) ?? [rowsKey, resource];
      const request = bundles.getAll(IDBKeyRange.bound(lower, [rowsKey, resource, wanted[wanted.length - 1] as IDBValidKey, []]));
      request.onsuccess = () => {
        const read = request.result as RowBundle[];
        for (const at of missing) {
          const id = ids[at];
          // The last bundle starting at or below the id is the only one that can hold it.
          let holder: RowBundle | undefined;
          for (const bundle of read) if (compareIds(bundle.rows[0].id, id) <= 0) holder = bundle;
          found[at] = holder ? findRow(holder, id) : undefined;
        }
        done(found);
      };
    };
  };
  const rows = tx.objectStore(ROWS_STORE);
  ids.forEach((id, at) => {
    const request = rows.get([rowsKey, resource, id as IDBValidKey]);
    request.onsuccess = () => {
      const value = request.result as Row | null | undefined;
      if (value === undefined) missing.push(at);
      else found[at] = value ?? undefined;
      waiting -= 1;
      if (waiting === 0) fromBundles();
    };
  });
}

export function getRow(tx: IDBTransaction, rowsKey: string, resource: string, id: unknown, done: (row: Row | undefined) => void): void {
  getRows(tx, rowsKey, resource, [id], ([row]) => done(row));
}

// How long a read of a whole list holds its next slice back, each time, for other reads of the page. A read
// that itself waits for this one's transaction (a write's) must not wait for ever.
export const MAX_GIVE_WAY_MS = 250;

// Reads every record in `range`, `count` a request, handing each slice's keys and values to `each` in key
// order. A slice's keys come before its values, so the next slice is asked for then: the database reads
// it while the page decodes this one, and a small slice costs no wait of its own. While `giveWay` holds, the
// next slice waits: the database answers requests in turn, and a page read's few requests would otherwise
// each wait behind a slice; a small request keeps the transaction open meanwhile.
export function readSlices<T>(
  store: IDBObjectStore,
  range: IDBKeyRange,
  count: number,
  each: (keys: IDBValidKey[], values: T[]) => void,
  done: () => void,
  giveWay: () => boolean = () => false,
): void {
  const next = (from: IDBKeyRange) => {
    const keys = store.getAllKeys(from, count);
    const values = store.getAll(from, count);
    let last = true;
    keys.onsuccess = () => {
      const got = keys.result;
      if (got.length < count) return;
      last = false;
      const rest = IDBKeyRange.bound(got[got.length - 1], range.upper, true, range.upperOpen);
      const until = performance.now() + MAX_GIVE_WAY_MS;
      const ask = () => {
        if (!giveWay() || performance.now() >= until) return next(rest);
        store.getKey(rest).onsuccess = ask;
      };
      ask();
    };
    values.onsuccess = () => {
      each(keys.result, values.result as T[]);
      if (last) done();
    };
  };
  next(range);
}

function readBundles(tx: IDBTransaction, rowsKey: string, resource: string, giveWay: () => boolean, done: (rows: Row[]) => void): void {
  const rows: Row[] = [];
  readSlices<RowBundle>(
    tx.objectStore(ROW_BUNDLES_STORE),
    resourceRange(rowsKey, resource),
    BUNDLE_SLICE,
    (_keys, bundles) => {
      for (const bundle of bundles) for (const row of bundle.rows) rows.push(row);
    },
    () => done(rows),
    giveWay,
  );
}

function readSingles(
  tx: IDBTransaction,
  rowsKey: string,
  resource: string,
  giveWay: () => boolean,
  done: (ids: unknown[], rows: (Row | null)[]) => void,
): void {
  const ids: unknown[] = [];
  const rows: (Row | null)[] = [];
  readSlices<Row | null>(
    tx.objectStore(ROWS_STORE),
    resourceRange(rowsKey, resource),
    ROW_SLICE,
    (keys, values) => {
      for (const key of keys) ids.push((key as IDBValidKey[])[2]);
      for (const row of values) rows.push(row);
    },
    () => done(ids, rows),
    giveWay,
  );
}

// Every row of the list in id order, pushed to `into`; its slices give way to other reads while `giveWay` holds.
export function readList(
  tx: IDBTransaction,
  rowsKey: string,
  resource: string,
  into: unknown[],
  done: () => void,
  giveWay: () => boolean = () => false,
): void {
  let bundled: Row[] | null = null;
  let singles: { ids: unknown[]; rows: (Row | null)[] } | null = null;
  const merge = () => {
    if (!bundled || !singles) return;
    const { ids, rows } = singles;
    let b = 0;
    for (let s = 0; s < ids.length; s++) {
      while (b < bundled.length && compareIds(bundled[b].id, ids[s]) < 0) into.push(bundled[b++]);
      if (b < bundled.length && compareIds(bundled[b].id, ids[s]) === 0) b += 1;
      if (rows[s] !== null) into.push(rows[s]);
    }
    while (b < bundled.length) into.push(bundled[b++]);
    done();
  };
  readBundles(tx, rowsKey, resource, giveWay, (rows) => {
    bundled = rows;
    merge();
  });
  readSingles(tx, rowsKey, resource, giveWay, (ids, rows) => {
    singles = { ids, rows };
    merge();
  });
}
