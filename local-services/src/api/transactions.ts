// Sales: checkout (idempotent on its key), edit, void, and the lists.
import type Database from 'better-sqlite3';
import { HttpError } from '../http/errors.js';
import { containsPattern, parseDateRange, parseListQuery, parsePageQuery, type DateRange } from './paging.js';
import { lineTotal, priceCart, type CartDiscount } from './pricing.js';
import { findProduct, recordMovement, syncProductStock, variationsOf } from './products.js';
import { asBody, has, instant, type Body } from './validate.js';

export const PAYMENT_METHODS = ['cash', 'qris', 'transfer_bank', 'kredit'] as const;
const MAX_LINES = 500;
const MAX_KEY_LENGTH = 200;

interface CartLine {
  product_id: number;
  product_variation_id: number | null;
  quantity: number;
}

interface SaleRequest {
  items: CartLine[];
  payment_method: string | null;
  discount: { code?: string; percent?: number; amount?: number };
  created_at: string | null;
}

interface TransactionRow {
  id: number;
  store_id: string;
  total_amount: number;
  profit: number;
  discount: string | null;
  created_at: string;
  payment_method: string | null;
  voided_at: string | null;
  void_reason: string | null;
  item_count: number;
  request_fingerprint: string | null;
}

const bad = (message: string): never => {
  throw new HttpError(400, message);
};

function readItems(value: unknown): CartLine[] {
  if (!Array.isArray(value) || value.length === 0) bad('Keranjang kosong. Tambahkan produk terlebih dahulu.');
  const items = value as unknown[];
  if (items.length > MAX_LINES) bad(`Transaksi maksimal ${MAX_LINES} baris.`);
  return items.map((raw) => {
    const line = asBody(raw);
    const productId = line.product_id;
    const quantity = line.quantity;
    const variation = line.product_variation_id;
    if (typeof productId !== 'number' || !Number.isInteger(productId) || productId <= 0) bad('Produk pada keranjang tidak valid.');
    if (typeof quantity !== 'number' || !Number.isInteger(quantity) || quantity < 1 || quantity > 1_000_000) {
      bad('Jumlah barang harus berupa bilangan bulat 1 atau lebih.');
    }
    if (
      variation !== undefined &&
      variation !== null &&
      (typeof variation !== 'number' || !Number.isInteger(variation) || variation <= 0)
    ) {
      bad('Variasi produk tidak valid.');
    }
    return {
      product_id: productId as number,
      product_variation_id: (variation as number | null | undefined) ?? null,
      quantity: quantity as number,
    };
  });
}

function readDiscount(body: Body): SaleRequest['discount'] {
  const given = ['discount_code', 'discount_percent', 'discount_amount'].filter((k) => body[k] !== undefined && body[k] !== null);
  if (given.length > 1) bad('Gunakan satu jenis diskon saja.');
  if (body.discount_code !== undefined && body.discount_code !== null) {
    if (typeof body.discount_code !== 'string') bad('Kode diskon tidak valid.');
    const code = (body.discount_code as string).trim();
    return code ? { code } : {};
  }
  if (body.discount_percent !== undefined && body.discount_percent !== null) {
    const p = body.discount_percent;
    if (typeof p !== 'number' || !Number.isFinite(p) || p < 0 || p > 100) bad('Diskon persen harus 0 sampai 100.');
    return (p as number) > 0 ? { percent: p as number } : {};
  }
  if (body.discount_amount !== undefined && body.discount_amount !== null) {
    const a = body.discount_amount;
    if (typeof a !== 'number' || !Number.isFinite(a) || a < 0) bad('Diskon nominal harus 0 atau lebih.');
    return (a as number) > 0 ? { amount: a as number } : {};
  }
  return {};
}

function readPayment(body: Body, required: boolean): string | null {
  const value = body.payment_method;
  if ((value === undefined || value === null) && !required) return null;
  if (typeof value !== 'string' || !(PAYMENT_METHODS as readonly string[]).includes(value)) bad('Metode pembayaran tidak valid.');
  return value as string;
}

