import type Database from 'better-sqlite3';
import { HttpError } from '../http/errors.js';
import { containsPattern, parseListQuery, parsePageQuery } from './paging.js';
import { findProduct } from './products.js';
import { asBody, has, oneOf, text, type Body } from './validate.js';

export const DISCOUNT_TYPES = ['individual_item', 'for_all_item'] as const;
const COLUMNS = 'id, name, code, type, percentage, product_id';

interface DiscountRow {
  id: number;
  name: string;
  code: string;
  type: (typeof DISCOUNT_TYPES)[number];
  percentage: number;
  product_id: number | null;
}

function load(db: Database.Database, storeId: string, id: number): DiscountRow {
  const row = db.prepare(`SELECT ${COLUMNS} FROM discounts WHERE id = ? AND store_id = ?`).get(id, storeId) as DiscountRow | undefined;
  if (!row) throw new HttpError(404, 'Diskon tidak ditemukan.');
  return row;
}

function readFields(db: Database.Database, storeId: string, body: Body, current?: DiscountRow) {
  const name = has(body, 'name') || !current ? text(body, 'name', 'Nama diskon', 200) : current.name;
  const code = has(body, 'code') || !current ? text(body, 'code', 'Kode diskon', 100) : current.code;
  const type = has(body, 'type') || !current ? oneOf(body, 'type', 'Jenis diskon', DISCOUNT_TYPES, false)! : current.type;
  let percentage = current?.percentage ?? 0;
  if (has(body, 'percentage') || !current) {
    const value = body.percentage;
    if (typeof value !== 'number' || !Number.isFinite(value) || value < 0 || value > 100)
      throw new HttpError(400, 'Persentase diskon harus 0 sampai 100.');
    percentage = value;
  }
  let productId = has(body, 'product_id') ? (body.product_id as number | null) : (current?.product_id ?? null);
  if (type === 'for_all_item') productId = null;
  else {
    if (typeof productId !== 'number' || !Number.isInteger(productId) || !findProduct(db, storeId, productId)) {
      throw new HttpError(400, 'Pilih produk yang mendapat diskon ini.');
    }
  }
  return { name, code, type, percentage, product_id: productId };
}

function saveConflict(error: unknown): never {
  if (error instanceof Error && /UNIQUE constraint failed: discounts/.test(error.message)) {
    throw new HttpError(409, 'Kode diskon sudah dipakai di toko ini.');
  }
  throw error;
}

export function createDiscount(db: Database.Database, storeId: string, raw: unknown) {
  const f = readFields(db, storeId, asBody(raw));
  try {
    const result = db
      .prepare('INSERT INTO discounts (store_id, name, code, type, percentage, product_id) VALUES (?, ?, ?, ?, ?, ?)')
      .run(storeId, f.name, f.code, f.type, f.percentage, f.product_id);
    return load(db, storeId, Number(result.lastInsertRowid));
  } catch (error) {
    return saveConflict(error);
  }
}

export function updateDiscount(db: Database.Database, storeId: string, id: number, raw: unknown) {
  const current = load(db, storeId, id);
  const f = readFields(db, storeId, asBody(raw), current);
  try {
    db.prepare('UPDATE discounts SET name = ?, code = ?, type = ?, percentage = ?, product_id = ? WHERE id = ?').run(
      f.name,
      f.code,
      f.type,
      f.percentage,
      f.product_id,
      id,
    );
  } catch (error) {
    saveConflict(error);
  }
  return load(db, storeId, id);
}

export function deleteDiscount(db: Database.Database, storeId: string, id: number): void {
  load(db, storeId, id);
  db.prepare('DELETE FROM discounts WHERE id = ?').run(id);
}

export function discountByCode(db: Database.Database, storeId: string, code: string) {
  const row = db.prepare(`SELECT ${COLUMNS} FROM discounts WHERE store_id = ? AND code = ?`).get(storeId, code);
  if (!row) throw new HttpError(404, 'Kode diskon tidak ditemukan.');
  return row;
}

function filter(storeId: string, search: string) {
  if (!search) return { where: 'store_id = ?', args: [storeId] as unknown[] };
  const like = containsPattern(search);
  return { where: `store_id = ? AND (LOWER(name) LIKE ? ESCAPE '\\' OR LOWER(code) LIKE ? ESCAPE '\\')`, args: [storeId, like, like] };
}

export function pageDiscounts(db: Database.Database, storeId: string, query: URLSearchParams) {
  const q = parsePageQuery(query);
  // product_id is checked by the query rules but does not narrow the list.
  const { where, args } = filter(storeId, q.search);
  const data = db.prepare(`SELECT ${COLUMNS} FROM discounts WHERE ${where} ORDER BY id LIMIT ? OFFSET ?`).all(...args, q.limit, q.offset);
  const { total } = db.prepare(`SELECT COUNT(*) AS total FROM discounts WHERE ${where}`).get(...args) as { total: number };
  return { data, total, offset: q.offset, limit: q.limit, summary: { total } };
}

export function listDiscounts(db: Database.Database, storeId: string, query: URLSearchParams) {
  const q = parseListQuery(query);
  const { where, args } = filter(storeId, q.search);
  return db.prepare(`SELECT ${COLUMNS} FROM discounts WHERE ${where} ORDER BY id LIMIT ? OFFSET ?`).all(...args, q.limit, q.offset);
}
