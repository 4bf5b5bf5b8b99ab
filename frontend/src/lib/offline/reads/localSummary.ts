// The device's summary report of a period: revenue, profit and expenses per UTC day and per product.
import type { ChartPoint, ProductSales, SummaryReport } from '@/lib/api/records';
import type { StoreRecord } from '../records';
import { readDateRange } from './dateRange';
import { indexOf } from './recordIndex';

export const SUMMARY_PRODUCT_COUNT = 5;

// Fails with the date-range text on an unreadable or reversed period.
export function localSummary(record: StoreRecord, query: URLSearchParams): SummaryReport {
  const range = readDateRange(query);
  const index = indexOf(record);
  const days = new Map<string, ChartPoint>();
  // Keys are canonical instants, so their first ten characters are the UTC calendar date. Rows come in
  // time order, so most belong to the day of the row before.
  let lastPoint: ChartPoint | null = null;
  const dayOf = (key: string): ChartPoint => {
    if (lastPoint !== null && key.startsWith(lastPoint.date)) return lastPoint;
    const date = key.slice(0, 10);
    let point = days.get(date);
    if (!point) {
      point = { date, revenue: 0, profit: 0, expenses: 0 };
      days.set(date, point);
    }
    lastPoint = point;
    return point;
  };

  // Product totals by line slot, and the same totals in order of first appearance.
  const bySlot: ProductSales[] = [];
  const products: ProductSales[] = [];
  let count = 0;
  let totalRevenue = 0;
  let totalProfit = 0;
  const sales = index.salesNewestFirst();
  const lines = index.saleLines();
  const [firstSale, endSale] = sales.bounds(range);
  for (let i = firstSale; i < endSale; i++) {
    const sale = sales.rows[i];
    if (sale.voided_at) continue;
    const key = sales.keys![i];
    const profit = sale.profit ?? 0;
    count += 1;
    totalRevenue += sale.total_amount;
    totalProfit += profit;
    if (key !== '') {
      const point = dayOf(key);
      point.revenue += sale.total_amount;
      point.profit += profit;
    }
    const items = sale.items ?? [];
    const first = lines.firstLine(i);
    for (let j = 0; j < items.length; j++) {
      const line = items[j];
      const slot = lines.slots[first + j];
      let entry = bySlot[slot];
      if (entry === undefined) {
        const id = Number(line.product_id);
        entry = { product_id: id, product_name: index.productName(id) ?? line.product_name, total_revenue: 0, quantity_sold: 0 };
        bySlot[slot] = entry;
        products.push(entry);
      }
      entry.quantity_sold += line.quantity;
      entry.total_revenue += line.price * line.quantity;
    }
  }

  let totalExpenses = 0;
  const expenses = index.expensesNewestFirst();
  const [firstExpense, endExpense] = expenses.bounds(range);
  for (let i = firstExpense; i < endExpense; i++) {
    const amount = expenses.rows[i].amount;
    totalExpenses += amount;
    if (expenses.keys![i] !== '') dayOf(expenses.keys![i]).expenses += amount;
  }

  // A stable sort: products of equal revenue keep the order in which they first appeared.
  const ranked = products.sort((a, b) => b.total_revenue - a.total_revenue);
  return {
    total_revenue: totalRevenue,
    total_profit: totalProfit,
    average_transaction: count ? totalRevenue / count : 0,
    total_expenses: totalExpenses,
    chart_data: [...days.values()].sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0)),
    top_5_products: ranked.slice(0, SUMMARY_PRODUCT_COUNT),
    underperforming_products: [...ranked]
      .reverse()
      .filter((entry) => entry.total_revenue > 0)
      .slice(0, SUMMARY_PRODUCT_COUNT),
  };
}
