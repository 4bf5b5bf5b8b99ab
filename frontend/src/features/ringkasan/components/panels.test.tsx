// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { ChartPoint, ProductSales, SummaryReport } from '@/lib/api/records';
import { summaryFigures } from '../summaryFigures';
import { OwnerInsights } from './OwnerInsights';
import { ProfitPanel, SalesPanel } from './OverviewPanels';
import { RevenueActivity } from './RevenueActivity';

afterEach(cleanup);

const day = (date: string, revenue: number): ChartPoint => ({ date, revenue, profit: 0, expenses: 0 });
const report = (overrides: Partial<SummaryReport>): SummaryReport => ({
  total_revenue: 0,
  total_profit: 0,
  average_transaction: 0,
  total_expenses: 0,
  chart_data: [],
  top_5_products: [],
  underperforming_products: [],
  ...overrides,
});

describe('revenue activity strip', () => {
  // 37 days in reverse order: 2 January (oldest) to 7 February; 10 January sold nothing.
  const days = Array.from({ length: 37 }, (_, index) => {
    const date = new Date(Date.UTC(2024, 0, 2 + index)).toISOString().slice(0, 10);
    return day(date, date === '2024-01-10' ? 0 : 1_000 * (index + 1));
  }).reverse();

  it('draws the latest 36 days, scaled to the best one, an empty day as a 4 percent bar', () => {
    render(<RevenueActivity data={days} />);
    const bars = screen.getAllByRole('button');
    expect(bars).toHaveLength(36);
    expect(bars[0]).toHaveProperty('ariaLabel', '3 Jan 2024: Rp 2.000');
    expect(bars[35]).toHaveProperty('ariaLabel', '7 Feb 2024: Rp 37.000');
    expect(bars[35].style.height).toBe('100%');
    expect(screen.getByRole('button', { name: '10 Jan 2024: Rp 0' }).style.height).toBe('4%');
    expect(screen.getByText('36 hari tercatat terakhir')).toBeTruthy();
  });

  it('shows the bar pointed at or focused, and forgets it when the pointer leaves the strip', () => {
    render(<RevenueActivity data={days} />);
    const bar = screen.getByRole('button', { name: '5 Feb 2024: Rp 35.000' });
    fireEvent.pointerEnter(bar);
    expect(bar.getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByText('5 Feb 2024')).toBeTruthy();
    fireEvent.pointerLeave(bar.parentElement!);
    expect(bar.getAttribute('aria-pressed')).toBe('false');
    fireEvent.focus(screen.getByRole('button', { name: '6 Feb 2024: Rp 36.000' }));
    expect(screen.getByText('Rp 36.000')).toBeTruthy();
  });

  it('says so when there is no activity', () => {
    render(<RevenueActivity data={[]} />);
    expect(screen.getByText('Belum ada aktivitas penjualan')).toBeTruthy();
    expect(screen.getByText('Pendapatan harian akan tampil setelah ada transaksi.')).toBeTruthy();
  });
});

describe('overview figures', () => {
  it.each([
    [10_000, -2_500, '-25.00%', '0%'],
    [10_000, 4_250, '42.50%', '42.5%'],
    [10_000, 13_000, '130.00%', '100%'],
    [0, 500, '0.00%', '0%'],
  ])('revenue %d and profit %d: margin "%s", bar filled to %s', (total_revenue, total_profit, margin, fill) => {
    render(<ProfitPanel figures={summaryFigures(report({ total_revenue, total_profit }))} />);
    expect(screen.getByText(margin)).toBeTruthy();
    expect(screen.getByTestId('margin-fill').style.width).toBe(fill);
  });

  it('counts no transactions for an average of 0 and rounds the average shown', () => {
    const { rerender } = render(<SalesPanel figures={summaryFigures(report({ total_revenue: 5_000 }))} caption="Semua Data" chartData={[]} />);
    expect(screen.getAllByRole('definition').map((dd) => dd.textContent)).toEqual(['0', 'Rp 0']);
    rerender(<SalesPanel figures={summaryFigures(report({ total_revenue: 77_000, average_transaction: 19_250.5 }))} caption="" chartData={[]} />);
    expect(screen.getAllByRole('definition').map((dd) => dd.textContent)).toEqual(['4', 'Rp 19.251']);
  });
});

describe('owner insights', () => {
  const product = (product_id: number, total_revenue: number, quantity_sold = 2): ProductSales => ({
    product_id,
    product_name: `Produk nomor ${product_id}`,
    total_revenue,
    quantity_sold,
  });

  it('ranks five merged products, a product of both lists once, with the advice for a dominant leader', () => {
    render(
      <OwnerInsights
        summary={report({
          top_5_products: [product(1, 6_000, 1_200), product(2, 1_000), product(3, 800), product(4, 600), product(5, 400)],
          underperforming_products: [product(6, 100), product(5, 400)],
        })}
      />,
    );
    const ranking = within(screen.getByRole('region', { name: 'Produk penggerak omzet' }));
    const items = ranking.getAllByRole('listitem');
    expect(items.map((item) => item.querySelector('[title]')?.getAttribute('title'))).toEqual([1, 2, 3, 4, 5].map((id) => `Produk nomor ${id}`));
    expect(items[0].textContent).toContain('1.200 unit terjual · 67.4% kontribusi');
    const advice = within(screen.getByRole('region', { name: 'Fokus berikutnya' }));
    expect(advice.getByText('Menyumbang 67.4% omzet produk di laporan. Periksa stok sebelum melakukan pemesanan ulang.')).toBeTruthy();
    expect(advice.getByText('Sebarkan sumber omzet')).toBeTruthy();
  });

  it('has no ranking, advice or projection without sales', () => {
    render(<OwnerInsights summary={null} />);
    expect(screen.getByText('Catat penjualan untuk melihat produk penggerak omzet.')).toBeTruthy();
    expect(screen.getByText('Saran akan muncul setelah ada penjualan produk.')).toBeTruthy();
    expect(screen.getByText('Data belum cukup untuk proyeksi yang berguna.')).toBeTruthy();
  });
});
