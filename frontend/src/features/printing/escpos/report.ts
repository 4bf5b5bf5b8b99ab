// The thermal sales report: text only, always fed 6 lines and cut with both commands.

import { ALIGN_CENTER, ALIGN_LEFT, BOLD_OFF, BOLD_ON, CUT_LEGACY, CUT_STANDARD, EscPosWriter, INITIALIZE } from './escPosWriter';
import { DEFAULT_LINE_WIDTH, WIDE_LINE_WIDTH, formatPrintMoney } from './printerText';
import {
  formatReportDay,
  formatReportGeneratedAt,
  formatReportNumber,
  reportAscii,
  reportTitle,
  reportTotalsRows,
  reportTwoColumn,
  wrapReportText,
} from './reportText';
import { validateSalesReport, type PrintableSalesReport, type ReportPaper } from './salesReport';

export const REPORT_STORE_FALLBACK = 'Lumaro';
export const REPORT_DAILY_HEADING = 'RINCIAN HARIAN';
export const REPORT_NO_DAYS = 'Tidak ada transaksi pada periode ini.';
export const REPORT_FEED_LINES = 6;

export function buildReportEscPos(report: PrintableSalesReport, paper: ReportPaper = '58mm'): Uint8Array {
  validateSalesReport(report, paper);
  const width = paper === '80mm' ? WIDE_LINE_WIDTH : DEFAULT_LINE_WIDTH;
  const rule = '-'.repeat(width);
  const out = new EscPosWriter(1024 + report.daily.length * (width * 6 + 32));
  const text = (value: string) => out.lines(wrapReportText(value, width));
  const row = (label: string, value: string) => out.lines(reportTwoColumn(label, value, width));
  const { period } = report;

  out.command(INITIALIZE).command(ALIGN_CENTER).command(BOLD_ON);
  text(reportAscii(report.store_name) || REPORT_STORE_FALLBACK);
  text(reportTitle(report));
  out.command(BOLD_OFF);
  text(period.label);
  text(`Zona waktu: ${period.time_zone}`);
  out.command(ALIGN_LEFT).line(rule);

  for (const { label, value } of reportTotalsRows(report)) row(label, value);

  out.line(rule);
  text(REPORT_DAILY_HEADING);
  if (report.daily.length === 0) text(REPORT_NO_DAYS);
  for (const day of report.daily) {
    out.line();
    text(formatReportDay(day.date));
    row('Transaksi', formatReportNumber(day.transaction_count));
    row('Pendapatan', formatPrintMoney(day.revenue));
    row('Laba kotor', formatPrintMoney(day.profit));
    row('Pengeluaran', formatPrintMoney(day.expenses));
    row('Laba bersih', formatPrintMoney(day.profit - day.expenses));
  }

  out.line(rule);
  text(`Dibuat: ${formatReportGeneratedAt(report)}`);
  text(period.time_zone);
  out.line().line().line();
  out.feed(REPORT_FEED_LINES).command(CUT_STANDARD).command(CUT_LEGACY);
  return out.finish();
}
