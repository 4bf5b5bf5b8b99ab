// The summary report of a period: revenue, profit and expenses, per day and per product.
import type Database from 'better-sqlite3';
import { HttpError } from '../http/errors.js';
import { DATE_RANGE_REFUSAL, parseDateRange } from './paging.js';

const TOP_COUNT = 5;
const DATE_ONLY = /^\d{4}-\d{2}-\d{2}$/;

export function summaryReport(db: Database.Database, storeId: string, query: URLSearchParams) {
  for (const key of ['start_date', 'end_date']) {
    const value = query.get(key);
    if (value !== null && value !== '' && !DATE_ONLY.test(value)) throw new HttpError(400, DATE_RANGE_REFUSAL);
  }
  const range = parseDateRange(query);
  const saleWhere = ['t.store_id = ?', 't.voided_at IS NULL'];
  const saleArgs: unknown[] = [storeId];
  const expenseWhere = ['store_id = ?'];
  const expenseArgs: unknown[] = [storeId];
  if (range.start) {
    saleWhere.push('t.created_at >= ?');
    saleArgs.push(range.start);
    expenseWhere.push('date >= ?');
    expenseArgs.push(range.start);
  }
  if (range.end) {
    saleWhere.push('t.created_at <= ?');
    saleArgs.push(range.end);
    expenseWhere.push('date <= ?');
    expenseArgs.push(range.end);
  }
  const sales = saleWhere.join(' AND ');
  const expenses = expenseWhere.join(' AND ');

  const days = new Map<string, { date: string; revenue: number; profit: number; expenses: number }>();
  const day = (date: string) => {
    let point = days.get(date);
    if (!point) days.set(date, (point = { date, revenue: 0, profit: 0, expenses: 0 }));
    return point;
  };
  const totals = { count: 0, revenue: 0, profit: 0 };
  for (const row of db
    .prepare(
      `SELECT substr(created_at, 1, 10) AS date, COUNT(*) AS count, SUM(total_amount) AS revenue, SUM(profit) AS profit
     FROM transactions t WHERE ${sales} GROUP BY 1`,
    )
    .all(...saleArgs) as { date: string; count: number; revenue: number; profit: number }[]) {
    Object.assign(day(row.date), { revenue: row.revenue, profit: row.profit });
    totals.count += row.count;
    totals.revenue += row.revenue;
    totals.profit += row.profit;
  }
  let total_expenses = 0;
  for (const row of db
    .prepare(`SELECT substr(date, 1, 10) AS date, SUM(amount) AS amount FROM expenses WHERE ${expenses} GROUP BY 1`)
    .all(...expenseArgs) as { date: string; amount: number }[]) {
    day(row.date).expenses = row.amount;
    total_expenses += row.amount;
  }
  const chart_data = [...days.values()].sort((a, b) => a.date.localeCompare(b.date));

  // CROSS JOIN keeps SQLite walking the period's sales by their index; names are read only for the products shown.
  const ranked = db
    .prepare(
      `SELECT i.product_id, SUM(i.price * i.quantity) AS total_revenue, SUM(i.quantity) AS quantity_sold
     FROM transactions t CROSS JOIN transaction_items i ON i.transaction_id = t.id
     WHERE ${sales} GROUP BY i.product_id ORDER BY total_revenue DESC, i.product_id ASC`,
    )
    .all(...saleArgs) as { product_id: number; total_revenue: number; quantity_sold: number }[];
  const nameOf = db.prepare(
    `SELECT COALESCE((SELECT name FROM products WHERE id = @id),
                     (SELECT product_name FROM transaction_items WHERE product_id = @id ORDER BY id DESC LIMIT 1)) AS name`,
  );
  const named = (rows: typeof ranked) =>
    rows.map((row) => ({
      product_id: row.product_id,
      product_name: (nameOf.get({ id: row.product_id }) as { name: string }).name,
      total_revenue: row.total_revenue,
      quantity_sold: row.quantity_sold,
    }));

  return {
    total_revenue: totals.revenue,
    total_profit: totals.profit,
    average_transaction: totals.count ? totals.revenue / totals.count : 0,
    total_expenses,
    chart_data,
    top_5_products: named(ranked.slice(0, TOP_COUNT)),
    underperforming_products: named(
      ranked
        .filter((p) => p.total_revenue > 0)
        .reverse()
        .slice(0, TOP_COUNT),
    ),
  };
}
