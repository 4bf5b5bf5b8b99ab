// Printing inside the current page: a hidden container and a print-only style sheet, so the print dialog shows
// only the receipt or report while the screen never changes.
import type { ReceiptDesign, ReceiptTransaction } from '@/features/printing/escpos';
import { abortError, assertPrintScope } from '@/features/printing/printScope';
import type { PrintDocument, PrintGuard } from '@/features/printing/types';
import { receiptCss, receiptMarkup, receiptPageSize } from './receiptHtml';

export const PRINT_ROOT_ID = 'lumaro-print-root';
export const PRINT_STYLE_ID = 'lumaro-print-style';
export const PRINT_CANCELLED = 'Print cancelled';

/** How long the printout keeps its elements after print() returned, at the least. */
export const PRINT_CLEANUP_DELAY_MS = 1_000;
/**
 * WebKitGTK lays the pages out after print() has returned and announces the end with `afterprint`; the
 * elements wait for that event, but never longer than this after print() returned. The dialog has closed
 * by then, and a receipt or report lays out in well under a second: a longer wait only keeps a hidden
 * printout in the page, which a print of the page itself (Ctrl+P) would print instead of the screen.
 */
export const PRINT_CLEANUP_LIMIT_MS = 10_000;

interface PrintTarget {
  markup: string;
  pageSize: string;
  css: string;
}

interface Mounted {
  remove(): void;
  images(): HTMLImageElement[];
}

function printStyleText({ pageSize, css }: PrintTarget): string {
  return (
    `#${PRINT_ROOT_ID} { display: none; }\n@media print {\n@page { size: ${pageSize}; margin: 0; }\n` +
    `body > * { display: none !important; }\n#${PRINT_ROOT_ID} { display: block !important; }\n${css}\n}`
  );
}

function mount(target: PrintTarget): Mounted {
  document.getElementById(PRINT_ROOT_ID)?.remove();
  document.getElementById(PRINT_STYLE_ID)?.remove();
  const root = document.createElement('div');
  root.id = PRINT_ROOT_ID;
  root.setAttribute('aria-hidden', 'true');
  root.innerHTML = target.markup;
  const style = document.createElement('style');
  style.id = PRINT_STYLE_ID;
  style.textContent = printStyleText(target);
  document.head.appendChild(style);
  document.body.appendChild(root);
  // Removes only these two: a later print has put its own elements in place by then.
  return {
    remove: () => {
      root.remove();
      style.remove();
    },
    images: () => Array.from(root.querySelectorAll('img')),
  };
}

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

async function twoFrames(): Promise<void> {
  await nextFrame();
  await nextFrame();
}

/** Two animation frames, cut short by the signal with its reason (or "Print cancelled"). */
function twoFramesOrAbort(signal: AbortSignal | null | undefined): Promise<void> {
  const reason = () => signal?.reason ?? abortError(PRINT_CANCELLED);
  if (signal?.aborted) return Promise.reject(reason());
  if (!signal) return twoFrames();
  return new Promise<void>((resolve, reject) => {
    const onAbort = () => reject(reason());
    signal.addEventListener('abort', onAbort, { once: true });
    twoFrames().then(() => {
      signal.removeEventListener('abort', onAbort);
      if (signal.aborted) reject(reason());
      else resolve();
    });
  });
}

/** Opens the print dialog, then removes the elements once the printout cannot need them any more. */
function printThenRemove(mounted: Mounted): void {
  let printed = false;
  let whenPrinted: (() => void) | null = null;
  const onAfterPrint = () => {
    printed = true;
    whenPrinted?.();
  };
  // Listening before the call: Chromium sends the event before print() returns, WebKitGTK after.
  window.addEventListener('afterprint', onAfterPrint, { once: true });
  let limit: ReturnType<typeof setTimeout> | undefined;
  const remove = () => {
    window.removeEventListener('afterprint', onAfterPrint);
    clearTimeout(limit);
    mounted.remove();
  };
  try {
    window.print();
  } finally {
    limit = setTimeout(remove, PRINT_CLEANUP_LIMIT_MS);
    setTimeout(() => {
      if (printed) remove();
      else whenPrinted = remove;
    }, PRINT_CLEANUP_DELAY_MS);
  }
}

const removeLater = (mounted: Mounted) => setTimeout(mounted.remove, PRINT_CLEANUP_DELAY_MS);

async function printReceiptInPage(
  transaction: ReceiptTransaction,
  storeName: string | null | undefined,
  design: Partial<ReceiptDesign> | null | undefined,
  guard: PrintGuard,
): Promise<void> {
  const markup = receiptMarkup(transaction, storeName, design);
  const mounted = mount({ markup, pageSize: receiptPageSize(design), css: receiptCss });
  try {
    // A damaged logo stops here with the platform's decoding error, before any dialog.
    await Promise.all(mounted.images().map((image) => (typeof image.decode === 'function' ? image.decode() : undefined)));
    await twoFrames();
  } catch (failure) {
    removeLater(mounted);
    throw failure;
  }
  if (!guard()) {
    removeLater(mounted);
    return;
  }
  printThenRemove(mounted);
}

async function printDocumentInPage(
  printable: PrintDocument,
  signal: AbortSignal | null | undefined,
  guard: PrintGuard | null | undefined,
): Promise<void> {
  const mounted = mount({ markup: printable.markup, pageSize: printable.pageSize, css: printable.css });
  try {
    await twoFramesOrAbort(signal);
    assertPrintScope(signal, guard);
  } catch (failure) {
    if (signal?.aborted) mounted.remove();
    else removeLater(mounted);
    throw failure;
  }
  printThenRemove(mounted);
}

/** Prints a receipt (transaction, store name, design, guard) or a document (document, signal, guard) in the page. */
export function printInPage(
  transaction: ReceiptTransaction,
  storeName: string | null | undefined,
  design?: Partial<ReceiptDesign> | null,
  guard?: PrintGuard,
): Promise<void>;
export function printInPage(printable: PrintDocument, signal?: AbortSignal | null, guard?: PrintGuard | null): Promise<void>;
export function printInPage(
  first: ReceiptTransaction | PrintDocument,
  second?: string | null | AbortSignal,
  third?: Partial<ReceiptDesign> | null | PrintGuard,
  fourth?: PrintGuard,
): Promise<void> {
  if ('markup' in first) {
    return printDocumentInPage(first, second as AbortSignal | null | undefined, third as PrintGuard | null | undefined);
  }
  return printReceiptInPage(
    first,
    second as string | null | undefined,
    third as Partial<ReceiptDesign> | null | undefined,
    fourth ?? (() => true),
  );
}
