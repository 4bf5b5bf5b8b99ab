// The HTML path of a print: whole documents to the Android bridge's `printHtml`, else the page's own print dialog.
import type { ReceiptDesign, ReceiptTransaction } from '@/features/printing/escpos';
import { assertPrintScope } from '@/features/printing/printScope';
import { receiptNumber } from '@/features/printing/receiptNumber';
import { androidPrintBridge } from '@/features/printing/transports/androidBridge';
import type { PrintDocument, PrintGuard } from '@/features/printing/types';
import { printInPage } from './printInPage';
import { receiptHtmlDocument } from './receiptHtml';

export const NO_PRINT_SERVICE = 'Perangkat ini tidak menyediakan layanan cetak.';

export function pageCanPrint(): boolean {
  return typeof window !== 'undefined' && typeof window.print === 'function';
}

/** `storeName` has passed `requireStoreName` already. */
export async function printReceiptAsHtml(
  transaction: ReceiptTransaction,
  storeName: string,
  design: Partial<ReceiptDesign> | null | undefined,
  guard: PrintGuard,
): Promise<void> {
  const bridge = androidPrintBridge();
  if (typeof bridge?.printHtml === 'function') {
    await bridge.printHtml(receiptHtmlDocument(transaction, storeName, design), `${storeName} - Struk ${receiptNumber(transaction.id)}`);
    return;
  }
  if (!pageCanPrint()) throw new Error(NO_PRINT_SERVICE);
  await printInPage(transaction, storeName, design, guard);
}

export async function printDocumentAsHtml(
  printable: PrintDocument,
  signal: AbortSignal | null | undefined,
  guard: PrintGuard | null | undefined,
): Promise<void> {
  const bridge = androidPrintBridge();
  if (typeof bridge?.printHtml === 'function') {
    assertPrintScope(signal, guard);
    await bridge.printHtml(printable.html, printable.title);
    return;
  }
  if (!pageCanPrint()) throw new Error(NO_PRINT_SERVICE);
  assertPrintScope(signal, guard);
  await printInPage(printable, signal, guard);
}
