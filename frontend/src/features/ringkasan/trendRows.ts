// The trend chart's rows: one per calendar day, or per month when the data spans more than 62 days,
// with empty days or months drawn as zero.
import { SHORT_MONTHS, dateOfDay, datePrefix, dayNumber } from './calendarDates';

export interface TrendRow {
  date: string;
  label: string;
  revenue: number;
  profit: number;
  expense: number;
}

export type TrendMode = 'day' | 'month';

export interface TrendSeries {
  mode: TrendMode;
  rows: TrendRow[];
}

export const MONTHLY_AFTER_DAYS = 62;
export const MAX_TREND_ROWS = 2000;

type Sums = Pick<TrendRow, 'revenue' | 'profit' | 'expense'>;

function dayLabel(date: string): string {
  return `${Number(date.slice(8, 10))} ${SHORT_MONTHS[Number(date.slice(5, 7)) - 1]}`;
}

function monthLabel(month: string): string {
  return `${SHORT_MONTHS[Number(month.slice(5, 7)) - 1]} ${month.slice(2, 4)}`;
}

export function trendRows(input: readonly Pick<TrendRow, 'date' | 'revenue' | 'profit' | 'expense'>[]): TrendSeries {
  const dated = input
    .map((row) => ({ row, date: datePrefix(row.date) }))
    .filter((entry): entry is { row: (typeof input)[number]; date: string } => entry.date !== null)
    .sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
  if (dated.length === 0) return { mode: 'day', rows: [] };

  const first = dated[0].date;
  const last = dated[dated.length - 1].date;
  const mode: TrendMode = dayNumber(last) - dayNumber(first) > MONTHLY_AFTER_DAYS ? 'month' : 'day';
  const keyLength = mode === 'month' ? 7 : 10;
  const buckets = new Map<string, Sums>();
  for (const { row, date } of dated) {
    const key = date.slice(0, keyLength);
    const sums = buckets.get(key) ?? { revenue: 0, profit: 0, expense: 0 };
    sums.revenue += row.revenue;
    sums.profit += row.profit;
    sums.expense += row.expense;
    buckets.set(key, sums);
  }

  const rows: TrendRow[] = [];
  const emit = (key: string, label: string) => {
    const sums = buckets.get(key) ?? { revenue: 0, profit: 0, expense: 0 };
    rows.push({ date: key, label, ...sums });
  };
  if (mode === 'day') {
    for (let day = dayNumber(first); day <= dayNumber(last) && rows.length < MAX_TREND_ROWS; day += 1) {
      const date = dateOfDay(day);
      emit(date, dayLabel(date));
    }
  } else {
    let year = Number(first.slice(0, 4));
    let month = Number(first.slice(5, 7));
    const lastMonth = last.slice(0, 7);
    while (rows.length < MAX_TREND_ROWS) {
      const key = `${String(year).padStart(4, '0')}-${String(month).padStart(2, '0')}`;
      if (key > lastMonth) break;
      emit(key, monthLabel(key));
      month += 1;
      if (month > 12) {
        month = 1;
        year += 1;
      }
    }
  }
  return { mode, rows };
}
