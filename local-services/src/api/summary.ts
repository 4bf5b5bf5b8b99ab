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
  const storeKey = db.prepare('SELECT key FROM store_keys WHERE store_id = ?').pluck().get(storeId) as number | undefined;
  // The latest day with kept totals before `limit` (or at it, with `inclusive`); the latest of all without a limit.
  // Each form is its own statement: a bound written as "? IS NULL OR day <= ?" hid the range from the index, and
  // the search read every day's rows of the store (a year of them at a million sales) to find one day.
  const latestDay = (limit: string | null, inclusive: boolean) =>
    (db
      .prepare(
        `SELECT day FROM product_sales_to_date WHERE store_key = ?${limit === null ? '' : ` AND day ${inclusive ? '<=' : '<'} ?`}
         ORDER BY day DESC LIMIT 1`,
      )
      .pluck()
      .get(...(limit === null ? [storeKey] : [storeKey, limit])) as string | undefined) ?? null;
  const lastDay = storeKey === undefined ? null : latestDay(range.end ? range.end.slice(0, 10) : null, true);
  const dayBefore = lastDay !== null && range.start ? latestDay(range.start.slice(0, 10), false) : null;
  // Both ends of the ranking from one pass over the period's figures, kept in memory: the sorters keep five rows
  // each instead of ordering every product sold to date, and no row of the rest is built in JavaScript.
  type Ranked = { list: 'best' | 'worst'; product_id: number; total_revenue: number; quantity_sold: number };
  const ranked: Ranked[] =
    lastDay === null
      ? []
      : (db
          .prepare(
            `WITH period AS MATERIALIZED (
               SELECT upto.product_id, upto.revenue - COALESCE(${dayBefore === null ? '0' : 'prior.revenue'}, 0) AS total_revenue,
                      upto.quantity - COALESCE(${dayBefore === null ? '0' : 'prior.quantity'}, 0) AS quantity_sold
               FROM product_sales_to_date upto
               ${
                 dayBefore === null
                   ? ''
                   : `LEFT JOIN product_sales_to_date prior
                        ON prior.store_key = upto.store_key AND prior.day = @prior AND prior.product_id = upto.product_id`
               }
               WHERE upto.store_key = @store AND upto.day = @last AND quantity_sold > 0)
             SELECT 'best' AS list, * FROM (SELECT * FROM period ORDER BY total_revenue DESC, product_id ASC LIMIT ${TOP_COUNT})
             UNION ALL
             SELECT 'worst', * FROM (SELECT * FROM period WHERE total_revenue > 0
                                     ORDER BY total_revenue ASC, product_id DESC LIMIT ${TOP_COUNT})`,
          )
          .all({ store: storeKey, last: lastDay, ...(dayBefore === null ? {} : { prior: dayBefore }) }) as Ranked[]);
  // A compound query promises no order of its rows: each list is put back in its own.
  const best = ranked.filter((row) => row.list === 'best').sort((a, b) => b.total_revenue - a.total_revenue || a.product_id - b.product_id);
  const worst = ranked
    .filter((row) => row.list === 'worst')
    .sort((a, b) => a.total_revenue - b.total_revenue || b.product_id - a.product_id);
  const nameOf = db.prepare(
    `SELECT COALESCE((SELECT name FROM products WHERE id = @id),
                     (SELECT product_name FROM transaction_items WHERE product_id = @id ORDER BY id DESC LIMIT 1)) AS name`,
  );
  const named = (rows: Ranked[]) =>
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
    top_5_products: named(best),
    underperforming_products: named(worst),
  };
}
