// The chart's colours from the root style sheet, read again when the theme switches (the root's class or
// data-theme changes). The observer goes with the chart.
import { useEffect, useState } from 'react';
import { CHART_COLOUR_VARIABLES, FALLBACK_CHART_COLOURS, type ChartColours } from './chartOptions';

function readColours(previous: ChartColours): ChartColours {
  const style = getComputedStyle(document.documentElement);
  const next = { ...previous };
  for (const key of Object.keys(CHART_COLOUR_VARIABLES) as (keyof ChartColours)[]) {
    next[key] = style.getPropertyValue(CHART_COLOUR_VARIABLES[key]).trim() || FALLBACK_CHART_COLOURS[key];
  }
  // The same colours keep the same object, so the chart options are not rebuilt.
  return (Object.keys(next) as (keyof ChartColours)[]).every((key) => next[key] === previous[key]) ? previous : next;
}

export function useChartColours(): ChartColours {
  const [colours, setColours] = useState(FALLBACK_CHART_COLOURS);
  useEffect(() => {
    setColours(readColours);
    const observer = new MutationObserver(() => setColours(readColours));
    observer.observe(document.documentElement, { attributes: true, attributeFilter: ['class', 'data-theme'] });
    return () => observer.disconnect();
  }, []);
  return colours;
}
