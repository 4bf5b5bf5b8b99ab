// The shape of a sales report as the layouts read it: structural, so the API client's records fit it as they are.

export type ReportPaper = '58mm' | '80mm' | 'a4';

export interface SalesReportPeriod {
  kind: 'weekly' | 'monthly';
  reference_date: string;
  label: string;
  start_date: string;
  end_date: string;
  time_zone: string;
}

export interface SalesReportTotals {
  transaction_count: number;
  items_sold: number;
  revenue: number;
  profit: number;
  expenses: number;
  net_profit: number;
}

export interface SalesReportDay {
  date: string;
  transaction_count: number;
  revenue: number;
  profit: number;
  expenses: number;
}

export interface PrintableSalesReport {
  store_id: string;
  store_name: string;
  period: SalesReportPeriod;
  generated_at: string;
  totals: SalesReportTotals;
  daily: readonly SalesReportDay[];
}
