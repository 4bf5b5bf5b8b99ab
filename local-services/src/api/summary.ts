// The summary report of a period: revenue, profit and expenses, per day and per product.
import type Database from "better-sqlite3";
import { HttpError } from "../http/errors.js";
import { DATE_RANGE_REFUSAL, parseDateRange } from "./paging.js";

const TOP_COUNT = 5;
const DATE_ONLY = /^\d{4}-\d{2}-\d{2}$/;

export function summaryReport(db: Database.Database, storeId: string, query: URLSearchParams) {
  for (const key of ["start_date", "end_date"]) {
    const value = query.get(key);
    if (value !== null && value !== "" && !DATE_ONLY.test(value)) throw new HttpError(400, DATE_RANGE_REFUSAL);
  }
  const range = parseDateRange(query);
  const saleWhere = ["t.store_id = ?", "t.voided_at IS NULL"];
  const saleArgs: unknown[] = [storeId];
  const expenseWhere = ["store_id = ?"];
  const expenseArgs: unknown[] = [storeId];
  if (range.start) { saleWhere.push("t.created_at >= ?"); saleArgs.push(range.start); expenseWhere.push("date >= ?"); expenseArgs.push(range.start); }
  if (range.end) { saleWhere.push("t.created_at <= ?"); saleArgs.push(range.end); expenseWhere.push("date <= ?"); expenseArgs.push(range.end); }
  const sales = saleWhere.join(" AND ");
  const expenses = expenseWhere.join(" AND ");

  const totals = db.prepare(
    `SELECT COUNT(*) AS count, COALESCE(SUM(total_amount), 0) AS revenue, COALESCE(SUM(profit), 0) AS profit FROM transactions t WHERE ${sales}`,
  ).get(...saleArgs) as { count: number; revenue: number; profit: number };
  const { total_expenses } = db.prepare(`SELECT COALESCE(SUM(amount), 0) AS total_expenses FROM expenses WHERE ${expenses}`)
    .get(...expenseArgs) as { total_expenses: number };

  const days = new Map<string, { date: string; revenue: number; profit: number; expenses: number }>();
  const day = (date: string) => {
    let point = days.get(date);
    if (!point) days.set(date, (point = { date, revenue: 0, profit: 0, expenses: 0 }));
    return point;
  };
  for (const row of db.prepare(
    `SELECT substr(created_at, 1, 10) AS date, SUM(total_amount) AS revenue, SUM(profit) AS profit FROM transactions t
     WHERE ${sales} GROUP BY 1`,
  ).all(...saleArgs) as { date: string; revenue: number; profit: number }[]) {
    Object.assign(day(row.date), { revenue: row.revenue, profit: row.profit });
  }
  for (const row of db.prepare(`SELECT substr(date, 1, 10) AS date, SUM(amount) AS amount FROM expenses WHERE ${expenses} GROUP BY 1`)
    .all(...expenseArgs) as { date: string; amount: number }[]) {
    day(row.date).expenses = row.amount;
  }
  const chart_data = [...days.values()].sort((a, b) => a.date.localeCompare(b.date));

  const products = db.prepare(
    `SELECT i.product_id, COALESCE(p.name, MAX(i.product_name)) AS product_name,
            SUM(i.price * i.quantity) AS total_revenue, SUM(i.quantity) AS quantity_sold
     FROM transaction_items i JOIN transactions t ON t.id = i.transaction_id
     LEFT JOIN products p ON p.id = i.product_id
     WHERE ${sales} GROUP BY i.product_id ORDER BY total_revenue DESC, i.product_id ASC`,
  ).all(...saleArgs) as { product_id: number; product_name: string; total_revenue: number; quantity_sold: number }[];

  return {
    total_revenue: totals.revenue,
    total_profit: totals.profit,
    average_transaction: totals.count ? totals.revenue / totals.count : 0,
    total_expenses,
    chart_data,
    top_5_products: products.slice(0, TOP_COUNT),
    underperforming_products: products.filter((p) => p.total_revenue > 0).reverse().slice(0, TOP_COUNT),
  };
}
