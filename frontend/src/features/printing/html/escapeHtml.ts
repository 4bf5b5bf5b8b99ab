// Text into HTML for the printed documents: every value is escaped, so names and footers never become markup.
import { cleanReportText } from '@/features/printing/escpos';

/** The value as text (absent as empty) with &, <, >, " and ' escaped, in that order. */
export function escapePrintHtml(value: unknown): string {
  return String(value ?? '')
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;')
    .replace(/'/g, '&#039;');
}

/** As `escapePrintHtml`, after controls and bidirectional overrides are cleaned out of the text. */
export function escapeReportHtml(value: unknown): string {
  return escapePrintHtml(cleanReportText(value == null ? '' : String(value)));
}
