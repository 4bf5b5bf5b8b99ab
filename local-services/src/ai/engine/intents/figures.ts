// What the reading intents share: the shapes of the read tools' answers, a period's summary and its trend chart.
import { previousPeriod, type Period } from '../../tools/index.js';
import { readTool, type Question } from '../intent.js';
import { hasWord } from '../normalize.js';
import { chart } from '../reply.js';

export interface Totals {
  transaction_count: number;
  items_sold: number;
  revenue: number;
  profit: number;
}
export interface Day extends Totals {
  date: string;
  expenses: number;
}
export interface Summary {
  period: Period;
  totals: Totals;
  daily: Day[];
  first_sale_date: string | null;
}
export interface Ranked {
  product_id: number;
  name: string;
  quantity_sold: number;
  revenue: number;
}

export const WEEKDAYS = ['Minggu', 'Senin', 'Selasa', 'Rabu', 'Kamis', 'Jumat', 'Sabtu'];
export const TREND_MIN_DAYS = 7;
export const TOP_SHOWN = 5;

// The period keeps its own name ("30 hari terakhir (…)"); the tool reads it by its dates.
export const summaryOf = (q: Question, period: Period): Summary => ({
  ...readTool<Summary>(q, 'sales_summary', { start_date: period.start_date, end_date: period.end_date }),
  period,
});

// The period before, when the shop's records cover all of it; a partial one would give a meaningless change.
export function previousTotals(q: Question, summary: Summary): Totals | null {
  const before = previousPeriod(summary.period);
  if (!summary.first_sale_date || summary.first_sale_date > before.start_date) return null;
  return summaryOf(q, before).totals;
}

export const asksChart = (q: Question) => hasWord(q.text, 'grafik', 'chart', 'diagram', 'tren', 'trend', 'perkembangan');

export function salesTrendChart(summary: Summary) {
  return chart({
    id: 'sales_trend',
    type: 'line',
    unit: 'idr',
    title: `Penjualan harian ${summary.period.label}`,
    description: 'Pendapatan dan laba kotor per hari, waktu Jakarta.',
    note: '',
    // Calendar dates, which the chat shows as days and its data table with their year.
    labels: summary.daily.map((d) => d.date),
    series: [
      { name: 'Pendapatan', values: summary.daily.map((d) => d.revenue) },
      { name: 'Laba kotor', values: summary.daily.map((d) => d.profit) },
    ],
  });
}

export interface LowStock {
  low_stock: number;
  out_of_stock: number;
  products: { id: number; name: string; stock: number; variations: { name: string; stock: number }[] }[];
}
