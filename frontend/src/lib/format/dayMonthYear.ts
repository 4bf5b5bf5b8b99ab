// Calendar dates and clock times written the Indonesian way ("17/12/2026", "13.33"), read from what a
// cashier types and written back, while the forms and the API keep "2026-12-17" and "13:33".

export const DATE_TEXT_PLACEHOLDER = 'hh/bb/tttt';
export const TIME_TEXT_PLACEHOLDER = 'jj.mm';
export const DATE_TEXT_INVALID = 'Tanggal tidak valid. Tulis sebagai hh/bb/tttt, misalnya 17/12/2026.';
export const TIME_TEXT_INVALID = 'Jam tidak valid. Tulis sebagai jj.mm, misalnya 13.30.';

// What a typed text says: nothing yet, a value in the forms' form, or something that is no date or time.
export type TextReading = { kind: 'empty' } | { kind: 'value'; value: string } | { kind: 'invalid' };

const EMPTY: TextReading = { kind: 'empty' };
const INVALID: TextReading = { kind: 'invalid' };

// Day, month and four-digit year with "/", "." or "-" between them, or eight digits typed without any.
const DAY_MONTH_YEAR = /^(\d{1,2})[/.-](\d{1,2})[/.-](\d{4})$/;
const PACKED_DATE = /^(\d{2})(\d{2})(\d{4})$/;
const ISO_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;
// Hours and minutes with "." (the Indonesian separator) or ":", or four digits typed without either.
const HOUR_MINUTE = /^(\d{1,2})[.:](\d{2})$/;
const PACKED_TIME = /^(\d{2})(\d{2})$/;
const ISO_TIME = /^(\d{2}):(\d{2})$/;

const pad = (value: number, width = 2) => String(value).padStart(width, '0');

function daysInMonth(year: number, month: number): number {
  if (month === 2) return year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0) ? 29 : 28;
  return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

function isoDate(year: number, month: number, day: number): string | null {
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  return `${pad(year, 4)}-${pad(month)}-${pad(day)}`;
}

// "01/02/2026", "1/2/2026" and "01022026" → "2026-02-01"; "31/02/2026" and two-digit years are invalid.
export function readDateText(text: string): TextReading {
  const trimmed = text.trim();
  if (!trimmed) return EMPTY;
  const match = DAY_MONTH_YEAR.exec(trimmed) ?? PACKED_DATE.exec(trimmed);
  if (!match) return INVALID;
  const iso = isoDate(Number(match[3]), Number(match[2]), Number(match[1]));
  return iso ? { kind: 'value', value: iso } : INVALID;
}

// "2026-02-01" → "01/02/2026"; an empty or unreadable value gives an empty text.
export function formatDateText(value: string): string {
  const match = ISO_DATE.exec(value);
  if (!match || !isoDate(Number(match[1]), Number(match[2]), Number(match[3]))) return '';
  return `${match[3]}/${match[2]}/${match[1]}`;
}

function isoTime(hours: number, minutes: number): string | null {
  return hours <= 23 && minutes <= 59 ? `${pad(hours)}:${pad(minutes)}` : null;
}

// "13.30", "9.05", "13:30" and "1330" → "13:30" on the 24-hour clock.
export function readTimeText(text: string): TextReading {
  const trimmed = text.trim();
  if (!trimmed) return EMPTY;
  const match = HOUR_MINUTE.exec(trimmed) ?? PACKED_TIME.exec(trimmed);
  if (!match) return INVALID;
  const time = isoTime(Number(match[1]), Number(match[2]));
  return time ? { kind: 'value', value: time } : INVALID;
}

// "09:05" → "09.05"; an empty or unreadable value gives an empty text.
export function formatTimeText(value: string): string {
  const match = ISO_TIME.exec(value);
  if (!match || !isoTime(Number(match[1]), Number(match[2]))) return '';
  return `${match[1]}.${match[2]}`;
}
