// Time of the summary dashboard's own computations on five years of daily points (1,825), the most a
// long period brings. Run: (cd frontend && npx tsx bench/ringkasan.bench.ts)
// Goal: each under 1 ms, since they run on the web view's only script thread whenever an answer arrives.

import { budgetRow } from '../../e2e/bench/benchRow.mjs';
import type { ChartPoint, ProductSales, SummaryReport } from '../src/lib/api/records';
import { financeChartOptions, FALLBACK_CHART_COLOURS } from '../src/features/ringkasan/chartOptions';
import { activityBars } from '../src/features/ringkasan/components/RevenueActivity';
import { productContribution } from '../src/features/ringkasan/productContribution';
import { revenueForecast } from '../src/features/ringkasan/revenueForecast';
import { summaryFigures } from '../src/features/ringkasan/summaryFigures';
import { summaryPeriodRange } from '../src/features/ringkasan/summaryPeriods';
import { trendRows } from '../src/features/ringkasan/trendRows';

const GOAL_MS = 1;
const DAYS = 1_825;
const RUNS = 400;
const WARM_UP = 50;

const last = Date.UTC(2026, 2, 17);
const points: ChartPoint[] = Array.from({ length: DAYS }, (_, index) => {
  const revenue = 200_000 + ((index * 7_919) % 150_000);
  return {
    date: new Date(last - (DAYS - 1 - index) * 86_400_000).toISOString().slice(0, 10),
    revenue,
    profit: Math.round(revenue * 0.4),
    expenses: index % 7 === 0 ? 150_000 : 0,
  };
});
const product = (id: number, revenue: number): ProductSales => ({
  product_id: id,
  product_name: `Produk ${id}`,
  total_revenue: revenue,
  quantity_sold: id * 3,
});
const report: SummaryReport = {
  total_revenue: points.reduce((sum, p) => sum + p.revenue, 0),
  total_profit: points.reduce((sum, p) => sum + p.profit, 0),
  average_transaction: 41_234.56,
  total_expenses: points.reduce((sum, p) => sum + p.expenses, 0),
  chart_data: points,
  top_5_products: [1, 2, 3, 4, 5].map((id) => product(id, 9_000_000 - id * 100_000)),
  underperforming_products: [9, 8, 7, 6, 5].map((id) => product(id, 1_000_000 + id * 10_000)),
};
const now = new Date(2026, 2, 18, 10, 0);
const trendInput = points.map((p) => ({ date: p.date, revenue: p.revenue, profit: p.profit, expense: p.expenses }));
const { rows: monthly } = trendRows(trendInput);
const { rows: daily } = trendRows(trendInput.slice(-60));

const cases: [string, () => unknown][] = [
  [
    'summaryPeriodRange (all eight keys)',
    () =>
      ['semua', 'harian', 'mingguan', 'bulanan', 'tahunan', '3tahun', '5tahun', 'custom'].map((k) =>
        summaryPeriodRange(k, '2024-01-01', '2024-01-31'),
      ),
  ],
  ['trend rows, 1,825 days to months', () => trendRows(trendInput)],
  ['trend rows, 60 days', () => trendRows(trendInput.slice(-60))],
  ['chart options, monthly rows', () => financeChartOptions(monthly, FALLBACK_CHART_COLOURS)],
  ['chart options, daily rows', () => financeChartOptions(daily, FALLBACK_CHART_COLOURS)],
  ['revenueForecast', () => revenueForecast(points, now)],
  ['productContribution', () => productContribution(report)],
  ['activity strip bars', () => activityBars(points)],
  ['summary figures', () => summaryFigures(report)],
];

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const p95 = (values: number[]) => [...values].sort((a, b) => a - b)[Math.ceil(values.length * 0.95) - 1];

console.log(`Summary dashboard computations on ${DAYS} daily points, median (p95) of ${RUNS} runs, goal ${GOAL_MS} ms each`);
let sink = 0;
for (const [name, run] of cases) {
  for (let i = 0; i < WARM_UP; i += 1) sink += Number(Boolean(run()));
  const times: number[] = [];
  for (let i = 0; i < RUNS; i += 1) {
    const started = performance.now();
    sink += Number(Boolean(run()));
    times.push(performance.now() - started);
  }
  const typical = median(times);
  console.log(`${name}: ${typical.toFixed(3)} ms (${p95(times).toFixed(3)}), ${(typical / GOAL_MS).toFixed(2)} x goal`);
  budgetRow(`summary computation on ${DAYS} days: ${name}, median`, typical, GOAL_MS);
}
if (sink < 0) console.log(sink);
