import type { PrintableSalesReport, SalesReportDay } from '@/features/printing/escpos/salesReport';

export function sampleReport(overrides: Partial<PrintableSalesReport> = {}): PrintableSalesReport {
  return {
    store_id: '7d2f5a8e-3c1b-4e6f-9a0d-1b2c3d4e5f60',
    store_name: 'Toko Maju Jaya',
    period: {
      kind: 'weekly',
      reference_date: '2026-10-19',
      label: 'Minggu 13 - 19 Okt 2026',
      start_date: '2026-10-12T17:00:00.000Z',
      end_date: '2026-10-19T17:00:00.000Z',
      time_zone: 'Asia/Makassar',
    },
    generated_at: '2026-10-19T23:45:00.000Z',
    totals: {
      transaction_count: 1234,
      items_sold: 5678,
      revenue: 12_500_000,
      profit: 3_750_000,
      expenses: 1_200_000,
      net_profit: 2_550_000,
    },
    daily: [
      { date: '2026-10-13', transaction_count: 180, revenue: 1_800_000, profit: 540_000, expenses: 0 },
      { date: '2026-10-14', transaction_count: 1, revenue: 15_000, profit: 4_500, expenses: 250_000 },
      { date: '2026-10-15', transaction_count: 0, revenue: 0, profit: 0.3, expenses: 0.5 },
    ],
    ...overrides,
  };
}

export function dailyRows(count: number): SalesReportDay[] {
  return Array.from({ length: count }, (_, i) => ({
    date: new Date(Date.UTC(2026, 0, 1 + i)).toISOString().slice(0, 10),
    transaction_count: 100 + i,
    revenue: 1_500_000 + i * 1_000,
    profit: 450_000 + i * 300,
    expenses: 120_000,
  }));
}
