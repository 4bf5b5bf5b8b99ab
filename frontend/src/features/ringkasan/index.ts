// The summary dashboard's shared pieces. The page itself is loaded lazily by its route, with the chart library.
export { summaryPeriodRange, periodCaption, SUMMARY_PERIODS, type SummaryPeriod, type SummaryRange } from './summaryPeriods';
export { FALLBACK_CHART_COLOURS, CHART_COLOUR_VARIABLES, type ChartColours } from './chartOptions';
