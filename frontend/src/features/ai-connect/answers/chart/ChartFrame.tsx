// The frame of one answer chart: a unique data-chart id, a colour variable per series under it, and the library's
// grid, axis and cursor restyled to the page's theme. Only the generated id and the fixed colours reach the style
// sheet, never a text of the answer.
import { useId, type ReactNode } from 'react';
import { chartSeriesColors } from '../chartModel';

export const seriesColor = (index: number) => `var(--color-series${index})`;

function frameStyle(chartId: string, seriesCount: number): string {
  const scope = `[data-chart="${chartId}"]`;
  const colours = chartSeriesColors
    .slice(0, seriesCount)
    .map((colour, index) => `--color-series${index}: ${colour};`)
    .join(' ');
  return [
    `${scope} { ${colours} }`,
    `${scope} .recharts-cartesian-grid line { stroke: var(--border); }`,
    `${scope} .recharts-cartesian-axis-tick text { fill: var(--muted); font-size: 11px; }`,
    `${scope} .recharts-curve.recharts-tooltip-cursor { stroke: var(--border); }`,
    `${scope} .recharts-rectangle.recharts-tooltip-cursor { fill: var(--default); opacity: 0.4; }`,
    `${scope} .recharts-sector { outline: none; }`,
  ].join('\n');
}

export function ChartFrame({ seriesCount, children }: { seriesCount: number; children: ReactNode }) {
  const chartId = `ai-chart-${useId().replace(/[^A-Za-z0-9_-]/g, '')}`;
  return (
    <div data-chart={chartId} className="h-64 w-full text-xs">
      <style>{frameStyle(chartId, seriesCount)}</style>
      {children}
    </div>
  );
}
