// The summary report of a period: revenue, profit and expenses, per day and per product, from the daily totals.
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
  // The dates are whole days (date-only bounds), so the kept daily totals answer the period exactly.
  const dayWhere = ['store_id = ?'];
  const dayArgs: unknown[] = [storeId];
  const expenseWhere = ['store_id = ?'];
  const expenseArgs: unknown[] = [storeId];
  if (range.start) {
    dayWhere.push('day >= ?');
    dayArgs.push(range.start.slice(0, 10));
    expenseWhere.push('date >= ?');
    expenseArgs.push(range.start);
  }
  if (range.end) {
    dayWhere.push('day <= ?');
    dayArgs.push(range.end.slice(0, 10));
    expenseWhere.push('date <= ?');
    expenseArgs.push(range.end);
  }
  const daysOf = dayWhere.join(' AND ');
  const expenses = expenseWhere.join(' AND ');

  const days = new Map<string, { date: string; revenue: number; profit: number; expenses: number }>();
  const day = (date: string) => {
    let point = days.get(date);
    if (!point) days.set(date, (point = { date, revenue: 0, profit: 0, expenses: 0 }));
    return point;
  };
  const totals = { count: 0, revenue: 0, profit: 0 };
  // A day whose sales were all voided keeps its row with no sales: it is not a point of the chart.
  for (const row of db
    .prepare(`SELECT day AS date, sales AS count, revenue, profit FROM daily_sales WHERE ${daysOf} AND sales > 0`)
    .all(...dayArgs) as { date: string; count: number; revenue: number; profit: number }[]) {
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

  // A product's figures are its totals to the period's last day less those before its first day. Every live line
  // counts at least one unit, so a product whose lines were all voided or edited away has none left.
  // The latest day with kept totals before `limit` (or at it, with `inclusive`); the latest of all without a limit.
  const latestDay = (limit: string | null, inclusive: boolean) =>
    db
      .prepare(
        `SELECT MAX(day) FROM product_sales_to_date
         WHERE store_key = (SELECT key FROM store_keys WHERE store_id = ?) AND (? IS NULL OR day ${inclusive ? '<=' : '<'} ?)`,
      )
      .pluck()
      .get(storeId, limit, limit) as string | null;
  const lastDay = latestDay(range.end ? range.end.slice(0, 10) : null, true);
  const dayBefore = range.start ? latestDay(range.start.slice(0, 10), false) : null;
  const ranked = db
    .prepare(
      `SELECT upto.product_id, upto.revenue - COALESCE(prior.revenue, 0) AS total_revenue,
              upto.quantity - COALESCE(prior.quantity, 0) AS quantity_sold
     FROM product_sales_to_date upto
     LEFT JOIN product_sales_to_date prior
       ON prior.store_key = upto.store_key AND prior.day = @prior AND prior.product_id = upto.product_id
     WHERE upto.store_key = (SELECT key FROM store_keys WHERE store_id = @store) AND upto.day = @last
       AND upto.quantity - COALESCE(prior.quantity, 0) > 0
     ORDER BY total_revenue DESC, upto.product_id ASC`,
    )
    .all({ store: storeId, last: lastDay, prior: dayBefore }) as {
    product_id: number;
    total_revenue: number;
    quantity_sold: number;
  }[];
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
