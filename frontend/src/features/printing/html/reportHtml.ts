// The sales report as an HTML document: a daily table on A4, day sections on thermal paper.
import {
  formatPrintMoney,
  formatReportDay,
  formatReportGeneratedAt,
  formatReportNumber,
  reportTitle,
  reportTotalsRows,
  validateSalesReport,
  type PrintableSalesReport,
  type ReportPaper,
  type SalesReportDay,
} from '@/features/printing/escpos';
import { escapeReportHtml as esc } from './escapeHtml';
import { htmlDocument } from './receiptHtml';

export const REPORT_NO_DAYS = 'Tidak ada transaksi pada periode ini.';
const STORE_NAME_FALLBACK = 'Lumaro';
const DAILY_HEADING = 'Rincian harian';
const DAILY_COLUMNS = ['Tanggal', 'Transaksi', 'Pendapatan', 'Laba kotor', 'Pengeluaran', 'Laba bersih'];

const row = (label: string, value: string) => `<div class="lumaro-report__row"><span>${esc(label)}</span><span>${esc(value)}</span></div>`;

/** The values of one day after its date; the net profit is computed here, not taken from the server. */
function dayValues(day: SalesReportDay): [string, string][] {
  return [
    ['Transaksi', formatReportNumber(day.transaction_count)],
    ['Pendapatan', formatPrintMoney(day.revenue)],
    ['Laba kotor', formatPrintMoney(day.profit)],
    ['Pengeluaran', formatPrintMoney(day.expenses)],
    ['Laba bersih', formatPrintMoney(day.profit - day.expenses)],
  ];
}

function dailyTable(days: readonly SalesReportDay[]): string {
  const head = DAILY_COLUMNS.map((label) => `<th>${esc(label)}</th>`).join('');
  const body = days
    .map(
      (day) =>
        `<tr><td>${esc(formatReportDay(day.date))}</td>${dayValues(day)
          .map(([, value]) => `<td>${esc(value)}</td>`)
          .join('')}</tr>`,
    )
    .join('');
  return `<table aria-label="${DAILY_HEADING}"><thead><tr>${head}</tr></thead><tbody>${body}</tbody></table>`;
}

function daySections(days: readonly SalesReportDay[]): string {
  return days
    .map(
      (day) =>
        `<section class="lumaro-report__day"><strong>${esc(formatReportDay(day.date))}</strong>` +
        `${dayValues(day)
          .map(([label, value]) => row(label, value))
          .join('')}</section>`,
    )
    .join('');
}

export function reportMarkup(report: PrintableSalesReport, paper: ReportPaper): string {
  const title = reportTitle(report);
  const storeName = esc(report.store_name) || STORE_NAME_FALLBACK;
  const timeZone = report.period.time_zone;
  const days =
    report.daily.length === 0 ? `<p>${REPORT_NO_DAYS}</p>` : paper === 'a4' ? dailyTable(report.daily) : daySections(report.daily);
  return (
    `<article class="lumaro-report" aria-label="${esc(title)}">` +
    `<header><h1>${storeName}</h1><h2>${esc(title)}</h2><p>${esc(report.period.label)}</p><p>${esc(`Zona waktu: ${timeZone}`)}</p></header>` +
    `<section class="lumaro-report__summary" aria-label="Ringkasan">${reportTotalsRows(report)
      .map(({ label, value }) => row(label, value))
      .join('')}</section>` +
    `<h2>${DAILY_HEADING}</h2>${days}` +
    `<footer>${esc(`Dibuat: ${formatReportGeneratedAt(report)} (${timeZone})`)}</footer></article>`
  );
}

const REPORT_WIDTH: Record<ReportPaper, string> = { a4: '100%', '80mm': '72mm', '58mm': '48mm' };

export function reportCss(paper: ReportPaper): string {
  const a4 = paper === 'a4';
  return [
    '* { box-sizing: border-box; }',
    'html, body { margin: 0; padding: 0; background: #fff; color: #111; }',
    `.lumaro-report { width: ${REPORT_WIDTH[paper] ?? REPORT_WIDTH['58mm']}; max-width: 100%; margin: 0 auto; ` +
      `padding: ${a4 ? '12mm' : '3mm 2mm 5mm'}; ` +
      `font-family: ${a4 ? 'Arial, sans-serif' : 'ui-monospace, "Liberation Mono", monospace'}; ` +
      `font-size: ${a4 ? '11px' : '10px'}; line-height: 1.4; overflow-wrap: anywhere; }`,
    '.lumaro-report header { text-align: center; margin-bottom: 4mm; }',
    `.lumaro-report h1 { font-size: ${a4 ? '22px' : '15px'}; margin: 0 0 2mm; }`,
    `.lumaro-report h2 { font-size: ${a4 ? '16px' : '12px'}; margin: 2mm 0; }`,
    '.lumaro-report p { margin: 1mm 0; }',
    '.lumaro-report__summary, .lumaro-report__day { margin: 3mm 0; border-top: 1px dashed #222; padding-top: 2mm; }',
    '.lumaro-report__row { display: flex; justify-content: space-between; gap: 3mm; margin: 1mm 0; }',
    '.lumaro-report__row span:last-child { text-align: right; min-width: 0; }',
    '.lumaro-report__summary .lumaro-report__row:last-child { font-weight: bold; }',
    '.lumaro-report__day { break-inside: avoid; page-break-inside: avoid; }',
    '.lumaro-report table { width: 100%; table-layout: fixed; border-collapse: collapse; }',
    '.lumaro-report th, .lumaro-report td { padding: 2mm 1mm; border-bottom: 1px solid #aaa; text-align: right; vertical-align: top; }',
    '.lumaro-report th:first-child, .lumaro-report td:first-child { text-align: left; width: 20%; }',
    '.lumaro-report th:nth-child(2) { width: 10%; }',
    '.lumaro-report thead { display: table-header-group; }',
    '.lumaro-report tr { break-inside: avoid; page-break-inside: avoid; }',
    '.lumaro-report footer { margin-top: 4mm; border-top: 1px dashed #222; padding-top: 2mm; font-size: 9px; }',
  ].join('\n');
}

/** The CSS page size of a report: A4, or the thermal paper by automatic height. */
export function reportPageSize(paper: ReportPaper): string {
  return paper === 'a4' ? 'A4' : `${paper} auto`;
}

export function reportHtmlDocument(report: unknown, paper: ReportPaper = 'a4'): string {
  validateSalesReport(report, paper);
  const title = `${esc(reportTitle(report))} - ${esc(report.store_name)}`;
  return htmlDocument(title, reportPageSize(paper), reportCss(paper), reportMarkup(report, paper));
}
