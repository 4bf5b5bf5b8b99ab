// The seven-day revenue projection: the average of up to 28 whole days ending yesterday, times seven.
import type { ChartPoint } from '@/lib/api/records';
import { dateOfDay, datePrefix, dayNumber, localDateText } from './calendarDates';

export interface RevenueForecast {
  days: number;
  daily: number;
  nextWeek: number;
  recent: number;
  change: number | null;
  start: string;
  end: string;
}

export const FORECAST_MAX_DAYS = 28;
export const FORECAST_MIN_DAYS = 14;
export const FORECAST_MIN_SELLING_DAYS = 7;
// The latest sale must fall on one of the four days before today.
export const FORECAST_MAX_QUIET_DAYS = 3;
const WEEK = 7;

export function revenueForecast(points: readonly ChartPoint[], now: Date = new Date()): RevenueForecast | null {
  const today = localDateText(now);
  const yesterday = dayNumber(today) - 1;
  const history = points
    .map((point) => ({ date: datePrefix(point.date), revenue: point.revenue }))
    .filter((entry): entry is { date: string; revenue: number } => entry.date !== null && entry.date < today)
    .sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
  if (history.length === 0) return null;
  if (dayNumber(history[history.length - 1].date) < yesterday - FORECAST_MAX_QUIET_DAYS) return null;

  const days = Math.min(FORECAST_MAX_DAYS, yesterday - dayNumber(history[0].date) + 1);
  if (days < FORECAST_MIN_DAYS) return null;
  // A date listed twice counts with its later entry.
  const revenueOf = new Map<number, number>();
  for (const entry of history) revenueOf.set(dayNumber(entry.date), entry.revenue);
  const first = yesterday - (days - 1);
  const series = Array.from({ length: days }, (_, index) => revenueOf.get(first + index) ?? 0);
  if (series.filter((value) => value > 0).length < FORECAST_MIN_SELLING_DAYS) return null;

  const sum = (values: number[]) => values.reduce((total, value) => total + value, 0);
  const daily = sum(series) / days;
  const recent = sum(series.slice(-WEEK));
  const before = sum(series.slice(-2 * WEEK, -WEEK));
  return {
    days,
    daily,
    nextWeek: daily * WEEK,
    recent,
    change: before > 0 ? ((recent - before) / before) * 100 : null,
    start: dateOfDay(first),
    end: dateOfDay(yesterday),
  };
}
