// The admins' summary dashboard: revenue, profit and expenses of a period, the trend and the daily
// activity, product insights and the seven-day projection, from one summary request.
import { useMemo } from 'react';
import { PageHeading } from '@/components/PageHeading';
import { ExpensePanel, ProfitPanel, SalesPanel, TrendPanel } from './components/OverviewPanels';
import { OwnerInsights } from './components/OwnerInsights';
import { PeriodControls } from './components/PeriodControls';
import { SummaryError, SummarySkeleton } from './components/SummaryStates';
import { periodCaption } from './summaryPeriods';
import { summaryFigures } from './summaryFigures';
import type { TrendRow } from './trendRows';
import { useSummaryDashboard } from './useSummaryDashboard';
import './ringkasan.css';

export default function RingkasanPage() {
  const dashboard = useSummaryDashboard();
  const { period, custom, summary, error, loading, showSkeleton, retry } = dashboard;
  const figures = useMemo(() => summaryFigures(summary), [summary]);
  const caption = useMemo(() => periodCaption(period, custom.start, custom.end), [period, custom.start, custom.end]);
  const chartData = useMemo(() => summary?.chart_data ?? [], [summary]);
  const trend = useMemo<TrendRow[]>(
    () =>
      chartData.map((point) => ({
        date: point.date,
        label: point.date,
        revenue: point.revenue,
        profit: point.profit,
        expense: point.expenses,
      })),
    [chartData],
  );

  if (showSkeleton) {
    return (
      <div className="summary-page">
        <SummarySkeleton />
      </div>
    );
  }
  const heading = (
    <div className="summary-heading">
      <PageHeading title="Ringkasan" description="Setiap angka, cerita perkembangan toko Anda." />
      <PeriodControls {...dashboard} />
    </div>
  );
  // A period that failed keeps the period controls, so another period can be chosen from here.
  if (error) {
    return (
      <div className="summary-page">
        {heading}
        <SummaryError message={error} onRetry={retry} />
      </div>
    );
  }
  return (
    <div className="summary-page" aria-busy={loading}>
      {heading}
      <div className="summary-overview">
        <SalesPanel figures={figures} caption={caption} chartData={chartData} />
        <TrendPanel rows={trend} waitingForDates={period === 'custom' && !(custom.start && custom.end)} />
        <ProfitPanel figures={figures} />
        <ExpensePanel figures={figures} />
      </div>
      <OwnerInsights summary={summary} />
    </div>
  );
}
