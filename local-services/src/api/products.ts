// Products, their variations and stock movements.
import type Database from 'better-sqlite3';
import { HttpError } from '../http/errors.js';
import { parseListQuery, parsePageQuery, type PageQuery } from './paging.js';
import { productMatch, type ProductMatch } from './product-search.js';
import { asBody, has, integer, money, optionalInteger, optionalMoney, optionalText, text, type Body } from './validate.js';

export const MIN_REASON_LENGTH = 5;
// The stock history answers a product's latest movements, newest first.
export const MOVEMENT_HISTORY_LIMIT = 20;

export interface VariationRow {
  id: number;
  product_id: number;
  name: string;
  description: string | null;
  price: number;
  cogs: number;
  stock: number;
  bundle_quantity: number | null;
  bundle_price: number | null;
}

export interface ProductRow {
  id: number;
  store_id: string;
  name: string;
  price: number;
  cogs: number;
  description: string | null;
  stock: number;
  bundle_quantity: number | null;
  bundle_price: number | null;
  photo_url: string | null;
}

export function productRecord(row: ProductRow, variations: VariationRow[]) {
  return {
    id: row.id,
    name: row.name,
    price: row.price,
    cogs: row.cogs,
    description: row.description,
    stock: row.stock,
    bundle_quantity: row.bundle_quantity,
    bundle_price: row.bundle_price,
    photo_url: row.photo_url,
    variations: variations.map((v) => ({
      id: v.id,
      name: v.name,
      description: v.description,
      price: v.price,
      cogs: v.cogs,
      stock: v.stock,
      bundle_quantity: v.bundle_quantity,
      bundle_price: v.bundle_price,
    })),
  };
}

export function findProduct(db: Database.Database, storeId: string, id: number): ProductRow | undefined {
  return db.prepare('SELECT * FROM products WHERE id = ? AND store_id = ?').get(id, storeId) as ProductRow | undefined;
}

export function variationsOf(db: Database.Database, productIds: number[]): Map<number, VariationRow[]> {
  const out = new Map<number, VariationRow[]>();
  if (productIds.length === 0) return out;
  const rows = db
    .prepare(`SELECT * FROM product_variations WHERE product_id IN (SELECT value FROM json_each(?)) ORDER BY id`)
    .all(JSON.stringify(productIds)) as VariationRow[];
  for (const row of rows) out.set(row.product_id, [...(out.get(row.product_id) ?? []), row]);
  return out;
}

export function loadProduct(db: Database.Database, storeId: string, id: number) {
  const row = findProduct(db, storeId, id);
  if (!row) throw new HttpError(404, 'Produk tidak ditemukan.');
  return productRecord(row, variationsOf(db, [id]).get(id) ?? []);
}

export function recordMovement(
  db: Database.Database,
  storeId: string,
  productId: number,
  variationId: number | null,
  before: number,
  after: number,
  reason: string,
  at: string,
): void {
  if (before === after) return;
  db.prepare(
    `INSERT INTO stock_movements (store_id, product_id, product_variation_id, created_at, stock_before, stock_after, reason)
     VALUES (?, ?, ?, ?, ?, ?, ?)`,
  ).run(storeId, productId, variationId, at, before, after, reason);
}

// A product with variations carries the sum of their stock.
export function syncProductStock(db: Database.Database, productId: number): void {
  db.prepare(
    `UPDATE products SET stock = (SELECT COALESCE(SUM(stock), 0) FROM product_variations WHERE product_id = ?)
     WHERE id = ? AND EXISTS (SELECT 1 FROM product_variations WHERE product_id = ?)`,
  ).run(productId, productId, productId);
}

function readBundle(body: Body, current: { bundle_quantity: number | null; bundle_price: number | null }) {
  const bundle_quantity = has(body, 'bundle_quantity')
    ? optionalInteger(body, 'bundle_quantity', 'Jumlah bundle')
    : current.bundle_quantity;
  const bundle_price = has(body, 'bundle_price') ? optionalMoney(body, 'bundle_price', 'Harga bundle') : current.bundle_price;
  return { bundle_quantity, bundle_price };
}

