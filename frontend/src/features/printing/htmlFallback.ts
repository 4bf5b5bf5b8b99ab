// Printing without a thermal printer, through the page's print dialog or the Android bridge's HTML printing.
import type { ReceiptDesign, ReceiptTransaction } from './escpos';
import type { PrintDocument, PrintGuard } from './types';

export type HtmlPrintRequest =
  | { kind: 'receipt'; transaction: ReceiptTransaction; storeName: string; design?: ReceiptDesign | null; guard: PrintGuard }
  | { kind: 'document'; document: PrintDocument; signal?: AbortSignal | null; guard?: PrintGuard | null };

export const HTML_PRINTING_UNAVAILABLE =
  'Cetak tanpa printer struk belum tersedia di versi ini. Hubungkan printer di Pengaturan → Printer struk, lalu cetak lagi.';

export async function printHtmlFallback(_request: HtmlPrintRequest): Promise<void> {
  throw new Error(HTML_PRINTING_UNAVAILABLE);
}

export function pageCanPrint(): boolean {
  return typeof window !== 'undefined' && typeof window.print === 'function';
}