function readSale(body: Body, update: boolean): SaleRequest {
  return {
    items: readItems(body.items),
    payment_method: readPayment(body, !update),
    discount: readDiscount(body),
    created_at: body.created_at === undefined || body.created_at === null ? null : instant(body.created_at, 'Waktu transaksi'),
  };
}

// The cart as the idempotency key remembers it: what was bought, how it was paid and discounted, and when.
function fingerprint(sale: SaleRequest): string {
  return JSON.stringify({
    items: sale.items.map((i) => [i.product_id, i.product_variation_id, i.quantity]),
    payment_method: sale.payment_method,
    discount: [sale.discount.code ?? null, sale.discount.percent ?? null, sale.discount.amount ?? null],
    created_at: sale.created_at,
  });
}

function resolveDiscount(db: Database.Database, storeId: string, discount: SaleRequest['discount']): CartDiscount {
  if (discount.code !== undefined) {
    const row = db.prepare('SELECT * FROM discounts WHERE store_id = ? AND code = ?').get(storeId, discount.code) as
      { code: string; type: 'individual_item' | 'for_all_item'; percentage: number; product_id: number | null } | undefined;
    if (!row) throw new HttpError(400, 'Kode diskon tidak ditemukan.');
    return { kind: 'code', code: row.code, type: row.type, percentage: row.percentage, productId: row.product_id };
  }
  if (discount.percent !== undefined) return { kind: 'percent', percent: discount.percent };
  if (discount.amount !== undefined) return { kind: 'amount', amount: discount.amount };
  return { kind: 'none' };
}

interface StockKey {
  productId: number;
  variationId: number | null;
}

