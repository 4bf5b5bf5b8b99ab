// Prints a job's sales report: validated, then as ESC/POS on thermal paper or through the print dialog for A4.
import {
  buildReportEscPos,
  cleanReportText,
  printDocument,
  reportCss,
  reportHtmlDocument,
  reportMarkup,
  reportPageSize,
  reportTitle,
  validateSalesReport,
  type PrintDocument,
  type PrintGuard,
  type ReportPaper,
} from '@/features/printing';

export async function printSalesReport(
  report: unknown,
  options: { paper: unknown },
  signal?: AbortSignal | null,
  guard?: PrintGuard | null,
): Promise<void> {
  const { paper } = options;
  validateSalesReport(report, paper);
  const sheet = paper as ReportPaper;
  const printable: PrintDocument = {
    markup: reportMarkup(report, sheet),
    css: reportCss(sheet),
    pageSize: reportPageSize(sheet),
    html: reportHtmlDocument(report, sheet),
    title: `Lumaro - ${reportTitle(report)} - ${cleanReportText(report.store_name)}`,
  };
  if (sheet !== 'a4') printable.escPos = buildReportEscPos(report, sheet);
  await printDocument(printable, signal, guard);
}
