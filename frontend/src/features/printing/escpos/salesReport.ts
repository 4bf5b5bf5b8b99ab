// The sales report as the thermal layout reads it, and its validation before
// any byte is built. Structural, so the API client's records fit it as they are.

import { zonedDateTimeFormat } from './intlFormats';
import { cleanReportText } from './reportText';
import type { PrintableSalesReport } from './salesReportTypes';

export type { PrintableSalesReport, ReportPaper, SalesReportDay, SalesReportPeriod, SalesReportTotals } from './salesReportTypes';

export const REPORT_PAPER_INVALID = 'Ukuran kertas laporan tidak valid.';
export const REPORT_DATA_INVALID = 'Data laporan tidak valid.';
export const REPORT_TIME_ZONE_INVALID = 'Zona waktu laporan tidak valid.';

const REPORT_PAPERS: readonly unknown[] = ['58mm', '80mm', 'a4'];
const PERIOD_KINDS: readonly unknown[] = ['weekly', 'monthly'];
const ISO_DATE = /^\d{4}-\d{2}-\d{2}$/;

type Fields = Record<string, unknown>;

function isRecord(value: unknown): value is Fields {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isFiniteNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

function isTime(value: unknown): value is string {
  return typeof value === 'string' && !Number.isNaN(Date.parse(value));
}

export function isIsoDate(text: unknown): text is string {
  if (typeof text !== 'string' || !ISO_DATE.test(text)) return false;
  const date = new Date(`${text}T00:00:00.000Z`);
  return !Number.isNaN(date.getTime()) && date.toISOString().slice(0, 10) === text;
}

function hasLabel(value: unknown): boolean {
  return typeof value === 'string' && cleanReportText(value) !== '';
}

function allFinite(record: Fields, keys: readonly string[]): boolean {
  return keys.every((key) => isFiniteNumber(record[key]));
}

const TOTAL_KEYS = ['transaction_count', 'items_sold', 'revenue', 'profit', 'expenses', 'net_profit'] as const;
const DAY_KEYS = ['transaction_count', 'revenue', 'profit', 'expenses'] as const;

function isValidReportData(report: unknown): boolean {
  if (!isRecord(report)) return false;
  const { period, totals, daily } = report;
  if (typeof report.store_id !== 'string' || typeof report.store_name !== 'string') return false;
  if (!isRecord(period) || !PERIOD_KINDS.includes(period.kind)) return false;
  if (!isIsoDate(period.reference_date) || !hasLabel(period.label)) return false;
  if (!isTime(period.start_date) || !isTime(period.end_date) || !isTime(report.generated_at)) return false;
  if (Date.parse(period.start_date) >= Date.parse(period.end_date)) return false;
  if (!isRecord(totals) || !Array.isArray(daily) || !allFinite(totals, TOTAL_KEYS)) return false;
  return daily.every((day) => isRecord(day) && isIsoDate(day.date) && allFinite(day, DAY_KEYS));
}

function formatsInZone(timeZone: unknown, generatedAt: string): boolean {
  if (typeof timeZone !== 'string' || timeZone === '') return false;
  try {
    zonedDateTimeFormat(timeZone).format(new Date(generatedAt));
    return true;
  } catch {
    return false;
  }
}

export function validateSalesReport(report: unknown, paper: unknown): asserts report is PrintableSalesReport {
  if (!REPORT_PAPERS.includes(paper)) throw new Error(REPORT_PAPER_INVALID);
  if (!isValidReportData(report)) throw new Error(REPORT_DATA_INVALID);
  const valid = report as PrintableSalesReport;
  if (!formatsInZone(valid.period.time_zone, valid.generated_at)) throw new Error(REPORT_TIME_ZONE_INVALID);
}
