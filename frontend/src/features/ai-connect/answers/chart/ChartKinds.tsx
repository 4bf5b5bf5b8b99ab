// The three kinds of answer chart on Recharts: straight lines over dates, horizontal bars, and a donut. No
// animation anywhere: an answer's chart is drawn once, at once.
import type { CSSProperties } from 'react';
import {
  Bar,
  BarChart,
  CartesianGrid,
  Cell,
  Legend,
  Line,
  LineChart,
  Pie,
  PieChart,
  ResponsiveContainer,
  Tooltip,
  XAxis,
  YAxis,
} from 'recharts';
import { chartRows, chartSeriesColors, formatChartTick, formatChartValue, shortenBarLabel, type AiChart } from '../chartModel';
import { seriesColor } from './ChartFrame';

const tooltipStyle: CSSProperties = {
  borderRadius: 12,
  background: 'var(--surface)',
  border: '1px solid var(--border)',
  color: 'var(--foreground)',
};
const legendStyle: CSSProperties = { fontSize: 11 };

function valueFormatter(chart: AiChart) {
  return (value: unknown, name: unknown) => [typeof value === 'number' ? formatChartValue(value, chart.unit) : String(value), name];
}

const tooltipProps = (chart: AiChart) => ({
  contentStyle: tooltipStyle,
  labelStyle: { color: 'var(--foreground)' },
  itemStyle: { color: 'var(--foreground)' },
  formatter: valueFormatter(chart) as never,
  isAnimationActive: false,
});

export function AiLineChart({ chart }: { chart: AiChart }) {
  const rows = chartRows(chart);
  const single = rows.length === 1;
  return (
    <ResponsiveContainer width="100%" height="100%">
      <LineChart data={rows} margin={{ top: 8, right: 12, left: 0, bottom: 4 }}>
        <CartesianGrid strokeDasharray="3 3" vertical={false} />
        <XAxis dataKey="label" minTickGap={24} tickLine={false} axisLine={false} />
        <YAxis width={54} tickFormatter={formatChartTick} tickLine={false} axisLine={false} />
        <Tooltip {...tooltipProps(chart)} />
        <Legend wrapperStyle={legendStyle} />
        {chart.series.map((series, index) => (
          <Line
            key={index}
            type="linear"
            dataKey={`series${index}`}
            name={series.name}
            stroke={seriesColor(index)}
            strokeWidth={2}
            dot={single}
            isAnimationActive={false}
          />
        ))}
      </LineChart>
    </ResponsiveContainer>
  );
}

export function AiBarChart({ chart }: { chart: AiChart }) {
  const rows = chartRows(chart);
  return (
    <ResponsiveContainer width="100%" height="100%">
      <BarChart data={rows} layout="vertical" margin={{ top: 4, right: 12, left: 0, bottom: 4 }}>
        <CartesianGrid strokeDasharray="3 3" horizontal={false} />
        <XAxis type="number" tickFormatter={formatChartTick} tickLine={false} axisLine={false} />
        <YAxis type="category" dataKey="label" width={110} tickFormatter={shortenBarLabel} tickLine={false} axisLine={false} />
        <Tooltip {...tooltipProps(chart)} />
        {chart.series.map((series, index) => (
          <Bar
            key={index}
            dataKey={`series${index}`}
            name={series.name}
            fill={seriesColor(index)}
            radius={[0, 4, 4, 0]}
            maxBarSize={30}
            isAnimationActive={false}
          />
        ))}
      </BarChart>
    </ResponsiveContainer>
  );
}

export function AiDonutChart({ chart }: { chart: AiChart }) {
  const [series] = chart.series;
  // The slices keep their labels as sent; each takes a series colour by its place.
  const slices = chart.labels.map((label, index) => ({ label, value: series.values[index] }));
  return (
    <ResponsiveContainer width="100%" height="100%">
      <PieChart>
        <Pie
          data={slices}
          dataKey="value"
          nameKey="label"
          innerRadius="48%"
          outerRadius="76%"
          stroke="var(--surface)"
          strokeWidth={2}
          isAnimationActive={false}
        >
          {slices.map((_, index) => (
            <Cell key={index} fill={seriesColor(index % chartSeriesColors.length)} />
          ))}
        </Pie>
        <Tooltip {...tooltipProps(chart)} />
        <Legend wrapperStyle={legendStyle} />
      </PieChart>
    </ResponsiveContainer>
  );
}
