// Numbers typed and shown the Indonesian way: "." between thousands, "," before decimals, whatever the
// web view's own locale is.

export type NumberKind = 'rupiah' | 'percent' | 'count';

// Rupiah and counts are whole; a percent keeps two decimals ("12,5 %", "33,33 %").
export const FRACTION_DIGITS: Record<NumberKind, number> = { rupiah: 0, percent: 2, count: 0 };

// More digits than a double holds exactly would be stored as another number.
export const MAX_SIGNIFICANT_DIGITS = 15;
export const MAX_INPUT_LENGTH = 30;

export const NUMBER_UNREADABLE_TEXT = 'Angka tidak dikenali. Tulis titik untuk ribuan dan koma untuk desimal, misalnya 5.000 atau 10,5.';
export const NUMBER_TOO_LONG_TEXT = 'Angka terlalu panjang.';
export const wholeNumberText = 'Tulis angka bulat, tanpa koma.';
export const tooManyDecimalsText = (digits: number) => `Paling banyak ${digits} angka di belakang koma.`;

export type ParsedNumber = { ok: true; value: number | null } | { ok: false; error: string };

const formatters = new Map<number, Intl.NumberFormat>();

// 1234567.5 → "1.234.567,5"; at most `fractionDigits` decimals, rounded.
export function formatIdNumber(value: number, fractionDigits = 3): string {
  let formatter = formatters.get(fractionDigits);
  if (!formatter) {
    formatter = new Intl.NumberFormat('id-ID', { maximumFractionDigits: fractionDigits });
    formatters.set(fractionDigits, formatter);
  }
  return formatter.format(value);
}

// Whitespace Intl and keyboards put in numbers: space, no-break space, narrow no-break space.
const SPACES = /[\s\u00a0\u202f]+/g;
// An optional sign, digits grouped by threes with "." (or not grouped at all), an optional "," part.
const GROUPED = /^(\d{1,3}(?:\.\d{3})+|\d+)(?:,(\d*))?$/;

// Reads a typed number. Empty text is no value (null); text that is not one number in the Indonesian
// form is refused rather than read as some other number. "Rp" before and "%" after are allowed.
export function parseIdNumber(text: string, fractionDigits = 3): ParsedNumber {
  if (text.length > MAX_INPUT_LENGTH) return { ok: false, error: NUMBER_TOO_LONG_TEXT };
  let body = text.replace(SPACES, '');
  body = body.replace(/^rp\.?/i, '').replace(/%$/, '');
  if (body === '') return { ok: true, value: null };
  let negative = false;
  if (body.startsWith('-') || body.startsWith('\u2212')) {
    negative = true;
    body = body.slice(1);
  }
  const match = GROUPED.exec(body);
  if (!match) return { ok: false, error: NUMBER_UNREADABLE_TEXT };
  const whole = match[1].replaceAll('.', '');
  const fraction = match[2] ?? '';
  if (fraction.length > fractionDigits) {
    return { ok: false, error: fractionDigits === 0 ? wholeNumberText : tooManyDecimalsText(fractionDigits) };
  }
  if (whole.replace(/^0+(?=\d)/, '').length + fraction.length > MAX_SIGNIFICANT_DIGITS) {
    return { ok: false, error: NUMBER_TOO_LONG_TEXT };
  }
  const value = Number(`${whole}.${fraction || '0'}`);
  return { ok: true, value: negative && value !== 0 ? -value : value };
}
