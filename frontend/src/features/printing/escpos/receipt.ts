// Receipt and test-print layouts, the brand block and the feed-and-cut tail.

import { receiptNumber } from '../receiptNumber';
import { ALIGN_CENTER, ALIGN_LEFT, BOLD_OFF, BOLD_ON, CRLF, CUT_LEGACY, CUT_STANDARD, EscPosWriter, INITIALIZE } from './escPosWriter';
import { brandMarkRaster } from './brandMark';
import { writeLogoRaster } from './logoRaster';
import {
  DEFAULT_LINE_WIDTH,
  WIDE_LINE_WIDTH,
  formatPrintMoney,
  formatReceiptDate,
  printerTwoColumn,
  requireStoreName,
  wrapPrinterText,
} from './printerText';
import { defaultReceiptDesign, normalizeReceiptDesign, type ReceiptDesign } from './receiptDesign';
import { normalizeReceiptSettings, type ReceiptSettings } from './receiptSettings';
import type { LogoRaster, ReceiptTransaction, ReceiptTransactionItem } from './types';

export const RECEIPT_TITLE = 'STRUK TRANSAKSI';
export const FOOTER_WITHOUT_DESIGN = 'Terima kasih';
export const ITEM_WITHOUT_NAME = 'Produk';
export const BRAND_TAGLINE = 'Aplikasi kasir terpercaya';
export const TEST_PRINT_TITLE = 'TES CETAK';
export const TEST_PRINT_MESSAGE = 'Printer siap digunakan.';
export const INVALID_TRANSACTION = 'Data transaksi tidak valid.';

const LINE_BREAKS = /\r\n|\r|\n/;

function writeWrapped(out: EscPosWriter, text: string, width: number): void {
  out.line(wrapPrinterText(text, width));
}

function writeTextBlock(out: EscPosWriter, text: string, width: number): void {
  for (const piece of text.split(LINE_BREAKS)) writeWrapped(out, piece, width);
}

function writeBrandFooter(out: EscPosWriter, width: number): void {
  out
    .text(CRLF + CRLF)
    .raw(brandMarkRaster)
    .text(CRLF);
  writeWrapped(out, BRAND_TAGLINE, width);
}

function writeFeedAndCut(out: EscPosWriter, settings: Partial<ReceiptSettings> | null | undefined): void {
  const { feedLines, cutMode } = normalizeReceiptSettings(settings);
  if (feedLines > 0) out.feed(feedLines);
  if (cutMode === 'standard') out.command(CUT_STANDARD);
  else if (cutMode === 'legacy') out.command(CUT_LEGACY);
}

export function brandFooterEscPos(width = DEFAULT_LINE_WIDTH): Uint8Array {
  const out = new EscPosWriter(512);
  writeBrandFooter(out, width);
  return out.finish();
}

export function feedAndCutEscPos(settings?: Partial<ReceiptSettings> | null): Uint8Array {
  const out = new EscPosWriter(8);
  writeFeedAndCut(out, settings);
  return out.finish();
}

function numberOrNaN(value: unknown): number {
  return typeof value === 'number' ? value : Number.NaN;
}

// Records come from the API and the device store as they were saved: a name or payment method that is
// a number still prints, anything that is not a plain value prints as missing.
function plainText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'bigint' || typeof value === 'boolean') return String(value);
  return '';
}

// A quantity is printed as it is counted; a missing one counts as 0, as a missing price does.
function quantityText(value: unknown): string {
  return typeof value === 'number' && Number.isFinite(value) ? String(value) : '0';
}

function receiptItems(transaction: ReceiptTransaction): readonly ReceiptTransactionItem[] {
  const items: unknown = transaction.items;
  if (items === null || items === undefined) return [];
  if (!Array.isArray(items) || items.some((item) => typeof item !== 'object' || item === null)) {
    throw new Error(INVALID_TRANSACTION);
  }
  return items as readonly ReceiptTransactionItem[];
}

function writeItem(out: EscPosWriter, item: ReceiptTransactionItem, width: number): void {
  writeWrapped(out, plainText(item.product_name) || ITEM_WITHOUT_NAME, width);
  const lineTotal = numberOrNaN(item.price) * numberOrNaN(item.quantity);
  out.text(printerTwoColumn(`${quantityText(item.quantity)} x ${formatPrintMoney(item.price)}`, formatPrintMoney(lineTotal), width));
}

export function buildReceiptEscPos(
  transaction: ReceiptTransaction,
  storeName: string | null | undefined,
  settings?: Partial<ReceiptSettings> | null,
  design?: Partial<ReceiptDesign> | null,
  logo?: LogoRaster | null,
): Uint8Array {
  if (typeof transaction !== 'object' || transaction === null) throw new Error(INVALID_TRANSACTION);
  const items = receiptItems(transaction);
  const layout =
    design === undefined || design === null ? { ...defaultReceiptDesign, footer: FOOTER_WITHOUT_DESIGN } : normalizeReceiptDesign(design);
  const width = layout.paperWidth === 80 ? WIDE_LINE_WIDTH : DEFAULT_LINE_WIDTH;
  const separator = '-'.repeat(width);
  const name = requireStoreName(storeName);
  const out = new EscPosWriter(logo && layout.showLogo ? 2048 + logo.data.length : 2048);

  out.command(INITIALIZE).command(ALIGN_CENTER);
  if (layout.showLogo && logo) writeLogoRaster(out, logo);
  out.command(BOLD_ON);
  writeWrapped(out, name, width);
  out.command(BOLD_OFF);
  if (layout.address) writeTextBlock(out, layout.address, width);
  if (layout.contact) writeTextBlock(out, layout.contact, width);
  out.line(RECEIPT_TITLE);

  out.command(ALIGN_LEFT).line(separator);
  out.text(printerTwoColumn('No.', receiptNumber(transaction.id), width));
  out.text(printerTwoColumn('Tanggal', formatReceiptDate(transaction.created_at), width));
  const paymentMethod = plainText(transaction.payment_method);
  if (paymentMethod) out.text(printerTwoColumn('Bayar', paymentMethod.replaceAll('_', ' '), width));
  out.line(separator);
  for (const item of items) writeItem(out, item, width);
  out.line(separator);

  out.command(BOLD_ON).text(printerTwoColumn('TOTAL', formatPrintMoney(transaction.total_amount), width));
  out.command(BOLD_OFF).command(ALIGN_CENTER);
  out.text(CRLF);
  writeTextBlock(out, layout.footer, width);

  writeBrandFooter(out, width);
  writeFeedAndCut(out, settings);
  return out.finish();
}

export function buildTestPrintEscPos(storeName: string | null | undefined, settings?: Partial<ReceiptSettings> | null): Uint8Array {
  const name = requireStoreName(storeName);
  const out = new EscPosWriter(1024);
  out.command(INITIALIZE).command(ALIGN_CENTER).command(BOLD_ON);
  writeWrapped(out, name, DEFAULT_LINE_WIDTH);
  out.command(BOLD_OFF);
  out.line(TEST_PRINT_TITLE).line().line(TEST_PRINT_MESSAGE);
  writeBrandFooter(out, DEFAULT_LINE_WIDTH);
  writeFeedAndCut(out, settings);
  return out.finish();
}
