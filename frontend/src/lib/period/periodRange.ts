// Period presets of the sales and expense lists and the local time range each one stands for.
// Dates are built from calendar parts (never by subtracting 24-hour steps), so a day that is
// 23 or 25 hours long across a daylight-saving change still starts and ends at local midnight.
import { formatInstant } from '@/lib/format/formatDateTime';

export type PeriodPreset = 'semua' | 'hari-ini' | 'kemarin' | 'mingguan' | 'bulanan' | 'tahunan' | '3tahun' | 'kustom';

export const PERIOD_PRESETS: readonly { id: PeriodPreset; label: string }[] = [
  { id: 'semua', label: 'Semua' },
  { id: 'hari-ini', label: 'Hari ini' },
  { id: 'kemarin', label: 'Kemarin' },
  { id: 'mingguan', label: 'Minggu ini' },
  { id: 'bulanan', label: 'Bulan ini' },
  { id: 'tahunan', label: 'Tahun ini' },
  { id: '3tahun', label: '3 Tahun ini' },
  { id: 'kustom', label: 'Kustom' },
];

export const DEFAULT_PERIOD: PeriodPreset = 'semua';

// "3 Tahun ini" reaches back to 1 January of the year three before the current one.
const MULTI_YEAR_SPAN = 3;

export interface PeriodRange {
  startDate?: string;
  endDate?: string;
}

const CALENDAR_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

function startOfDay(year: number, month: number, day: number): Date {
  return new Date(year, month, day, 0, 0, 0, 0);
}

function endOfDay(year: number, month: number, day: number): Date {
  return new Date(year, month, day, 23, 59, 59, 999);
}

// A YYYY-MM-DD text as its local calendar parts; null when it names no real date.
function calendarParts(text: string): [number, number, number] | null {
  const match = CALENDAR_DATE.exec(text);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
  const probe = new Date(year, month, day);
  if (probe.getFullYear() !== year || probe.getMonth() !== month || probe.getDate() !== day) return null;
  return [year, month, day];
}

function range(start: Date, end: Date): PeriodRange {
  return { startDate: start.toISOString(), endDate: end.toISOString() };
}

export function isPeriodPreset(value: string): value is PeriodPreset {
  return PERIOD_PRESETS.some((preset) => preset.id === value);
}

// Both bounds absent for `semua`, an unknown preset and a custom range without both dates.
export function periodRange(preset: string, customStart: string, customEnd: string, now: Date = new Date()): PeriodRange {
  const [year, month, day] = [now.getFullYear(), now.getMonth(), now.getDate()];
  const endOfToday = endOfDay(year, month, day);
  switch (preset) {
    case 'hari-ini':
      return range(startOfDay(year, month, day), endOfToday);
    case 'kemarin':
      return range(startOfDay(year, month, day - 1), endOfDay(year, month, day - 1));
    case 'mingguan': {
      // getDay() is 0 on Sunday: a Sunday belongs to the week that began six days before.
      const sinceMonday = (now.getDay() + 6) % 7;
      return range(startOfDay(year, month, day - sinceMonday), endOfToday);
    }
    case 'bulanan':
      return range(startOfDay(year, month, 1), endOfToday);
    case 'tahunan':
      return range(startOfDay(year, 0, 1), endOfToday);
    case '3tahun':
      return range(startOfDay(year - MULTI_YEAR_SPAN, 0, 1), endOfToday);
    case 'kustom': {
      const first = calendarParts(customStart);
      const last = calendarParts(customEnd);
      if (!first || !last) return {};
      return range(startOfDay(...first), endOfDay(...last));
    }
    default:
      return {};
  }
}

// "<start> - <end>" in the Indonesian date-time form; empty without a range.
export function periodLabel({ startDate, endDate }: PeriodRange): string {
  if (!startDate || !endDate) return '';
  return `${formatInstant(new Date(startDate))} - ${formatInstant(new Date(endDate))}`;
}

// The heading's note on the chosen period.
export function periodHeadingSuffix(preset: PeriodPreset, label: string): string {
  if (preset === 'semua') return '(Semua data)';
  if (preset === 'kustom') return '';
  return label ? `(${label})` : '(Pilih periode)';
}
