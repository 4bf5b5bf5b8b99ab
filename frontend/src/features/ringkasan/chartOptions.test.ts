import { describe, expect, it } from 'vitest';
import type { LineSeriesOption } from 'echarts/charts';
import { FALLBACK_CHART_COLOURS, axisLabel, financeChartOptions, tooltipValue } from './chartOptions';

describe('value axis labels', () => {
  it.each([
    [0, '0'],
    [999, '999'],
    [1_000, '1 rb'],
    [1_500, '2 rb'],
    [45_000, '45 rb'],
    [999_999, '1.000 rb'],
    [1_000_000, '1 jt'],
    [2_500_000, '2,5 jt'],
    [12_345_678, '12,3 jt'],
    [1_250_000_000, '1.250 jt'],
    [-500, '-500'],
    [-1_500, '-1500'],
    [-2_000_000, '-2000000'],
  ])('%d reads "%s"', (value, text) => {
    expect(axisLabel(value)).toBe(text);
  });

  it('writes tooltip values in whole rupiah', () => {
    expect(tooltipValue(1_234_567.8)).toBe('Rp 1.234.568');
  });
});

describe('finance chart options', () => {
  const row = (label: string, revenue: number) => ({ date: label, label, revenue, profit: revenue / 2, expense: 10 });
  const series = (rows: ReturnType<typeof row>[]) => financeChartOptions(rows, FALLBACK_CHART_COLOURS).series as LineSeriesOption[];

  it('draws revenue, profit and a dashed expense line in the theme colours', () => {
    const lines = series([row('1 Jan', 100), row('2 Jan', 300)]);
    expect(lines.map((line) => [line.name, line.data, line.lineStyle?.color, line.lineStyle?.type])).toEqual([
      ['Pendapatan', [100, 300], '#5fc7bd', 'solid'],
      ['Profit', [50, 150], '#9acb4b', 'solid'],
      ['Pengeluaran', [10, 10], '#ff5a1f', 'dashed'],
    ]);
  });

  it.each([
    [1, true],
    [2, false],
  ])('with %i row(s) point markers shown: %s', (count, shown) => {
    const lines = series(Array.from({ length: count }, (_, index) => row(`${index + 1} Jan`, 5)));
    expect(lines.every((line) => line.showSymbol === shown && line.symbolSize === 6)).toBe(true);
  });

  it('puts the row labels on the category axis and nothing is animated', () => {
    const options = financeChartOptions([row('Jan 24', 1), row('Feb 24', 2)], { ...FALLBACK_CHART_COLOURS, muted: '#111111' });
    expect(options.animation).toBe(false);
    expect(options.xAxis).toMatchObject({
      type: 'category',
      data: ['Jan 24', 'Feb 24'],
      axisLabel: { color: '#111111', showMaxLabel: true },
    });
  });
});
