// The figures of the overview panels, derived from one summary report (all zero without one).
import type { SummaryReport } from '@/lib/api/records';

export interface SummaryFigures {
  totalRevenue: number;
  totalProfit: number;
  totalExpenses: number;
  averageTransactionValue: number;
  transactionCount: number;
  profitMargin: number;
}

export function summaryFigures(summary: SummaryReport | null): SummaryFigures {
  const totalRevenue = summary?.total_revenue ?? 0;
  const totalProfit = summary?.total_profit ?? 0;
  const average = summary?.average_transaction ?? 0;
  return {
    totalRevenue,
    totalProfit,
    totalExpenses: summary?.total_expenses ?? 0,
    averageTransactionValue: average,
    // Exact while the service sends the average unrounded.
    transactionCount: average > 0 ? Math.round(totalRevenue / average) : 0,
    profitMargin: totalRevenue > 0 ? (totalProfit / totalRevenue) * 100 : 0,
  };
}

// The margin bar's fill in percent: a loss leaves it empty, a margin above 100 fills it.
export function marginFill(margin: number): number {
  return Math.min(100, Math.max(0, margin));
}