// Prices the lines against the current catalogue and takes their units from stock. Runs inside the caller's
// transaction, after any units of an edited sale were given back.
function writeSaleLines(db: Database.Database, storeId: string, transactionId: number, sale: SaleRequest, reason: string, at: string) {
  const products = new Map<number, NonNullable<ReturnType<typeof findProduct>>>();
  for (const line of sale.items) {
    if (!products.has(line.product_id)) {
      const product = findProduct(db, storeId, line.product_id);
      if (!product) throw new HttpError(400, `Produk #${line.product_id} tidak ditemukan di toko ini.`);
      products.set(line.product_id, product);
    }
  }
  const variations = variationsOf(db, [...products.keys()]);
  const wanted = new Map<string, StockKey & { quantity: number; name: string; stock: number }>();
  const priced = sale.items.map((line) => {
    const product = products.get(line.product_id)!;
    const own = variations.get(line.product_id) ?? [];
    let unit: { price: number; cogs: number; stock: number; bundle_quantity: number | null; bundle_price: number | null } = product;
    let variation: (typeof own)[number] | undefined;
    if (own.length > 0) {
      if (line.product_variation_id === null) bad(`Pilih variasi untuk ${product.name}.`);
      variation = own.find((v) => v.id === line.product_variation_id);
      if (!variation) bad(`Variasi tidak ditemukan pada ${product.name}.`);
      unit = variation!;
    } else if (line.product_variation_id !== null) {
      bad(`${product.name} tidak memiliki variasi.`);
    }
    const key = `${line.product_id}:${variation?.id ?? ''}`;
    const name = variation ? `${product.name} (${variation.name})` : product.name;
    const entry = wanted.get(key) ?? {
      productId: line.product_id,
      variationId: variation?.id ?? null,
      quantity: 0,
      name,
      stock: unit.stock,
    };
    entry.quantity += line.quantity;
    wanted.set(key, entry);
    return { line, product, variation, unit, total: lineTotal(unit, line.quantity) };
  });
  for (const entry of wanted.values()) {
    if (entry.quantity > entry.stock) {
      throw new HttpError(409, `Stok ${entry.name} tidak cukup. Tersisa ${entry.stock}, diminta ${entry.quantity}.`);
    }
  }
  const totals = priceCart(
    priced.map((p) => ({ productId: p.line.product_id, quantity: p.line.quantity, unitCogs: p.unit.cogs, total: p.total })),
    resolveDiscount(db, storeId, sale.discount),
  );
  const insertItem = db.prepare(
    `INSERT INTO transaction_items (transaction_id, product_id, product_variation_id, quantity, price, line_total, unit_cogs,
       product_name, variation_name, variation_description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  priced.forEach((p, i) => {
    const total = totals.lineTotals[i];
    insertItem.run(
      transactionId,
      p.line.product_id,
      p.variation?.id ?? null,
      p.line.quantity,
      total / p.line.quantity,
      total,
      p.unit.cogs,
      p.product.name,
      p.variation?.name ?? null,
      p.variation?.description ?? null,
    );
  });
  for (const entry of wanted.values()) changeStock(db, storeId, entry, -entry.quantity, reason, at);
  return { totals, itemCount: sale.items.reduce((sum, line) => sum + line.quantity, 0) };
}

function changeStock(db: Database.Database, storeId: string, key: StockKey, delta: number, reason: string, at: string): void {
  if (key.variationId !== null) {
    const row = db.prepare('SELECT stock FROM product_variations WHERE id = ? AND product_id = ?').get(key.variationId, key.productId) as
      { stock: number } | undefined;
    if (!row) return; // the variation was removed since; nothing to give back to
    db.prepare('UPDATE product_variations SET stock = ? WHERE id = ?').run(row.stock + delta, key.variationId);
    recordMovement(db, storeId, key.productId, key.variationId, row.stock, row.stock + delta, reason, at);
    syncProductStock(db, key.productId);
    return;
  }
  const row = db.prepare('SELECT stock FROM products WHERE id = ? AND store_id = ?').get(key.productId, storeId) as
    { stock: number } | undefined;
  if (!row) return;
  db.prepare('UPDATE products SET stock = ? WHERE id = ?').run(row.stock + delta, key.productId);
  recordMovement(db, storeId, key.productId, null, row.stock, row.stock + delta, reason, at);
}

function giveBackUnits(db: Database.Database, storeId: string, transactionId: number, reason: string, at: string): void {
  const lines = db
    .prepare(
      `SELECT product_id, product_variation_id, SUM(quantity) AS quantity FROM transaction_items
       WHERE transaction_id = ? GROUP BY product_id, product_variation_id`,
    )
    .all(transactionId) as { product_id: number; product_variation_id: number | null; quantity: number }[];
  for (const line of lines) {
    changeStock(db, storeId, { productId: line.product_id, variationId: line.product_variation_id }, line.quantity, reason, at);
  }
}

export function loadTransaction(db: Database.Database, storeId: string, id: number) {
  const row = db.prepare('SELECT * FROM transactions WHERE id = ? AND store_id = ?').get(id, storeId) as TransactionRow | undefined;
  if (!row) throw new HttpError(404, 'Transaksi tidak ditemukan.');
  const items = db
    .prepare(
      `SELECT id, transaction_id, product_id, product_variation_id, quantity, price, product_name, variation_name, variation_description
       FROM transaction_items WHERE transaction_id = ? ORDER BY id`,
    )
    .all(id);
  return transactionRecord(row, items);
}

function transactionRecord(row: TransactionRow, items: unknown[]) {
  return {
    id: row.id,
    items,
    total_amount: row.total_amount,
    profit: row.profit,
    discount: row.discount,
    created_at: row.created_at,
    payment_method: row.payment_method,
    voided_at: row.voided_at,
    void_reason: row.void_reason,
  };
}

function readOfflineReceipt(value: unknown): string | null {
  if (value === undefined || value === null) return null;
  const receipt = asBody(value);
  if (typeof receipt.total_amount !== 'number' || typeof receipt.profit !== 'number' || !Array.isArray(receipt.items)) {
    bad('Struk offline tidak valid.');
  }
  return JSON.stringify(receipt);
}

export interface CheckoutResult {
  status: 200 | 201;
  transaction: ReturnType<typeof loadTransaction>;
}

export function checkout(db: Database.Database, storeId: string, raw: unknown, now: string): CheckoutResult {
  const body = asBody(raw);
  const sale = readSale(body, false);
  const key = body.idempotency_key;
  if (key !== undefined && key !== null && (typeof key !== 'string' || key.trim() === '' || key.length > MAX_KEY_LENGTH)) {
    bad('Kunci idempotensi tidak valid.');
  }
  const offlineReceipt = readOfflineReceipt(body.offline_receipt);
  const print = fingerprint(sale);
  // better-sqlite3 runs the whole transaction synchronously, so two requests with one key cannot interleave.
  return db.transaction((): CheckoutResult => {
    if (typeof key === 'string') {
      const earlier = db
        .prepare('SELECT id, request_fingerprint FROM transactions WHERE store_id = ? AND idempotency_key = ?')
        .get(storeId, key) as { id: number; request_fingerprint: string } | undefined;
      if (earlier) {
        if (earlier.request_fingerprint !== print) {
          throw new HttpError(409, 'Kunci idempotensi sudah dipakai untuk transaksi lain. Muat ulang kasir lalu coba lagi.');
        }
        return { status: 200, transaction: loadTransaction(db, storeId, earlier.id) };
      }
    }
    const createdAt = sale.created_at ?? now;
    const result = db
      .prepare(
        `INSERT INTO transactions (store_id, total_amount, profit, discount, created_at, payment_method, item_count, idempotency_key,
         request_fingerprint, offline_receipt) VALUES (?, 0, 0, NULL, ?, ?, 0, ?, ?, ?)`,
      )
      .run(storeId, createdAt, sale.payment_method, typeof key === 'string' ? key : null, print, offlineReceipt);
    const id = Number(result.lastInsertRowid);
    const { totals, itemCount } = writeSaleLines(db, storeId, id, sale, `Penjualan #${id}`, now);
    db.prepare('UPDATE transactions SET total_amount = ?, profit = ?, discount = ?, item_count = ? WHERE id = ?').run(
      totals.totalAmount,
      totals.profit,
      totals.discountText,
      itemCount,
      id,
    );
    return { status: 201, transaction: loadTransaction(db, storeId, id) };
  })();
}

