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
  // Only the last 28 days ending yesterday are summed: one pass keeps their revenue (a date listed twice
  // counts with its later entry) and the earliest and latest days of the history before today.
  const windowStart = dateOfDay(yesterday - (FORECAST_MAX_DAYS - 1));
  const revenueOf = new Map<string, number>();
  let earliest: string | null = null;
  let latest: string | null = null;
  for (const point of points) {
    const date = datePrefix(point.date);
    if (date === null || date >= today) continue;
    if (earliest === null || date < earliest) earliest = date;
    if (latest === null || date > latest) latest = date;
    if (date >= windowStart) revenueOf.set(date, point.revenue);
  }
  if (earliest === null || latest === null) return null;
  if (dayNumber(latest) < yesterday - FORECAST_MAX_QUIET_DAYS) return null;

  const days = Math.min(FORECAST_MAX_DAYS, yesterday - dayNumber(earliest) + 1);
  if (days < FORECAST_MIN_DAYS) return null;
  const first = yesterday - (days - 1);
  const series = Array.from({ length: days }, (_, index) => revenueOf.get(dateOfDay(first + index)) ?? 0);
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
