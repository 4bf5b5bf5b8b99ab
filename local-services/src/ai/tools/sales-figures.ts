// Sales, product and expense figures of a period in the shop's calendar: sales by their instant (stored in UTC),
// expenses by their day. Voided sales never count.
import type Database from 'better-sqlite3';
import { boundsOf, datesOf, localDate, type Period } from './periods.js';

export interface SalesTotals {
  transaction_count: number;
  items_sold: number;
  revenue: number;
  profit: number;
}

export interface DailyRow extends SalesTotals {
  date: string;
  expenses: number;
}

export interface ProductSales {
  product_id: number;
  name: string;
  quantity_sold: number;
  revenue: number;
}

// SQLite reads the stored ISO instants ("...Z") and moves them to Jakarta's day.
const LOCAL_DAY = `substr(datetime(created_at, '+7 hours'), 1, 10)`;
const SALES_OF_PERIOD = 'store_id = ? AND voided_at IS NULL AND created_at >= ? AND created_at < ?';

export function salesTotals(db: Database.Database, storeId: string, period: Period): SalesTotals {
  const { start, end } = boundsOf(period);
  return db
    .prepare(
      `SELECT COUNT(*) AS transaction_count, COALESCE(SUM(item_count), 0) AS items_sold,
              COALESCE(SUM(total_amount), 0) AS revenue, COALESCE(SUM(profit), 0) AS profit
       FROM transactions WHERE ${SALES_OF_PERIOD}`,
    )
    .get(storeId, start, end) as SalesTotals;
}

// Expense days are the stored date's own calendar day.
export function expenseTotal(db: Database.Database, storeId: string, period: Period): number {
  const row = db
    .prepare('SELECT COALESCE(SUM(amount), 0) AS total FROM expenses WHERE store_id = ? AND date >= ? AND date < ?')
    .get(storeId, period.start_date, `${period.end_date}~`) as { total: number };
  return row.total;
}

export function expensesByCategory(db: Database.Database, storeId: string, period: Period): { category: string; amount: number }[] {
  return db
    .prepare(
      `SELECT COALESCE(category, 'lainnya') AS category, SUM(amount) AS amount FROM expenses
       WHERE store_id = ? AND date >= ? AND date < ? GROUP BY 1 ORDER BY amount DESC, category`,
    )
    .all(storeId, period.start_date, `${period.end_date}~`) as { category: string; amount: number }[];
}

// One row for every day of the period, days without sales included.
export function dailyRows(db: Database.Database, storeId: string, period: Period): DailyRow[] {
  const { start, end } = boundsOf(period);
  const rows = new Map<string, DailyRow>(
    datesOf(period).map((date) => [date, { date, transaction_count: 0, items_sold: 0, revenue: 0, profit: 0, expenses: 0 }]),
  );
  for (const row of db
    .prepare(
      `SELECT ${LOCAL_DAY} AS date, COUNT(*) AS transaction_count, SUM(item_count) AS items_sold,
              SUM(total_amount) AS revenue, SUM(profit) AS profit
       FROM transactions WHERE ${SALES_OF_PERIOD} GROUP BY 1`,
    )
    .all(storeId, start, end) as Omit<DailyRow, 'expenses'>[]) {
    const day = rows.get(row.date);
    if (day) Object.assign(day, row);
  }
  for (const row of db
    .prepare(
      `SELECT substr(date, 1, 10) AS date, SUM(amount) AS amount FROM expenses
       WHERE store_id = ? AND date >= ? AND date < ? GROUP BY 1`,
    )
    .all(storeId, period.start_date, `${period.end_date}~`) as { date: string; amount: number }[]) {
    const day = rows.get(row.date);
    if (day) day.expenses = row.amount;
  }
  return [...rows.values()];
}

// Best sellers by revenue; `ascending` gives the weakest of those that sold at all.
export function productSales(db: Database.Database, storeId: string, period: Period, limit: number, ascending = false): ProductSales[] {
  const { start, end } = boundsOf(period);
  const order = ascending ? 'ASC' : 'DESC';
  // CROSS JOIN keeps SQLite walking the period's sales by their index, as the shop's summary does.
  return db
    .prepare(
      `SELECT i.product_id AS product_id, SUM(i.quantity) AS quantity_sold, SUM(i.line_total) AS revenue,
              COALESCE((SELECT name FROM products WHERE id = i.product_id), MAX(i.product_name)) AS name
       FROM transactions t CROSS JOIN transaction_items i ON i.transaction_id = t.id
       WHERE t.store_id = ? AND t.voided_at IS NULL AND t.created_at >= ? AND t.created_at < ?
       GROUP BY i.product_id ORDER BY revenue ${order}, i.product_id ASC LIMIT ?`,
    )
    .all(storeId, start, end, limit) as ProductSales[];
}

// How many different products sold at least once.
export function productsSold(db: Database.Database, storeId: string, period: Period): number {
  const { start, end } = boundsOf(period);
  const row = db
    .prepare(
      `SELECT COUNT(DISTINCT i.product_id) AS n FROM transactions t CROSS JOIN transaction_items i ON i.transaction_id = t.id
       WHERE t.store_id = ? AND t.voided_at IS NULL AND t.created_at >= ? AND t.created_at < ?`,
    )
    .get(storeId, start, end) as { n: number };
  return row.n;
}

// The shop's first recorded sale, as a Jakarta date: a period before it has no data to compare with.
export function firstSaleDate(db: Database.Database, storeId: string): string | null {
  const row = db.prepare('SELECT MIN(created_at) AS at FROM transactions WHERE store_id = ?').get(storeId) as { at: string | null };
  return row.at ? localDate(new Date(row.at)) : null;
}
