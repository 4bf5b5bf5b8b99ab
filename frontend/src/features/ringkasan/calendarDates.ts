// Calendar dates as YYYY-MM-DD texts: day arithmetic between UTC midnights, so no device time zone or
// daylight-saving change ever moves a date.

export const MS_PER_DAY = 86_400_000;
export const SHORT_MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'Mei', 'Jun', 'Jul', 'Agu', 'Sep', 'Okt', 'Nov', 'Des'] as const;

const DATE_PREFIX = /^(\d{4})-(\d{2})-(\d{2})/;

const pad = (value: number, width = 2) => String(value).padStart(width, '0');

// The first ten characters of a text that begins with a real calendar date, else null.
export function datePrefix(text: unknown): string | null {
  if (typeof text !== 'string') return null;
  const match = DATE_PREFIX.exec(text);
  if (!match) return null;
  const [, year, month, day] = match.map(Number);
  const date = new Date(Date.UTC(year, month - 1, day));
  return date.getUTCMonth() === month - 1 && date.getUTCDate() === day ? match[0] : null;
}

// Whole days since 1970-01-01 of a YYYY-MM-DD text (it must be valid).
export function dayNumber(date: string): number {
  return Date.UTC(Number(date.slice(0, 4)), Number(date.slice(5, 7)) - 1, Number(date.slice(8, 10))) / MS_PER_DAY;
}

export function dateOfDay(day: number): string {
  const date = new Date(day * MS_PER_DAY);
  return `${pad(date.getUTCFullYear(), 4)}-${pad(date.getUTCMonth() + 1)}-${pad(date.getUTCDate())}`;
}

// The device's own calendar date of an instant.
export function localDateText(instant: Date): string {
  return `${pad(instant.getFullYear(), 4)}-${pad(instant.getMonth() + 1)}-${pad(instant.getDate())}`;
}

// "2024-01-05" → "5 Jan 2024"
export function shortDate(date: string): string {
  return `${Number(date.slice(8, 10))} ${SHORT_MONTHS[Number(date.slice(5, 7)) - 1]} ${date.slice(0, 4)}`;
}