export function updateTransaction(db: Database.Database, storeId: string, id: number, raw: unknown, now: string) {
  const body = asBody(raw);
  const sale = readSale(body, true);
  return db.transaction(() => {
    const current = db.prepare('SELECT * FROM transactions WHERE id = ? AND store_id = ?').get(id, storeId) as TransactionRow | undefined;
    if (!current) throw new HttpError(404, 'Transaksi tidak ditemukan.');
    if (current.voided_at) throw new HttpError(409, 'Transaksi yang sudah dibatalkan tidak dapat diubah.');
    const reason = `Perubahan transaksi #${id}`;
    giveBackUnits(db, storeId, id, reason, now);
    db.prepare('DELETE FROM transaction_items WHERE transaction_id = ?').run(id);
    const { totals, itemCount } = writeSaleLines(db, storeId, id, sale, reason, now);
    db.prepare(
      `UPDATE transactions SET total_amount = ?, profit = ?, discount = ?, item_count = ?, payment_method = ?, created_at = ? WHERE id = ?`,
    ).run(
      totals.totalAmount,
      totals.profit,
      totals.discountText,
      itemCount,
      has(body, 'payment_method') && sale.payment_method !== null ? sale.payment_method : current.payment_method,
      sale.created_at ?? current.created_at,
      id,
    );
    return loadTransaction(db, storeId, id);
  })();
}

export const MIN_VOID_REASON = 5;