interface VariationInput {
  id: number | null;
  name: string;
  description: string | null;
  price: number;
  cogs: number;
  stock: number;
  bundle_quantity: number | null;
  bundle_price: number | null;
}

function readVariations(value: unknown): VariationInput[] {
  if (!Array.isArray(value)) throw new HttpError(400, 'Variasi harus berupa daftar.');
  return value.map((item) => {
    const v = asBody(item);
    return {
      id: optionalInteger(v, 'id', 'ID variasi', 1),
      name: text(v, 'name', 'Nama variasi', 200),
      description: optionalText(v, 'description', 'Deskripsi variasi'),
      price: money(v, 'price', 'Harga variasi'),
      cogs: money(v, 'cogs', 'HPP variasi'),
      stock: integer(v, 'stock', 'Stok variasi'),
      ...readBundle(v, { bundle_quantity: null, bundle_price: null }),
    };
  });
}

function writeVariations(db: Database.Database, storeId: string, productId: number, inputs: VariationInput[], reason: string, at: string) {
  const existing = new Map((variationsOf(db, [productId]).get(productId) ?? []).map((v) => [v.id, v]));
  const kept = new Set<number>();
  for (const input of inputs) {
    const old = input.id !== null ? existing.get(input.id) : undefined;
    if (input.id !== null && !old) throw new HttpError(400, 'Variasi tidak ditemukan pada produk ini.');
    if (old) {
      kept.add(old.id);
      db.prepare(
        `UPDATE product_variations SET name = ?, description = ?, price = ?, cogs = ?, stock = ?, bundle_quantity = ?, bundle_price = ?
         WHERE id = ?`,
      ).run(input.name, input.description, input.price, input.cogs, input.stock, input.bundle_quantity, input.bundle_price, old.id);
      recordMovement(db, storeId, productId, old.id, old.stock, input.stock, reason, at);
    } else {
      const result = db
        .prepare(
          `INSERT INTO product_variations (product_id, name, description, price, cogs, stock, bundle_quantity, bundle_price)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
        )
        .run(productId, input.name, input.description, input.price, input.cogs, input.stock, input.bundle_quantity, input.bundle_price);
      recordMovement(db, storeId, productId, Number(result.lastInsertRowid), 0, input.stock, reason, at);
    }
  }
  for (const id of existing.keys()) if (!kept.has(id)) db.prepare('DELETE FROM product_variations WHERE id = ?').run(id);
  syncProductStock(db, productId);
}

export function createProduct(db: Database.Database, storeId: string, raw: unknown, at: string) {
  const body = asBody(raw);
  const fields = {
    name: text(body, 'name', 'Nama produk', 200),
    price: money(body, 'price', 'Harga'),
    cogs: money(body, 'cogs', 'HPP'),
    description: optionalText(body, 'description', 'Deskripsi'),
    stock: body.stock === undefined ? 0 : integer(body, 'stock', 'Stok'),
    ...readBundle(body, { bundle_quantity: null, bundle_price: null }),
    photo_url: optionalText(body, 'photo_url', 'Alamat foto'),
  };
  const variations = has(body, 'variations') && body.variations !== null ? readVariations(body.variations) : [];
  return db.transaction(() => {
    const result = db
      .prepare(
        `INSERT INTO products (store_id, name, price, cogs, description, stock, bundle_quantity, bundle_price, photo_url)
       VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(
        storeId,
        fields.name,
        fields.price,
        fields.cogs,
        fields.description,
        fields.stock,
        fields.bundle_quantity,
        fields.bundle_price,
        fields.photo_url,
      );
    const id = Number(result.lastInsertRowid);
    recordMovement(db, storeId, id, null, 0, fields.stock, 'Stok awal', at);
    if (variations.length) writeVariations(db, storeId, id, variations, 'Stok awal', at);
    return loadProduct(db, storeId, id);
  })();
}

export function updateProduct(db: Database.Database, storeId: string, id: number, raw: unknown, at: string) {
  const body = asBody(raw);
  return db.transaction(() => {
    const current = findProduct(db, storeId, id);
    if (!current) throw new HttpError(404, 'Produk tidak ditemukan.');
    const next = {
      name: has(body, 'name') ? text(body, 'name', 'Nama produk', 200) : current.name,
      price: has(body, 'price') ? money(body, 'price', 'Harga') : current.price,
      cogs: has(body, 'cogs') ? money(body, 'cogs', 'HPP') : current.cogs,
      description: has(body, 'description') ? optionalText(body, 'description', 'Deskripsi') : current.description,
      stock: has(body, 'stock') ? integer(body, 'stock', 'Stok') : current.stock,
      ...readBundle(body, current),
      photo_url: has(body, 'photo_url') ? optionalText(body, 'photo_url', 'Alamat foto') : current.photo_url,
    };
    const reason = optionalText(body, 'stock_reason', 'Alasan perubahan stok', 500) ?? 'Perubahan data produk';
    db.prepare(
      `UPDATE products SET name = ?, price = ?, cogs = ?, description = ?, stock = ?, bundle_quantity = ?, bundle_price = ?, photo_url = ?
       WHERE id = ?`,
    ).run(next.name, next.price, next.cogs, next.description, next.stock, next.bundle_quantity, next.bundle_price, next.photo_url, id);
    recordMovement(db, storeId, id, null, current.stock, next.stock, reason, at);
    if (has(body, 'variations') && body.variations !== null) writeVariations(db, storeId, id, readVariations(body.variations), reason, at);
    return loadProduct(db, storeId, id);
  })();
}

export function deleteProduct(db: Database.Database, storeId: string, id: number): void {
  db.transaction(() => {
    if (!findProduct(db, storeId, id)) throw new HttpError(404, 'Produk tidak ditemukan.');
    const sold = db.prepare('SELECT 1 FROM transaction_items WHERE product_id = ? LIMIT 1').get(id);
    if (sold) throw new HttpError(409, 'Produk sudah tercatat dalam transaksi dan tidak dapat dihapus.');
    const discounted = db.prepare('SELECT 1 FROM discounts WHERE product_id = ? AND store_id = ? LIMIT 1').get(id, storeId);
    if (discounted) throw new HttpError(409, 'Produk masih dipakai oleh diskon. Hapus diskonnya terlebih dahulu.');
    db.prepare('DELETE FROM stock_movements WHERE product_id = ? AND store_id = ?').run(id, storeId);
    db.prepare('DELETE FROM products WHERE id = ?').run(id);
  })();
}

export function adjustStock(db: Database.Database, storeId: string, raw: unknown, at: string): void {
  const body = asBody(raw);
  const productId = integer(body, 'product_id', 'Produk', 1);
  const newStock = integer(body, 'new_stock', 'Stok baru');
  const reason = typeof body.reason === 'string' ? body.reason.trim() : '';
  if (reason.length < MIN_REASON_LENGTH) throw new HttpError(400, `Alasan penyesuaian minimal ${MIN_REASON_LENGTH} karakter.`);
  const variationId = optionalInteger(body, 'product_variation_id', 'Variasi', 1);
  db.transaction(() => {
    const product = findProduct(db, storeId, productId);
    if (!product) throw new HttpError(404, 'Produk tidak ditemukan.');
    const variations = variationsOf(db, [productId]).get(productId) ?? [];
    if (variationId === null) {
      if (variations.length) throw new HttpError(400, 'Pilih variasi produk yang stoknya disesuaikan.');
      db.prepare('UPDATE products SET stock = ? WHERE id = ?').run(newStock, productId);
      recordMovement(db, storeId, productId, null, product.stock, newStock, reason, at);
      return;
    }
    const variation = variations.find((v) => v.id === variationId);
    if (!variation) throw new HttpError(400, 'Variasi tidak ditemukan pada produk ini.');
    db.prepare('UPDATE product_variations SET stock = ? WHERE id = ?').run(newStock, variationId);
    recordMovement(db, storeId, productId, variationId, variation.stock, newStock, reason, at);
    syncProductStock(db, productId);
  })();
}

export function listMovements(db: Database.Database, storeId: string, query: URLSearchParams) {
  const raw = query.get('product_id') ?? '';
  if (!/^\d{1,15}$/.test(raw)) throw new HttpError(400, 'Produk tidak valid.');
  return db
    .prepare(
      `SELECT id, created_at, stock_before, stock_after, reason FROM stock_movements
       WHERE store_id = ? AND product_id = ? ORDER BY id DESC LIMIT ?`,
    )
    .all(storeId, Number(raw), MOVEMENT_HISTORY_LIMIT);
}

interface StockCounts {
  total: number;
  inStock: number;
  lowStock: number;
  outOfStock: number;
}

// A whole store's stock counts are three ranges of the (store, stock) index; otherwise they are summed over the
// matching rows. A view's summary is the total alone, so it counts nothing else.
function pageCounts(db: Database.Database, storeId: string, q: PageQuery, match: ProductMatch): StockCounts | { total: number } {
  const whole = !q.search && q.productId === null;
  if (q.view) {
    const sql = whole
      ? 'SELECT COUNT(*) AS total FROM products WHERE store_id = ?'
      : `SELECT COUNT(*) AS total FROM ${match.countFrom ?? match.from} WHERE ${match.where}`;
    return db.prepare(sql).get(...(whole ? [storeId] : match.args)) as { total: number };
  }
  if (whole) {
    const ranges = db
      .prepare(
        `SELECT (SELECT COUNT(*) FROM products WHERE store_id = @store AND stock >= 10) AS inStock,
                (SELECT COUNT(*) FROM products WHERE store_id = @store AND stock BETWEEN 1 AND 9) AS lowStock,
                (SELECT COUNT(*) FROM products WHERE store_id = @store AND stock <= 0) AS outOfStock`,
      )
      .get({ store: storeId }) as Omit<StockCounts, 'total'>;
    return { total: ranges.inStock + ranges.lowStock + ranges.outOfStock, ...ranges };
  }
  return db
    .prepare(
      `SELECT COUNT(*) AS total,
              COALESCE(SUM(p.stock >= 10), 0) AS inStock,
              COALESCE(SUM(p.stock BETWEEN 1 AND 9), 0) AS lowStock,
              COALESCE(SUM(p.stock <= 0), 0) AS outOfStock
       FROM ${match.from} WHERE ${match.where}`,
    )
    .get(...match.args) as StockCounts;
}

const PAGE_COLUMNS = {
  selector: 'p.id, p.name',
  catalog: 'p.id, p.name, p.price, p.description, p.stock, p.bundle_quantity, p.bundle_price, p.photo_url',
  all: 'p.id, p.name, p.price, p.description, p.stock, p.bundle_quantity, p.bundle_price, p.photo_url, p.cogs',
};

export function pageProducts(db: Database.Database, storeId: string, query: URLSearchParams) {
  const q = parsePageQuery(query);
  const match = productMatch(storeId, q.search, q.productId);
  const data = db
    .prepare(`SELECT ${PAGE_COLUMNS[q.view ?? 'all']} FROM ${match.from} WHERE ${match.where} ORDER BY ${match.order} LIMIT ? OFFSET ?`)
    .all(...match.args, q.limit, q.offset);
  const counts = pageCounts(db, storeId, q, match);
  const summary = q.view ? { total: counts.total } : counts;
  return { data, total: counts.total, offset: q.offset, limit: q.limit, summary };
}

export function listProducts(db: Database.Database, storeId: string, query: URLSearchParams) {
  const q = parseListQuery(query);
  const match = productMatch(storeId, q.search, null);
  const rows = db
    .prepare(`SELECT p.* FROM ${match.from} WHERE ${match.where} ORDER BY ${match.order} LIMIT ? OFFSET ?`)
    .all(...match.args, q.limit, q.offset) as ProductRow[];
  const variations = variationsOf(
    db,
    rows.map((r) => r.id),
  );
  return rows.map((row) => productRecord(row, variations.get(row.id) ?? []));
}
