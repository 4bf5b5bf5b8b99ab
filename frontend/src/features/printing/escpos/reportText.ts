// Text rules of the printed sales report.

import { formatPrintMoney, toPrinterAscii, type PrintableText } from './printerText';
import { groupedNumberFormat, utcCalendarDayFormat, zonedDateTimeFormat } from './intlFormats';
import type { PrintableSalesReport } from './salesReportTypes';

// eslint-disable-next-line no-control-regex -- matching control characters is the point
const CONTROLS_AND_BIDI = /[\u0000-\u001f\u007f-\u009f\u202a-\u202e\u2066-\u2069]/g;
const WHITE_SPACE_RUNS = /\s+/g;

export interface ReportRow {
  label: string;
  value: string;
}

/** Controls and bidirectional overrides become spaces; white space collapses. */
export function cleanReportText(text: PrintableText): string {
  return (text ?? '').replace(CONTROLS_AND_BIDI, ' ').replace(WHITE_SPACE_RUNS, ' ').trim();
}

export function reportAscii(text: PrintableText): string {
  return toPrinterAscii(cleanReportText(text));
}

export function wrapReportText(text: PrintableText, width: number): string[] {
  const max = Math.max(1, Math.floor(width));
  const folded = reportAscii(text);
  if (!folded) return [];
  const lines: string[] = [];
  let current = '';
  for (let word of folded.split(' ')) {
    if (current && current.length + 1 + word.length <= max) {
      current += ' ' + word;
      continue;
    }
    if (current) lines.push(current);
    while (word.length > max) {
      lines.push(word.slice(0, max));
      word = word.slice(max);
    }
    current = word;
  }
  if (current) lines.push(current);
  return lines;
}

export function reportTwoColumn(label: PrintableText, value: PrintableText, width: number): string[] {
  const max = Math.max(1, Math.floor(width));
  const left = reportAscii(label);
  const right = reportAscii(value);
  if (left.length + right.length + 1 <= max) {
    return [left + ' '.repeat(max - left.length - right.length) + right];
  }
  const valueLines = wrapReportText(right, max).map((line) => line.padStart(max));
  return [...wrapReportText(left, max), ...valueLines];
}

export function formatReportNumber(n: number): string {
  return groupedNumberFormat().format(n);
}

export function reportTitle(report: Pick<PrintableSalesReport, 'period'>): string {
  return 'Laporan ' + (report.period.kind === 'weekly' ? 'Mingguan' : 'Bulanan');
}

export function formatReportGeneratedAt(report: Pick<PrintableSalesReport, 'generated_at' | 'period'>): string {
  return zonedDateTimeFormat(report.period.time_zone).format(new Date(report.generated_at));
}

/** A YYYY-MM-DD calendar day, shown in UTC so it never shifts with the device's time zone. */
export function formatReportDay(date: string): string {
  return utcCalendarDayFormat().format(new Date(`${date}T00:00:00.000Z`));
}

export function reportTotalsRows(report: Pick<PrintableSalesReport, 'totals'>): ReportRow[] {
  const { totals } = report;
  return [
    { label: 'Transaksi', value: formatReportNumber(totals.transaction_count) },
    { label: 'Barang terjual', value: formatReportNumber(totals.items_sold) },
    { label: 'Pendapatan', value: formatPrintMoney(totals.revenue) },
    { label: 'Laba kotor', value: formatPrintMoney(totals.profit) },
    { label: 'Pengeluaran', value: formatPrintMoney(totals.expenses) },
    { label: 'Laba bersih', value: formatPrintMoney(totals.net_profit) },
  ];
}