export function voidTransaction(db: Database.Database, storeId: string, id: number, raw: unknown, now: string) {
  const body = asBody(raw ?? {});
  const reason = typeof body.reason === 'string' ? body.reason.trim() : '';
  if (reason.length < MIN_VOID_REASON) bad(`Alasan pembatalan minimal ${MIN_VOID_REASON} karakter.`);
  return db.transaction(() => {
    const current = db.prepare('SELECT voided_at FROM transactions WHERE id = ? AND store_id = ?').get(id, storeId) as
      { voided_at: string | null } | undefined;
    if (!current) throw new HttpError(404, 'Transaksi tidak ditemukan.');
    if (current.voided_at) throw new HttpError(409, 'Transaksi ini sudah dibatalkan.');
    db.prepare('UPDATE transactions SET voided_at = ?, void_reason = ? WHERE id = ?').run(now, reason, id);
    giveBackUnits(db, storeId, id, `Pembatalan transaksi #${id}`, now);
    return loadTransaction(db, storeId, id);
  })();
}

function transactionFilter(storeId: string, search: string, range: DateRange) {
  const clauses = ['store_id = ?'];
  const args: unknown[] = [storeId];
  if (range.start) {
    clauses.push('created_at >= ?');
    args.push(range.start);
  }
  if (range.end) {
    clauses.push('created_at <= ?');
    args.push(range.end);
  }
  if (search) {
    clauses.push(`CAST(id AS TEXT) LIKE ? ESCAPE '\\'`);
    args.push(containsPattern(search));
  }
  return { where: clauses.join(' AND '), args };
}

interface PageCounts {
  rows: number;
  total: number;
  totalAmount: number;
  totalProfit: number;
}

const DAY_MS = 86_400_000;
const DAY_START = 'T00:00:00.000Z';
const DAY_END = 'T23:59:59.999Z';
const shiftDay = (day: string, days: number) => new Date(Date.parse(`${day}${DAY_START}`) + days * DAY_MS).toISOString().slice(0, 10);

function countSales(db: Database.Database, where: string, args: unknown[]): PageCounts {
  return db
    .prepare(
      `SELECT COUNT(*) AS rows, COALESCE(SUM(voided_at IS NULL), 0) AS total,
              COALESCE(SUM(CASE WHEN voided_at IS NULL THEN total_amount END), 0) AS totalAmount,
              COALESCE(SUM(CASE WHEN voided_at IS NULL THEN profit END), 0) AS totalProfit
       FROM transactions WHERE ${where}`,
    )
    .get(...args) as PageCounts;
}

// A page's counts over every sale of the range: the whole days inside it from the kept daily totals, the cut days at
// either end (at most two) from the sales themselves. A search by id reads the range's sales.
function pageCounts(db: Database.Database, storeId: string, search: string, range: DateRange): PageCounts {
  if (search) {
    const { where, args } = transactionFilter(storeId, search, range);
    return countSales(db, where, args);
  }
  const startDay = range.start?.slice(0, 10);
  const endDay = range.end?.slice(0, 10);
  const firstWhole = startDay && !range.start!.endsWith(DAY_START) ? shiftDay(startDay, 1) : startDay;
  const lastWhole = endDay && !range.end!.endsWith(DAY_END) ? shiftDay(endDay, -1) : endDay;
  if (firstWhole && lastWhole && firstWhole > lastWhole) {
    const { where, args } = transactionFilter(storeId, '', range);
    return countSales(db, where, args);
  }
  const dayWhere = ['store_id = ?'];
  const dayArgs: unknown[] = [storeId];
  if (firstWhole) {
    dayWhere.push('day >= ?');
    dayArgs.push(firstWhole);
  }
  if (lastWhole) {
    dayWhere.push('day <= ?');
    dayArgs.push(lastWhole);
  }
  const counts = db
    .prepare(
      `SELECT COALESCE(SUM(sales_all), 0) AS rows, COALESCE(SUM(sales), 0) AS total,
              COALESCE(SUM(revenue), 0) AS totalAmount, COALESCE(SUM(profit), 0) AS totalProfit
       FROM daily_sales WHERE ${dayWhere.join(' AND ')}`,
    )
    .get(...dayArgs) as PageCounts;
  const edges: DateRange[] = [];
  if (range.start && firstWhole !== startDay) edges.push({ start: range.start, end: `${startDay}${DAY_END}` });
  if (range.end && lastWhole !== endDay) edges.push({ start: `${endDay}${DAY_START}`, end: range.end });
  for (const edge of edges) {
    const { where, args } = transactionFilter(storeId, '', edge);
    const cut = countSales(db, where, args);
    counts.rows += cut.rows;
    counts.total += cut.total;
    counts.totalAmount += cut.totalAmount;
    counts.totalProfit += cut.totalProfit;
  }
  return counts;
}

