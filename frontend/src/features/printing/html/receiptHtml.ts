// The receipt as an HTML document, for the print dialog and the design preview. Unlike the thermal
// receipt it keeps accents, any script and the line breaks of address, contact and footer.
import { receiptNumber } from '../receiptNumber';
import {
  formatPrintMoney,
  formatReceiptDate,
  normalizeReceiptDesign,
  requireStoreName,
  type ReceiptDesign,
  type ReceiptTransaction,
} from '@/features/printing/escpos';
import { brandMarkPngDataUrl } from './brandMarkPng';
import { escapePrintHtml as esc } from './escapeHtml';

export const RECEIPT_ITEMS_EMPTY = 'Tidak ada detail barang.';
export const PRODUCT_NAME = 'Lumaro';
export const BRAND_TAGLINE = 'Aplikasi kasir terpercaya';
const ITEM_WITHOUT_NAME = 'Produk';

/** The width of the receipt column inside its paper. */
export function receiptColumnWidth(design: Pick<ReceiptDesign, 'paperWidth'>): string {
  return design.paperWidth === 80 ? '72mm' : '48mm';
}

export const receiptCss = [
  '* { box-sizing: border-box; }',
  'html, body { margin: 0; padding: 0; background: #fff; color: #111; }',
  '.lumaro-receipt { width: 48mm; margin: 0 auto; padding: 3mm 2mm 5mm; background: #fff; color: #111; ' +
    'font-family: ui-monospace, SFMono-Regular, Menlo, Consolas, "Liberation Mono", monospace; font-size: 10px; line-height: 1.4; }',
  '.lumaro-receipt__header { text-align: center; padding-bottom: 3mm; }',
  '.lumaro-receipt__store { margin: 0 0 1mm; font-size: 17px; font-weight: 800; letter-spacing: .02em; overflow-wrap: anywhere; }',
  '.lumaro-receipt__logo { display: block; max-width: 32mm; max-height: 20mm; width: auto; height: auto; margin: 0 auto 2mm; }',
  '.lumaro-receipt__details { margin: 1mm 0; white-space: pre-line; overflow-wrap: anywhere; }',
  '.lumaro-receipt__title { margin: 0; font-size: 10px; font-weight: 700; text-transform: uppercase; }',
  '.lumaro-receipt__meta { display: grid; gap: 1mm; padding: 2.5mm 0; border-top: 1px dashed #222; border-bottom: 1px dashed #222; }',
  '.lumaro-receipt__row { display: flex; justify-content: space-between; gap: 3mm; }',
  '.lumaro-receipt__row span:last-child { text-align: right; overflow-wrap: anywhere; }',
  '.lumaro-receipt__items { width: 100%; border-collapse: collapse; margin: 2mm 0; table-layout: fixed; }',
  '.lumaro-receipt__items th { padding: 0 0 1.5mm; border-bottom: 1px solid #222; font-size: 9px; text-align: left; }',
  '.lumaro-receipt__items th:nth-child(2) { width: 8mm; text-align: center; }',
  '.lumaro-receipt__items th:last-child { width: 17mm; text-align: right; }',
  '.lumaro-receipt__items td { padding: 1.5mm 0; vertical-align: top; overflow-wrap: anywhere; }',
  '.lumaro-receipt__items td:nth-child(2) { text-align: center; }',
  '.lumaro-receipt__items td:last-child { text-align: right; }',
  '.lumaro-receipt__price { color: #333; font-size: 9px; }',
  '.lumaro-receipt__total { padding: 2mm 0; border-top: 1px dashed #222; border-bottom: 1px dashed #222; font-size: 12px; font-weight: 800; }',
  '.lumaro-receipt__footer { margin: 3mm 0 0; text-align: center; font-size: 9px; white-space: pre-line; overflow-wrap: anywhere; }',
  '.lumaro-receipt__brand { display: block; margin-top: 4mm; font-size: 8px; }',
  '.lumaro-receipt__brand-name { display: flex; align-items: center; justify-content: center; gap: 1mm; font-size: 10px; white-space: normal; }',
  '.lumaro-receipt__brand-logo { display: block; width: 2.5mm; height: auto; }',
  '.lumaro-receipt__brand-tagline { display: block; margin-top: 1mm; }',
].join('\n');

const row = (label: string, value: string) => `<div class="lumaro-receipt__row"><span>${esc(label)}</span><span>${esc(value)}</span></div>`;

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

