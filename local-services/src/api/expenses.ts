import type Database from 'better-sqlite3';
import { HttpError } from '../http/errors.js';
import { containsPattern, parseDateRange, parseListQuery, parsePageQuery, type DateRange } from './paging.js';
import { asBody, has, instant, money, oneOf, optionalText, type Body } from './validate.js';

export const EXPENSE_CATEGORIES = ['tagihan', 'operasional', 'pembelian', 'gaji', 'lainnya'] as const;
export const EXPENSE_PAYMENT_METHODS = ['cash', 'qris', 'transfer', 'kartu'] as const;
const COLUMNS = 'id, amount, description, date, category, payment_method';

interface ExpenseRow {
  id: number;
  amount: number;
  description: string | null;
  date: string;
  category: string | null;
  payment_method: string | null;
}

function load(db: Database.Database, storeId: string, id: number): ExpenseRow {
  const row = db.prepare(`SELECT ${COLUMNS} FROM expenses WHERE id = ? AND store_id = ?`).get(id, storeId) as ExpenseRow | undefined;
  if (!row) throw new HttpError(404, 'Pengeluaran tidak ditemukan.');
  return row;
}

function readFields(body: Body, current?: ExpenseRow): Omit<ExpenseRow, 'id'> {
  const pick = <T>(key: string, read: () => T, fallback: T | undefined): T =>
    has(body, key) || current === undefined ? read() : (fallback as T);
  return {
    amount: pick('amount', () => money(body, 'amount', 'Jumlah pengeluaran'), current?.amount),
    description: pick('description', () => optionalText(body, 'description', 'Deskripsi'), current?.description),
    date: pick('date', () => instant(body.date, 'Tanggal pengeluaran'), current?.date),
    category: pick('category', () => oneOf(body, 'category', 'Kategori', EXPENSE_CATEGORIES, true), current?.category),
    payment_method: pick(
      'payment_method',
      () => oneOf(body, 'payment_method', 'Metode pembayaran', EXPENSE_PAYMENT_METHODS, true),
      current?.payment_method,
    ),
  };
}

export function createExpense(db: Database.Database, storeId: string, raw: unknown) {
  const f = readFields(asBody(raw));
  const result = db
    .prepare('INSERT INTO expenses (store_id, amount, description, date, category, payment_method) VALUES (?, ?, ?, ?, ?, ?)')
    .run(storeId, f.amount, f.description, f.date, f.category, f.payment_method);
  return load(db, storeId, Number(result.lastInsertRowid));
}

export function updateExpense(db: Database.Database, storeId: string, id: number, raw: unknown) {
  const f = readFields(asBody(raw), load(db, storeId, id));
  db.prepare('UPDATE expenses SET amount = ?, description = ?, date = ?, category = ?, payment_method = ? WHERE id = ?').run(
    f.amount,
    f.description,
    f.date,
    f.category,
    f.payment_method,
    id,
  );
  return load(db, storeId, id);
}

export function deleteExpense(db: Database.Database, storeId: string, id: number): void {
  load(db, storeId, id);
  db.prepare('DELETE FROM expenses WHERE id = ?').run(id);
}

function filter(storeId: string, search: string, range: DateRange) {
  const clauses = ['store_id = ?'];
  const args: unknown[] = [storeId];
  if (range.start) {
    clauses.push('date >= ?');
    args.push(range.start);
  }
  if (range.end) {
    clauses.push('date <= ?');
    args.push(range.end);
  }
  if (search) {
    const like = containsPattern(search);
    clauses.push(
      `(LOWER(COALESCE(description, '')) LIKE ? ESCAPE '\\' OR COALESCE(category, '') LIKE ? ESCAPE '\\' OR COALESCE(payment_method, '') LIKE ? ESCAPE '\\')`,
    );
    args.push(like, like, like);
  }
  return { where: clauses.join(' AND '), args };
}

export function pageExpenses(db: Database.Database, storeId: string, query: URLSearchParams) {
  const q = parsePageQuery(query);
  const { where, args } = filter(storeId, q.search, q);
  const data = db
    .prepare(`SELECT ${COLUMNS} FROM expenses WHERE ${where} ORDER BY date DESC, id DESC LIMIT ? OFFSET ?`)
    .all(...args, q.limit, q.offset);
  const c = db.prepare(`SELECT COUNT(*) AS total, COALESCE(SUM(amount), 0) AS totalAmount FROM expenses WHERE ${where}`).get(...args) as {
    total: number;
    totalAmount: number;
  };
  const summary = { total: c.total, totalAmount: c.totalAmount, average: c.total ? Math.round(c.totalAmount / c.total) : 0 };
  return { data, total: c.total, offset: q.offset, limit: q.limit, summary };
}

export function listExpenses(db: Database.Database, storeId: string, query: URLSearchParams) {
  const q = parseListQuery(query);
  const { where, args } = filter(storeId, q.search, parseDateRange(query));
  return db
    .prepare(`SELECT ${COLUMNS} FROM expenses WHERE ${where} ORDER BY date DESC, id DESC LIMIT ? OFFSET ?`)
    .all(...args, q.limit, q.offset);
}
