// The period bounds of lists and the summary. A date-only bound stands for that UTC calendar day.
export const DATE_RANGE_TEXT = 'Rentang tanggal tidak valid.';

const DATE_ONLY = /^(\d{4})-(\d{2})-(\d{2})$/;
const INSTANT = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?(Z|[+-]\d{2}:?\d{2})?$/i;
const DAY_MS = 86_400_000;

export interface TimeRange {
  start: number | null;
  end: number | null;
}

function validDay(year: number, month: number, day: number): boolean {
  const date = new Date(Date.UTC(year, month - 1, day));
  return date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
}

// Read by hand so that every engine reads a bound the same way; NaN when it is no ISO 8601 date or instant.
export function readInstant(text: string, endOfDay = false): number {
  const day = DATE_ONLY.exec(text);
  if (day) {
    const [year, month, date] = day.slice(1, 4).map(Number);
    if (!validDay(year, month, date)) return NaN;
    const start = Date.UTC(year, month - 1, date);
    return endOfDay ? start + DAY_MS - 1 : start;
  }
  const match = INSTANT.exec(text);
  if (!match) return NaN;
  const [year, month, date, hour, minute] = match.slice(1, 6).map(Number);
  const second = match[6] === undefined ? 0 : Number(match[6]);
  const millisecond = match[7] === undefined ? 0 : Number(match[7].slice(0, 3).padEnd(3, '0'));
  if (!validDay(year, month, date) || hour > 23 || minute > 59 || second > 59) return NaN;
  const zone = match[8];
  if (zone === undefined) return new Date(year, month - 1, date, hour, minute, second, millisecond).getTime();
  const utc = Date.UTC(year, month - 1, date, hour, minute, second, millisecond);
  if (zone.toUpperCase() === 'Z') return utc;
  const sign = zone.startsWith('-') ? -1 : 1;
  const digits = zone.slice(1).replace(':', '');
  const offsetMinutes = Number(digits.slice(0, 2)) * 60 + Number(digits.slice(2));
  if (Number(digits.slice(2)) > 59) return NaN;
  return utc - sign * offsetMinutes * 60_000;
}

// The bounds of `start_date` and `end_date` (a missing or empty bound is open); fails on an unreadable
// bound or a start after the end.
export function readDateRange(query: URLSearchParams): TimeRange {
  const bound = (name: string, end: boolean): number | null => {
    const raw = query.get(name);
    if (raw === null || raw === '') return null;
    const time = readInstant(raw, end);
    if (Number.isNaN(time)) throw new Error(DATE_RANGE_TEXT);
    return time;
  };
  const start = bound('start_date', false);
  const end = bound('end_date', true);
  if (start !== null && end !== null && start > end) throw new Error(DATE_RANGE_TEXT);
  return { start, end };
}

export function rangeIsOpen(range: TimeRange): boolean {
  return range.start === null && range.end === null;
}

export function inRange(range: TimeRange, time: number): boolean {
  if (rangeIsOpen(range)) return true;
  return (range.start === null || range.start <= time) && (range.end === null || time <= range.end);
}

// A test on timestamps for the query's period; with no bound every row passes, even one without a date.
export function dateRangeFilter(query: URLSearchParams): (timestamp: string | null | undefined) => boolean {
  const range = readDateRange(query);
  if (rangeIsOpen(range)) return () => true;
  return (timestamp) => inRange(range, typeof timestamp === 'string' ? Date.parse(timestamp) : NaN);
}
