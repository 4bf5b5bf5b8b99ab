// One chart of an assistant answer: a figure with its title and description, the drawing, the note and the data table.
import { useId } from 'react';
import { AnswerBoundary } from './AnswerBoundary';
import { chartSeriesColors, type AiChart } from './chartModel';
import { ChartDataTable } from './chart/ChartDataTable';
import { ChartFrame } from './chart/ChartFrame';
import { AiBarChart, AiDonutChart, AiLineChart } from './chart/ChartKinds';

export interface AiResponseChartProps {
  chart: AiChart;
}

function ChartFigure({ chart }: AiResponseChartProps) {
  const titleId = useId();
  const Drawing = chart.type === 'line' ? AiLineChart : chart.type === 'bar' ? AiBarChart : AiDonutChart;
  // A donut colours its slices, not its one series, so it needs every colour.
  const colours = chart.type === 'donut' ? chartSeriesColors.length : chart.series.length;
  return (
    <figure aria-labelledby={titleId} className="flex flex-col gap-2 rounded-2xl border border-border bg-surface p-4">
      <h3 id={titleId} className="font-semibold">
        {chart.title}
      </h3>
      <p className="text-sm text-muted">{chart.description}</p>
      <ChartFrame seriesCount={colours}>
        <Drawing chart={chart} />
      </ChartFrame>
      {chart.note ? <p className="text-xs text-muted">{chart.note}</p> : null}
      <ChartDataTable chart={chart} />
    </figure>
  );
}

export default function AiResponseChart(props: AiResponseChartProps) {
  return (
    <AnswerBoundary>
      <ChartFigure {...props} />
    </AnswerBoundary>
  );
}