// A sale read from storage or an older server may lack any field: what is missing prints nothing.
function itemRows(transaction: ReceiptTransaction): string {
  const items = (Array.isArray(transaction.items) ? transaction.items : []).filter((item) => item !== null && typeof item === 'object');
  if (items.length === 0) return `<tr><td colspan="3">${esc(RECEIPT_ITEMS_EMPTY)}</td></tr>`;
  return items
    .map((item) => {
      const name = typeof item.product_name === 'string' && item.product_name ? item.product_name : ITEM_WITHOUT_NAME;
      const quantity = finite(item.quantity) ? String(item.quantity) : '';
      const price = finite(item.price) ? formatPrintMoney(item.price) : '';
      const unitPrice = quantity && price ? `${quantity} × ${price}` : price;
      const lineTotal = quantity && price ? formatPrintMoney(item.price * item.quantity) : '';
      return (
        `<tr><td><strong>${esc(name)}</strong><br><span class="lumaro-receipt__price">${esc(unitPrice)}</span></td>` +
        `<td>${esc(quantity)}</td><td>${esc(lineTotal)}</td></tr>`
      );
    })
    .join('');
}

// No white space between the tags: address, contact and footer keep their line breaks (pre-line), and only theirs.
export function receiptMarkup(
  transaction: ReceiptTransaction,
  storeName: string | null | undefined,
  design?: Partial<ReceiptDesign> | null,
): string {
  const name = requireStoreName(storeName);
  const { paperWidth, showLogo, logoDataUrl, address, contact, footer } = normalizeReceiptDesign(design);
  const payment = typeof transaction.payment_method === 'string' ? transaction.payment_method.replace(/_/g, ' ') : '';
  // The logo address is safe in an attribute only because the design keeps nothing but base64 PNG data URLs.
  const logo = showLogo && logoDataUrl ? `<img class="lumaro-receipt__logo" src="${esc(logoDataUrl)}" alt="Logo toko">` : '';
  const details = [address, contact]
    .filter((text) => text !== '')
    .map((text) => `<p class="lumaro-receipt__details">${esc(text)}</p>`)
    .join('');
  return (
    `<article class="lumaro-receipt" style="width: ${receiptColumnWidth({ paperWidth })};" aria-label="${esc(`Struk transaksi ${transaction.id}`)}">` +
    `<header class="lumaro-receipt__header">${logo}<h1 class="lumaro-receipt__store">${esc(name)}</h1>${details}` +
    `<p class="lumaro-receipt__title">Struk transaksi</p></header>` +
    `<section class="lumaro-receipt__meta">${row('No. transaksi', receiptNumber(transaction.id))}` +
    `${row('Tanggal', formatReceiptDate(transaction.created_at))}${payment ? row('Pembayaran', payment) : ''}</section>` +
    `<table class="lumaro-receipt__items"><thead><tr><th>Barang</th><th>Qty</th><th>Total</th></tr></thead>` +
    `<tbody>${itemRows(transaction)}</tbody></table>` +
    `<div class="lumaro-receipt__row lumaro-receipt__total"><span>Total</span><span>${esc(formatPrintMoney(transaction.total_amount))}</span></div>` +
    `<footer class="lumaro-receipt__footer">${esc(footer)}<span class="lumaro-receipt__brand"><span class="lumaro-receipt__brand-name">` +
    `<img class="lumaro-receipt__brand-logo" src="${brandMarkPngDataUrl}" alt=""><strong>${PRODUCT_NAME}</strong></span>` +
    `<span class="lumaro-receipt__brand-tagline">${BRAND_TAGLINE}</span></span></footer></article>`
  );
}

/** The CSS page size of a receipt: its paper width by automatic height. */
export function receiptPageSize(design?: Partial<ReceiptDesign> | null): string {
  return `${normalizeReceiptDesign(design).paperWidth}mm auto`;
}

export function htmlDocument(title: string, pageSize: string, css: string, body: string): string {
  return (
    '<!DOCTYPE html><html lang="id"><head><meta charset="UTF-8">' +
    '<meta name="viewport" content="width=device-width, initial-scale=1">' +
    `<title>${title}</title><style>@page { size: ${pageSize}; margin: 0; }\n${css}</style></head>` +
    `<body>${body}</body></html>`
  );
}

export function receiptHtmlDocument(
  transaction: ReceiptTransaction,
  storeName: string | null | undefined,
  design?: Partial<ReceiptDesign> | null,
): string {
  const name = requireStoreName(storeName);
  const title = `${esc(name)} - Struk ${esc(receiptNumber(transaction.id))}`;
  return htmlDocument(title, receiptPageSize(design), receiptCss, receiptMarkup(transaction, name, design));
}
