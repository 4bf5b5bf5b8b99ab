// The shapes of the charts and record drafts that an answer of the store chat may carry.
export type AiChartId = 'sales_trend' | 'financial_summary' | 'top_products' | 'inventory_status' | 'low_stock';

export interface AiChartSeries {
  name: string;
  values: number[];
}

export interface AiChart {
  id: AiChartId;
  type: 'line' | 'bar' | 'donut';
  unit: 'idr' | 'count';
  title: string;
  description: string;
  note: string;
  labels: string[];
  series: AiChartSeries[];
}

export type AiDraft =
  | { kind: 'product'; values: Record<string, unknown> }
  | { kind: 'expense'; values: Record<string, unknown> }
  | { kind: 'sale'; values: Record<string, unknown> };