// A deep page starts at a key instead of stepping over every newer sale: the daily totals tell in which day the
// offset falls, and the page reads from that day's end with the offset left inside it. None when the offset falls
// in a cut day at either end (such a day holds few rows) or beyond the whole days.
function seekPage(db: Database.Database, storeId: string, range: DateRange, offset: number): { end: string; offset: number } | null {
  const endDay = range.end?.slice(0, 10);
  let left = offset;
  let lastWhole = endDay;
  if (range.end && endDay && !range.end.endsWith(DAY_END)) {
    const { where, args } = transactionFilter(storeId, '', { start: range.start, end: range.end });
    const cut = db
      .prepare(`SELECT COUNT(*) AS n FROM transactions WHERE ${where} AND created_at >= ?`)
      .get(...args, `${endDay}${DAY_START}`) as {
      n: number;
    };
    if (left < cut.n) return null;
    left -= cut.n;
    lastWhole = shiftDay(endDay, -1);
  }
  const startDay = range.start?.slice(0, 10);
  const firstWhole = startDay && !range.start!.endsWith(DAY_START) ? shiftDay(startDay, 1) : startDay;
  const days = db
    .prepare(
      `SELECT day, sales_all FROM daily_sales WHERE store_id = ? AND day <= COALESCE(?, '9999') AND day >= COALESCE(?, '')
       ORDER BY day DESC`,
    )
    .raw()
    .iterate(storeId, lastWhole ?? null, firstWhole ?? null) as Iterable<[string, number]>;
  for (const [day, rows] of days) {
    if (left < rows) return { end: `${day}${DAY_END}`, offset: left };
    left -= rows;
  }
  return null;
}

export function pageTransactions(db: Database.Database, storeId: string, query: URLSearchParams) {
  const q = parsePageQuery(query);
  const seek = q.search || q.offset === 0 ? null : seekPage(db, storeId, q, q.offset);
  const { where, args } = transactionFilter(storeId, q.search, seek ? { start: q.start, end: seek.end } : q);
  const data = db
    .prepare(
      `SELECT id, total_amount, created_at, discount, profit, payment_method, voided_at, item_count FROM transactions
       WHERE ${where} ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?`,
    )
    .all(...args, q.limit, seek ? seek.offset : q.offset);
  const counts = pageCounts(db, storeId, q.search, q);
  const summary = {
    total: counts.total,
    totalAmount: counts.totalAmount,
    totalProfit: counts.totalProfit,
    average: counts.total ? Math.round(counts.totalAmount / counts.total) : 0,
  };
  return { data, total: counts.rows, offset: q.offset, limit: q.limit, summary };
}

export function listTransactions(db: Database.Database, storeId: string, query: URLSearchParams) {
  const q = parseListQuery(query);
  const range = parseDateRange(query);
  const { where, args } = transactionFilter(storeId, q.search, range);
  const rows = db
    .prepare(`SELECT * FROM transactions WHERE ${where} ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?`)
    .all(...args, q.limit, q.offset) as TransactionRow[];
  if (rows.length === 0) return [];
  const items = db
    .prepare(
      `SELECT id, transaction_id, product_id, product_variation_id, quantity, price, product_name, variation_name, variation_description
       FROM transaction_items WHERE transaction_id IN (SELECT value FROM json_each(?)) ORDER BY id`,
    )
    .all(JSON.stringify(rows.map((r) => r.id))) as { transaction_id: number }[];
  const byTransaction = new Map<number, unknown[]>();
  for (const item of items) byTransaction.set(item.transaction_id, [...(byTransaction.get(item.transaction_id) ?? []), item]);
  return rows.map((row) => transactionRecord(row, byTransaction.get(row.id) ?? []));
}
