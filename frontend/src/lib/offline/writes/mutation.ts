// One change checked and made on the store's copy, and its queue entry. Runs inside the store update, so
// any failure leaves the rows and the id counter as they were.
import { readInstant } from '../reads/dateRange';
import type { OfflineResource, QueueEntry, QueueMethod, StoreRecord } from '../records';
import { dropRow, queueOnlyAppended, touchRow } from '../storage/rowChanges';
import { localCheckout } from './checkout';

export const NOT_READY_TEXT = 'Data offline belum siap. Hubungkan internet untuk mengunduh katalog terlebih dahulu.';
export const ROW_NOT_ON_DEVICE_TEXT = 'Data belum tersedia offline.';
export const SALE_CHANGE_TEXT = 'Pembatalan transaksi membutuhkan koneksi online.';
export const BAD_MONEY_TEXT = 'Nilai harga, biaya, atau diskon tidak valid.';
export const BAD_STOCK_TEXT = 'Stok tidak valid.';
export const PHOTO_DELETE_TEXT = 'Hapus produk dengan foto saat online.';
export const PRODUCT_IN_USE_TEXT = 'Produk memiliki diskon atau riwayat transaksi dan tidak dapat dihapus.';
export const BAD_DATE_TEXT = 'Tanggal tidak valid.';
export const MAX_MONEY = 99_999_999;
const MAX_PERCENT = 100;

type Body = Record<string, unknown>;
type Row = Record<string, unknown> & { id: number };

// Money fields per resource; only bundle_price may be null.
const MONEY_FIELDS: Partial<Record<OfflineResource, { key: string; max: number; nullable: boolean }[]>> = {
  products: [
    { key: 'price', max: MAX_MONEY, nullable: false },
    { key: 'cogs', max: MAX_MONEY, nullable: false },
    { key: 'bundle_price', max: MAX_MONEY, nullable: true },
  ],
  expenses: [{ key: 'amount', max: MAX_MONEY, nullable: false }],
  discounts: [{ key: 'percentage', max: MAX_PERCENT, nullable: false }],
};

const has = (body: Body, key: string) => Object.prototype.hasOwnProperty.call(body, key);
const roundTo = (value: number, digits: number) => Math.round(value * 10 ** digits) / 10 ** digits;

function checkNumbers(resource: OfflineResource, body: Body): void {
  for (const { key, max, nullable } of MONEY_FIELDS[resource] ?? []) {
    if (!has(body, key) || (nullable && body[key] === null)) continue;
    const value = body[key];
    if (typeof value !== 'number' || !Number.isFinite(value) || value < 0 || value > max) throw new Error(BAD_MONEY_TEXT);
  }
  if (resource === 'products' && has(body, 'bundle_quantity') && body.bundle_quantity !== null) {
    const size = body.bundle_quantity;
    if (typeof size !== 'number' || !Number.isInteger(size) || size < 0) throw new Error(BAD_MONEY_TEXT);
  }
  if (has(body, 'stock')) {
    const stock = body.stock;
    if (typeof stock !== 'number' || !Number.isInteger(stock) || stock < 0) throw new Error(BAD_STOCK_TEXT);
  }
}

function normalise(resource: OfflineResource, method: QueueMethod, body: Body): void {
  const create = method === 'POST';
  if (resource === 'products') {
    if (typeof body.price === 'number') body.price = roundTo(body.price, 2);
    if (typeof body.cogs === 'number') body.cogs = Math.round(body.cogs);
    if (typeof body.bundle_price === 'number') body.bundle_price = Math.round(body.bundle_price);
    if (create) {
      if (!has(body, 'bundle_quantity')) body.bundle_quantity = null;
      if (!has(body, 'bundle_price')) body.bundle_price = null;
    }
  } else if (resource === 'discounts') {
    if (create && !has(body, 'product_id')) body.product_id = null;
  } else if (resource === 'expenses') {
    if (typeof body.amount === 'number') body.amount = roundTo(body.amount, 2);
    if (has(body, 'date')) {
      const time = typeof body.date === 'string' ? readInstant(body.date) : NaN;
      if (Number.isNaN(time)) throw new Error(BAD_DATE_TEXT);
      body.date = new Date(time).toISOString();
    } else if (create) body.date = new Date().toISOString();
    if (create) for (const key of ['description', 'category', 'payment_method']) if (!has(body, key)) body[key] = null;
  }
}

function beforeOf(resource: OfflineResource, method: QueueMethod, body: Body, row: Row | undefined): Body {
  if (!row || method === 'POST') return {};
  if (method === 'DELETE') return structuredClone(row);
  const before: Body = {};
  for (const key of Object.keys(body)) if (has(row, key)) before[key] = structuredClone(row[key]);
  if (resource === 'discounts') {
    before.type = row.type ?? null;
    before.product_id = row.product_id ?? null;
  }
  return before;
}

// The device's own keys that a change carries to the server but never into the row.
const NOT_MERGED = ['stock_reason'];

export function applyLocalMutation(record: StoreRecord, resource: OfflineResource, method: QueueMethod, id: number | null, given: unknown): QueueEntry {
  if (record.readyAt === null) throw new Error(NOT_READY_TEXT);
  const body: Body = typeof given === 'object' && given !== null && !Array.isArray(given) ? structuredClone(given as Body) : {};
  // A row's id is the path's or the device's; an id in a body would move the row.
  delete body.id;
  const list = record.rows[resource] as unknown as Row[];
  const create = method === 'POST';
  const rowId = create ? record.nextId : (id as number);
  if (create) record.nextId -= 1;
  const at = create ? -1 : list.findIndex((row) => row.id === rowId);
  if (!create && at < 0) throw new Error(ROW_NOT_ON_DEVICE_TEXT);
  const row = at >= 0 ? list[at] : undefined;
  if (resource === 'transactions' && !create) throw new Error(SALE_CHANGE_TEXT);
  checkNumbers(resource, body);
  if (resource === 'products' && method === 'DELETE') {
    if (row?.photo_url) throw new Error(PHOTO_DELETE_TEXT);
    const named =
      record.rows.discounts.some((entry) => entry.product_id === rowId) ||
      record.rows.transactions.some((sale) => (sale.items ?? []).some((line) => line.product_id === rowId));
    if (named) throw new Error(PRODUCT_IN_USE_TEXT);
  }
  normalise(resource, method, body);
  const before = beforeOf(resource, method, body, row);

  let result: Row;
  if (resource === 'transactions') {
    if (typeof body.idempotency_key !== 'string') body.idempotency_key = crypto.randomUUID();
    if (body.created_at === undefined) body.created_at = new Date().toISOString();
    const { sale, receipt } = localCheckout(record, body, rowId);
    body.offline_receipt = receipt;
    result = sale as unknown as Row;
    list.unshift(result);
    touchRow(record, resource, result);
  } else if (create) {
    result = { photo_url: null, variations: [], ...body, id: rowId };
    list.unshift(result);
    touchRow(record, resource, result);
  } else if (method === 'PATCH') {
    for (const [key, value] of Object.entries(body)) if (!NOT_MERGED.includes(key)) row![key] = structuredClone(value);
    result = row!;
    touchRow(record, resource, result);
  } else {
    result = row!;
    list.splice(at, 1);
    dropRow(record, resource, rowId);
  }

  const entry: QueueEntry = {
    key: typeof body.idempotency_key === 'string' ? body.idempotency_key : crypto.randomUUID(),
    resource,
    method,
    localId: rowId,
    body,
    before,
    result: structuredClone(result),
  };
  record.queue.push(entry);
  queueOnlyAppended(record);
  return entry;
}
