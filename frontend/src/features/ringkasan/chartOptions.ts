// The trend chart's ECharts options, built whole for each update from the rows and the theme's colours.
import type { LineSeriesOption } from 'echarts/charts';
import type { GridComponentOption, TooltipComponentOption } from 'echarts/components';
import type { ComposeOption } from 'echarts/core';
import type { TrendRow } from './trendRows';

export type FinanceChartOption = ComposeOption<LineSeriesOption | GridComponentOption | TooltipComponentOption>;

export interface ChartColours {
  revenue: string;
  profit: string;
  expense: string;
  muted: string;
  border: string;
}

// Until the style sheet has been read.
export const FALLBACK_CHART_COLOURS: ChartColours = {
  revenue: '#5fc7bd',
  profit: '#9acb4b',
  expense: '#ff5a1f',
  muted: '#62564c',
  border: '#ded6cf',
};

export const CHART_COLOUR_VARIABLES: Record<keyof ChartColours, string> = {
  revenue: '--summary-chart-revenue',
  profit: '--summary-chart-profit',
  expense: '--summary-chart-expense',
  muted: '--muted',
  border: '--border',
};

export const SERIES_NAMES = { revenue: 'Pendapatan', profit: 'Profit', expense: 'Pengeluaran' } as const;

const CHART_FONT = 'Manrope, sans-serif';
const AXIS_FONT_SIZE = 10;
const LINE_WIDTH = 2;
const SINGLE_POINT_SYMBOL_SIZE = 6;

const millions = new Intl.NumberFormat('id-ID', { maximumFractionDigits: 1 });
const wholeNumber = new Intl.NumberFormat('id-ID', { maximumFractionDigits: 0 });

// Value-axis labels: 2500000 → "2,5 jt", 45000 → "45 rb"; smaller and negative values as plain digits.
export function axisLabel(value: number): string {
  if (value >= 1_000_000) return `${millions.format(value / 1_000_000)} jt`;
  if (value >= 1_000) return `${wholeNumber.format(value / 1_000)} rb`;
  return String(value);
}

export function tooltipValue(value: unknown): string {
  return `Rp ${wholeNumber.format(Number(value))}`;
}

export function financeChartOptions(rows: readonly TrendRow[], colours: ChartColours): FinanceChartOption {
  const single = rows.length === 1;
  const line = (name: string, values: number[], color: string, dashed: boolean): LineSeriesOption => ({
    name,
    type: 'line',
    data: values,
    smooth: false,
    showSymbol: single,
    symbolSize: SINGLE_POINT_SYMBOL_SIZE,
    itemStyle: { color },
    lineStyle: { color, width: LINE_WIDTH, type: dashed ? 'dashed' : 'solid' },
  });
  return {
    animation: false,
    color: [colours.revenue, colours.profit, colours.expense],
    textStyle: { fontFamily: CHART_FONT },
    tooltip: { trigger: 'axis', confine: true, valueFormatter: tooltipValue },
    grid: { left: 8, right: 20, top: 12, bottom: 8, outerBoundsMode: 'same', outerBoundsContain: 'axisLabel' },
    xAxis: {
      type: 'category',
      boundaryGap: true,
      data: rows.map((row) => row.label),
      axisLine: { show: false },
      axisTick: { show: false },
      axisLabel: {
        fontSize: AXIS_FONT_SIZE,
        color: colours.muted,
        // The automatic interval thins the labels; the last one is kept and its neighbour gives way.
        hideOverlap: true,
        showMaxLabel: true,
        margin: 12,
      },
    },
    yAxis: {
      type: 'value',
      splitNumber: 3,
      axisLabel: { fontSize: AXIS_FONT_SIZE, color: colours.muted, formatter: axisLabel },
      splitLine: { lineStyle: { type: 'dashed', color: colours.border, opacity: 0.5 } },
    },
    series: [
      line(
        SERIES_NAMES.revenue,
        rows.map((row) => row.revenue),
        colours.revenue,
        false,
      ),
      line(
        SERIES_NAMES.profit,
        rows.map((row) => row.profit),
        colours.profit,
        false,
      ),
      line(
        SERIES_NAMES.expense,
        rows.map((row) => row.expense),
        colours.expense,
        true,
      ),
    ],
  };
}
