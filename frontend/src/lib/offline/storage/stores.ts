// The object stores of the offline database. Version 1 kept each store's copy as one record, so every
// device write stored the whole copy again; version 2 keeps each row, queue entry and confirmed checkout
// as a record of its own under a compound key, and the store's counters apart; version 3 adds each sale's
// time and totals beside its row, so a page of sales reads only its own rows; version 4 stores a copy
// written whole (the upgrade from version 1, a list replaced) as bundles of rows, a few hundred puts
// instead of one per row, with the rows a device write changes stored singly over them, and keeps the
// sale times by hour instead of by day.
export const OFFLINE_DB_NAME = 'lumaro.offline.v1';
export const OFFLINE_DB_VERSION = 4;
// Account records (and, in version 1, the store copies and their versions).
export const RECORDS_STORE = 'records';
// Per store: `nextId`, `readyAt`, `lastSync` and the version of the copy, under the store's key.
export const META_STORE = 'storeMeta';
// [rows key, resource, row id] → row, or null for a row that left a bundle below it.
export const ROWS_STORE = 'storeRows';
// [rows key, resource, id of its first row] → { rows } (storage/rowBundles.ts), written whole only.
export const ROW_BUNDLES_STORE = 'storeRowBundles';
// [store key, position] → queue entry; positions rise in the order the changes were made.
export const QUEUE_STORE = 'storeQueue';
// [store key, checkout key] → confirmed checkout.
export const COMPLETED_STORE = 'storeCompleted';
// [rows key, the hour of the time] → that hour's sales' times and totals (storage/saleTimes.ts).
export const SALE_TIMES_STORE = 'storeSaleTimes';
export const STORE_LAYOUT = [META_STORE, ROWS_STORE, ROW_BUNDLES_STORE, QUEUE_STORE, COMPLETED_STORE, SALE_TIMES_STORE];

export const STORE_PREFIX = 'store:';
export const OLD_VERSION_PREFIX = 'version:';

export const isStoreKey = (key: string) => key.startsWith(STORE_PREFIX);

// Every key of one store in the stores keyed [store key, ...]: arrays sort after every number and text.
export const storeRange = (key: string) => IDBKeyRange.bound([key], [key, []]);
export const resourceRange = (key: string, resource: string) => IDBKeyRange.bound([key, resource], [key, resource, []]);
