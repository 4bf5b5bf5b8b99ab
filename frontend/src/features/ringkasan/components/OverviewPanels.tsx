// The four overview panels: sales with the activity strip, the trend, profit with its margin, expenses.
import type { ReactNode } from 'react';
import { LuReceipt, LuTrendingUp } from 'react-icons/lu';
import type { SummaryReport } from '@/lib/api/records';
import { formatIdNumber, formatRupiah } from '@/lib/format/formatRupiah';
import { marginFill, type SummaryFigures } from '../summaryFigures';
import type { TrendRow } from '../trendRows';
import { FinanceChart } from './FinanceChart';
import { RevenueActivity } from './RevenueActivity';

function PanelHeading({ id, icon, children }: { id: string; icon: ReactNode; children: ReactNode }) {
  return (
    <h2 id={id} className="flex items-center gap-2 text-sm font-semibold text-muted">
      <span aria-hidden="true" className="summary-panel__icon">
        {icon}
      </span>
      {children}
    </h2>
  );
}

export function SalesPanel({
  figures,
  caption,
  chartData,
}: {
  figures: SummaryFigures;
  caption: string;
  chartData: SummaryReport['chart_data'];
}) {
  return (
    <section className="summary-panel summary-panel--sales" aria-labelledby="summary-sales-title">
      <PanelHeading id="summary-sales-title" icon={<LuTrendingUp />}>
        Penjualan toko
      </PanelHeading>
      <p className="text-xs text-muted" data-testid="summary-caption">
        {caption}
      </p>
      <div>
        <p className="text-xs text-muted">Total pendapatan</p>
        <p className="summary-panel__figure">{formatRupiah(figures.totalRevenue)}</p>
      </div>
      <RevenueActivity data={chartData} />
      <dl className="summary-details">
        <div>
          <dt>Jumlah transaksi</dt>
          <dd>{formatIdNumber(figures.transactionCount)}</dd>
        </div>
        <div>
          <dt>Rata-rata transaksi</dt>
          <dd>{formatRupiah(Math.round(figures.averageTransactionValue))}</dd>
        </div>
      </dl>
    </section>
  );
}

const EMPTY_TREND_TEXT = {
  waitingForDates: 'Pilih tanggal mulai dan akhir untuk melihat ringkasan.',
  noSales: 'Catat transaksi pertama atau pilih periode lain untuk melihat perkembangan toko.',
} as const;

export function TrendPanel({ rows, waitingForDates }: { rows: TrendRow[]; waitingForDates: boolean }) {
  return (
    <section className="summary-panel summary-panel--trend" aria-label="Tren keuangan toko">
      {rows.length > 0 ? (
        <FinanceChart currentPeriodData={{ data: rows }} />
      ) : (
        <div className="summary-empty">
          <LuTrendingUp aria-hidden="true" className="size-6 text-muted" />
          <h2 className="text-sm font-semibold">Tren penjualan akan muncul di sini</h2>
          <p className="text-xs text-muted">{waitingForDates ? EMPTY_TREND_TEXT.waitingForDates : EMPTY_TREND_TEXT.noSales}</p>
        </div>
      )}
    </section>
  );
}

export function ProfitPanel({ figures }: { figures: SummaryFigures }) {
  return (
    <section className="summary-panel summary-panel--profit" aria-labelledby="summary-profit-title">
      <PanelHeading id="summary-profit-title" icon={<LuTrendingUp />}>
        Total profit
      </PanelHeading>
      <p className="summary-panel__figure">{formatRupiah(figures.totalProfit)}</p>
      <p className="flex justify-between text-xs">
        <span className="text-muted">Margin profit</span>
        <span className="font-semibold">{`${figures.profitMargin.toFixed(2)}%`}</span>
      </p>
      <div className="summary-meter" aria-hidden="true">
        <span className="summary-meter__fill" data-testid="margin-fill" style={{ width: `${marginFill(figures.profitMargin)}%` }} />
      </div>
      <p className="text-xs text-muted">Proporsi profit terhadap pendapatan.</p>
    </section>
  );
}

export function ExpensePanel({ figures }: { figures: SummaryFigures }) {
  return (
    <section className="summary-panel summary-panel--expense" aria-labelledby="summary-expense-title">
      <PanelHeading id="summary-expense-title" icon={<LuReceipt />}>
        Pengeluaran
      </PanelHeading>
      <p className="summary-panel__figure">{formatRupiah(figures.totalExpenses)}</p>
      <p className="text-xs text-muted">Total biaya operasional pada periode ini.</p>
    </section>
  );
}
