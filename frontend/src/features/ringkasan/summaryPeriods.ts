// The dashboard's periods: tab labels, captions and the local calendar dates sent with the summary request.
import { localDateText, shortDate } from './calendarDates';

export const SUMMARY_PERIODS = [
  { key: 'semua', label: 'Semua', caption: 'Semua Data' },
  { key: 'harian', label: 'Harian', caption: '7 Hari Terakhir' },
  { key: 'mingguan', label: 'Mingguan', caption: '4 Minggu Terakhir' },
  { key: 'bulanan', label: 'Bulanan', caption: '12 Bulan Terakhir' },
  { key: 'tahunan', label: 'Tahunan', caption: '5 Tahun Terakhir' },
  { key: '3tahun', label: '3 Tahun', caption: '3 Tahun Terakhir (Per Kuartal)' },
  { key: '5tahun', label: '5 Tahun', caption: '5 Tahun Terakhir (Per Semester)' },
  { key: 'custom', label: 'Kustom', caption: 'Periode Kustom' },
] as const;

export type SummaryPeriod = (typeof SUMMARY_PERIODS)[number]['key'];

export const DEFAULT_PERIOD: SummaryPeriod = 'semua';

export interface SummaryRange {
  startDate?: string;
  endDate?: string;
}

// The first day of each preset, from today's local date parts; the Date constructor carries
// negative days and months across month and year boundaries.
const PRESET_STARTS: Record<string, (year: number, month: number, day: number) => Date> = {
  harian: (y, m, d) => new Date(y, m, d - 6),
  mingguan: (y, m, d) => new Date(y, m, d - 27),
  bulanan: (y, m) => new Date(y, m - 11, 1),
  tahunan: (y) => new Date(y - 4, 0, 1),
  '3tahun': (y) => new Date(y - 2, 0, 1),
  '5tahun': (y) => new Date(y - 4, 0, 1),
};

// Null when no request should be made: an unknown key, or a custom period without both dates.
export function summaryPeriodRange(period: string, customStart: string, customEnd: string): SummaryRange | null {
  if (period === 'semua') return {};
  if (period === 'custom') return customStart && customEnd ? { startDate: customStart, endDate: customEnd } : null;
  const start = Object.hasOwn(PRESET_STARTS, period) ? PRESET_STARTS[period] : undefined;
  if (!start) return null;
  const now = new Date();
  const first = start(now.getFullYear(), now.getMonth(), now.getDate());
  return { startDate: localDateText(first), endDate: localDateText(now) };
}

export function periodCaption(period: SummaryPeriod, customStart: string, customEnd: string): string {
  if (period === 'custom' && customStart && customEnd) return `${shortDate(customStart)} - ${shortDate(customEnd)}`;
  return SUMMARY_PERIODS.find((entry) => entry.key === period)?.caption ?? '';
}
