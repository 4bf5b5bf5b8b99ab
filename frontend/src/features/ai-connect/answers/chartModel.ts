// Charts of an assistant answer: the strict check of what the service sent, and the texts and rows they are drawn from.
import { isCalendarDate, isPlainObject } from './answerValues';

export const AI_CHART_IDS = ['sales_trend', 'financial_summary', 'top_products', 'inventory_status', 'low_stock'] as const;
export const AI_CHART_TYPES = ['line', 'bar', 'donut'] as const;
export const AI_CHART_UNITS = ['idr', 'count'] as const;

export type AiChartId = (typeof AI_CHART_IDS)[number];
export type AiChartType = (typeof AI_CHART_TYPES)[number];
export type AiChartUnit = (typeof AI_CHART_UNITS)[number];

export interface AiChartSeries {
  name: string;
  values: number[];
}

export interface AiChart {
  id: AiChartId;
  type: AiChartType;
  unit: AiChartUnit;
  title: string;
  description: string;
  note: string;
  labels: string[];
  series: AiChartSeries[];
}

export const MAX_ANSWER_CHARTS = 2;
export const MAX_CHART_LABELS = 30;
export const MAX_CHART_SERIES = 3;
export const MAX_CHART_VALUE = Number.MAX_SAFE_INTEGER;
const TITLE_LIMIT = 120;
const DESCRIPTION_LIMIT = 240;
const NOTE_LIMIT = 500;
const LABEL_LIMIT = 200;
const SERIES_NAME_LIMIT = 80;

// The summary dashboard's chart colours, one per series.
export const chartSeriesColors = [
  'var(--summary-chart-revenue, #5fc7bd)',
  'var(--summary-chart-profit, #9acb4b)',
  'var(--summary-chart-expense, #ff5a1f)',
] as const;

const isText = (value: unknown, min: number, max: number): value is string =>
  typeof value === 'string' && value.length >= min && value.length <= max;

const isOneOf = <T extends string>(value: unknown, allowed: readonly T[]): value is T =>
  typeof value === 'string' && (allowed as readonly string[]).includes(value);

function checkSeries(entry: unknown, labelCount: number, donut: boolean): AiChartSeries | null {
  if (!isPlainObject(entry) || !isText(entry.name, 1, SERIES_NAME_LIMIT)) return null;
  const values = entry.values;
  if (!Array.isArray(values) || values.length !== labelCount) return null;
  for (const value of values) {
    if (typeof value !== 'number' || !Number.isFinite(value) || Math.abs(value) > MAX_CHART_VALUE) return null;
    if (donut && value < 0) return null;
  }
  return { name: entry.name, values: [...(values as number[])] };
}

function checkChart(entry: unknown, acceptedIds: ReadonlySet<string>): AiChart | null {
  if (!isPlainObject(entry)) return null;
  const { id, type, unit, title, description, note, labels, series } = entry;
  if (!isOneOf(id, AI_CHART_IDS) || acceptedIds.has(id)) return null;
  if (!isOneOf(type, AI_CHART_TYPES) || !isOneOf(unit, AI_CHART_UNITS)) return null;
  if (!isText(title, 1, TITLE_LIMIT) || !isText(description, 1, DESCRIPTION_LIMIT) || !isText(note, 0, NOTE_LIMIT)) return null;
  if (!Array.isArray(labels) || labels.length < 1 || labels.length > MAX_CHART_LABELS) return null;
  if (!labels.every((label) => isText(label, 1, LABEL_LIMIT))) return null;
  if (!Array.isArray(series) || series.length < 1 || series.length > MAX_CHART_SERIES) return null;
  const donut = type === 'donut';
  if (donut && series.length !== 1) return null;
  const checked: AiChartSeries[] = [];
  for (const one of series) {
    const passed = checkSeries(one, labels.length, donut);
    if (!passed) return null;
    checked.push(passed);
  }
  if (donut && !checked[0].values.some((value) => value > 0)) return null;
  return { id, type, unit, title, description, note, labels: [...(labels as string[])], series: checked };
}

// The accepted charts of an answer: only its first two entries are ever looked at, a refused one is dropped.
export function validateAiCharts(value: unknown): AiChart[] {
  if (!Array.isArray(value)) return [];
  const accepted: AiChart[] = [];
  const ids = new Set<string>();
  for (const entry of value.slice(0, MAX_ANSWER_CHARTS)) {
    const chart = checkChart(entry, ids);
    if (!chart) continue;
    ids.add(chart.id);
    accepted.push(chart);
  }
  return accepted;
}

const dayMonth = new Intl.DateTimeFormat('id-ID', { day: 'numeric', month: 'short', timeZone: 'UTC' });

// "2026-01-05" → "5 Jan". Only a real calendar date is formatted: "2026-13-45" would make the formatter throw
// and "2026-02-30" would be shown as another day, so such labels stay as they came.
export function formatChartLabel(label: string): string {
  return isCalendarDate(label) ? dayMonth.format(new Date(`${label}T00:00:00Z`)) : label;
}

const wholeNumber = new Intl.NumberFormat('id-ID', { maximumFractionDigits: 0 });
const plainNumber = new Intl.NumberFormat('id-ID');
const compactNumber = new Intl.NumberFormat('id-ID', { notation: 'compact', maximumFractionDigits: 1 });

export function formatChartValue(value: number, unit: AiChartUnit): string {
  return unit === 'idr' ? `Rp ${wholeNumber.format(value)}` : plainNumber.format(value);
}

// Value-axis ticks: 1500000 → "1,5 jt".
export function formatChartTick(value: number): string {
  return compactNumber.format(value);
}

const BAR_LABEL_LIMIT = 17;
const BAR_LABEL_KEEP = 16;

// A bar's category on its axis; the data table shows it whole.
export function shortenBarLabel(label: string): string {
  return label.length > BAR_LABEL_LIMIT ? `${label.slice(0, BAR_LABEL_KEEP)}…` : label;
}

export type ChartRow = { label: string } & Record<`series${number}`, number>;

// One row per label, the series' values under "series0", "series1", "series2".
export function chartRows(chart: AiChart, formatLabel: (label: string) => string = formatChartLabel): ChartRow[] {
  return chart.labels.map((label, index) => {
    const row = { label: formatLabel(label) } as ChartRow;
    chart.series.forEach((series, i) => {
      row[`series${i}`] = series.values[index];
    });
    return row;
  });
}

export interface ChartTable {
  caption: string;
  header: string[];
  rows: string[][];
}

// The data table under a chart: a line chart's dates carry their year, other labels stay as they came.
export function chartTable(chart: AiChart): ChartTable {
  const line = chart.type === 'line';
  return {
    caption: `Data ${chart.title}. ${chart.description}`,
    header: [line ? 'Tanggal' : 'Kategori', ...chart.series.map((series) => series.name)],
    rows: chart.labels.map((label, index) => [
      line ? `${formatChartLabel(label)} ${label.slice(0, 4)}` : label,
      ...chart.series.map((series) => formatChartValue(series.values[index], chart.unit)),
    ]),
  };
}
