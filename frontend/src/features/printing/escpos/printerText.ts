// Text rules of the thermal receipt: every text is folded to printable ASCII,
// because no code page is ever selected on the printer. Letters and symbols with an ASCII
// form are written in it ("½" as "1/2", "é" as "e"); only what has none is dropped.

import { transliterateToAscii } from './asciiTransliteration';
import { CRLF } from './escPosWriter';
import { deviceDateTimeFormat, rupiahFormat } from './intlFormats';

export const STORE_NAME_REQUIRED = 'Pilih toko sebelum mencetak struk.';
/** Characters a line on 58 mm and on 80 mm paper. */
export const DEFAULT_LINE_WIDTH = 32;
export const WIDE_LINE_WIDTH = 48;

const PRINTABLE_ASCII_ONLY = /^[\x20-\x7e]*$/;
const NOT_PRINTABLE_ASCII = /[^\x20-\x7e]/g;
const SPACE_RUNS = / {2,}/g;
const WHITE_SPACE_RUNS = /\s+/g;
const LEADING_SPACES = /^ +/;

export type PrintableText = string | null | undefined;

export function toPrinterAscii(text: PrintableText): string {
  let value = text ?? '';
  if (!PRINTABLE_ASCII_ONLY.test(value)) {
    value = transliterateToAscii(value).replace(NOT_PRINTABLE_ASCII, ' ');
  }
  return value.replace(SPACE_RUNS, ' ').trim();
}

function lineWidth(width: number): number {
  return Math.max(1, Math.floor(width));
}

/** Lines of the folded text, each at most `width` characters. */
export function printerLines(text: PrintableText, width = DEFAULT_LINE_WIDTH): string[] {
  const max = lineWidth(width);
  let rest = toPrinterAscii(text);
  const lines: string[] = [];
  while (rest.length > max) {
    const space = rest.lastIndexOf(' ', max);
    const end = space > 0 ? space : max;
    lines.push(rest.slice(0, end));
    rest = rest.slice(end).replace(LEADING_SPACES, '');
  }
  if (rest) lines.push(rest);
  return lines;
}

export function wrapPrinterText(text: PrintableText, width = DEFAULT_LINE_WIDTH): string {
  return printerLines(text, width).join(CRLF);
}

/**
 * A label with its value flush right, ended by CR LF. A pair that does not fit
 * on one line is never cut: the label wraps and the value follows on its own
 * line(s), right-aligned, so no line is wider than the paper.
 */
export function printerTwoColumn(label: PrintableText, value: PrintableText, width = DEFAULT_LINE_WIDTH): string {
  const max = lineWidth(width);
  const left = toPrinterAscii(label);
  const right = toPrinterAscii(value);
  if (left.length + 1 + right.length <= max) {
    return left + ' '.repeat(max - left.length - right.length) + right + CRLF;
  }
  let out = '';
  for (const line of printerLines(left, max)) out += line + CRLF;
  for (const line of printerLines(right, max)) out += line.padStart(max) + CRLF;
  return out;
}

export function requireStoreName(name: PrintableText): string {
  const collapsed = (name ?? '').replace(WHITE_SPACE_RUNS, ' ').trim();
  if (!collapsed) throw new Error(STORE_NAME_REQUIRED);
  return collapsed;
}

/** Whole rupiah in the id-ID currency form; a non-number prints as 0 and a figure that rounds to 0 never carries a minus. */
export function formatPrintMoney(amount: unknown): string {
  const format = rupiahFormat();
  const value = typeof amount === 'number' && Number.isFinite(amount) ? amount : 0;
  const text = format.format(value);
  return /[1-9]/.test(text) ? text : format.format(0);
}

export function formatReceiptDate(value: string | number | Date | null | undefined): string {
  if (value === null || value === undefined || value === '') return '-';
  const date = value instanceof Date ? value : new Date(value);
  if (Number.isNaN(date.getTime())) return '-';
  return deviceDateTimeFormat().format(date);
}
