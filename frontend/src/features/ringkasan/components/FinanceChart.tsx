// The trend chart panel: revenue, profit and expenses per day or per month, drawn by ECharts as SVG.
import { useEffect, useMemo, useRef } from 'react';
import { LineChart } from 'echarts/charts';
import { GridComponent, TooltipComponent } from 'echarts/components';
import { init, use as registerChartParts, type ECharts } from 'echarts/core';
import { SVGRenderer } from 'echarts/renderers';
import { SERIES_NAMES, financeChartOptions, type ChartColours } from '../chartOptions';
import { trendRows, type TrendRow } from '../trendRows';
import { useChartColours } from '../useChartColours';

// Only the parts drawn here, so the dashboard's chunk stays small.
registerChartParts([LineChart, GridComponent, TooltipComponent, SVGRenderer]);

export interface FinanceChartProps {
  currentPeriodData: { data: readonly Pick<TrendRow, 'date' | 'revenue' | 'profit' | 'expense'>[] };
}

const MODE_LINES = { day: 'Total per hari · dalam rupiah', month: 'Total per bulan · dalam rupiah' } as const;

function Legend({ colours }: { colours: ChartColours }) {
  const entries = [
    [SERIES_NAMES.revenue, colours.revenue],
    [SERIES_NAMES.profit, colours.profit],
    [SERIES_NAMES.expense, colours.expense],
  ] as const;
  return (
    <ul className="flex flex-wrap gap-x-3 gap-y-1 text-xs text-muted">
      {entries.map(([name, color]) => (
        <li key={name} className="flex items-center gap-1.5">
          <span aria-hidden="true" className="size-2 rounded-full" style={{ backgroundColor: color }} />
          {name}
        </li>
      ))}
    </ul>
  );
}

export function FinanceChart({ currentPeriodData }: FinanceChartProps) {
  const colours = useChartColours();
  const { mode, rows } = useMemo(() => trendRows(currentPeriodData.data), [currentPeriodData.data]);
  const options = useMemo(() => financeChartOptions(rows, colours), [rows, colours]);
  const plotRef = useRef<HTMLDivElement>(null);
  const chartRef = useRef<ECharts | null>(null);

  useEffect(() => {
    const plot = plotRef.current!;
    // SVG rather than canvas: in the real window the canvas renderer painted later, from the answer (about 1.3x)
    // and from a resize (about 1.9x), and SVG stays sharp at any pixel density without a redraw.
    const chart = init(plot, null, { renderer: 'svg' });
    chartRef.current = chart;
    // ECharts leaves the redraw at the new size to its next animation frame: drawn here, in the observer's
    // callback (once a frame, after layout), the new size and the chart drawn to it reach the screen together.
    const observer = new ResizeObserver(() => {
      chart.resize();
      chart.getZr().flush();
    });
    observer.observe(plot);
    return () => {
      observer.disconnect();
      chart.dispose();
      chartRef.current = null;
    };
  }, []);

  // Merged into the chart in place: every option is given whole each time (three series, every field set), so
  // nothing stale survives, and ECharts changes the drawn lines instead of building the chart again, which in
  // WebKitGTK cost most of the time from the answer to paint.
  useEffect(() => {
    chartRef.current?.setOption(options);
  }, [options]);

  return (
    <div className="finance-chart">
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div>
          <h2 className="text-base font-semibold">Tren keuangan</h2>
          <p className="text-xs text-muted">{MODE_LINES[mode]}</p>
        </div>
        <Legend colours={colours} />
      </div>
      <div ref={plotRef} className="finance-chart__plot" data-testid="finance-chart-plot" />
    </div>
  );
}
