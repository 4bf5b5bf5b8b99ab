import { describe, expect, it } from 'vitest';
import type { ChartPoint } from '@/lib/api/records';
import { dateOfDay, dayNumber } from './calendarDates';
import { revenueForecast } from './revenueForecast';

// Today is 18 March 2026 on the device's calendar, just after midnight and just before the next one.
const TODAY = '2026-03-18';
const NOWS = [new Date(2026, 2, 18, 0, 30), new Date(2026, 2, 18, 23, 30)];

const daysBefore = (days: number) => dateOfDay(dayNumber(TODAY) - days);
const sale = (days: number, revenue: number): ChartPoint => ({ date: daysBefore(days), revenue, profit: 0, expenses: 0 });
// One entry for each day from `from` days before today to `to` days before today.
const run = (from: number, to: number, revenue: (day: number) => number = () => 100) =>
  Array.from({ length: from - to + 1 }, (_, index) => sale(from - index, revenue(from - index)));

describe.each(NOWS)('revenueForecast at %s', (now) => {
  it.each([
    ['only the last 7 days (a "Harian" period)', run(7, 1)],
    ["only today's sales", [sale(0, 50_000)]],
    ['13 whole days', run(13, 1)],
    ['a latest sale five days before today', run(32, 5)],
    ['6 selling days out of 14', run(14, 1, (day) => (day <= 6 ? 100 : 0))],
    ['only future and undated entries', [sale(-1, 100), { date: 'kemarin', revenue: 5, profit: 0, expenses: 0 }]],
  ])('gives none for %s', (_case, points) => {
    expect(revenueForecast(points, now)).toBeNull();
  });

  it('averages the last 28 days ending yesterday and leaves today out', () => {
    const forecast = revenueForecast([...run(40, 1), sale(0, 1_000_000)], now);
    expect(forecast).toEqual({ days: 28, daily: 100, nextWeek: 700, recent: 700, change: 0, start: '2026-02-18', end: '2026-03-17' });
  });

  it('counts days without an entry as zero', () => {
    const forecast = revenueForecast(
      run(20, 1).filter((_, index) => index % 2 === 0),
      now,
    );
    expect(forecast).toMatchObject({ days: 20, daily: 50, nextWeek: 350, start: '2026-02-26', end: '2026-03-17' });
  });

  it('still projects when the latest sale is four days before today', () => {
    const forecast = revenueForecast(run(31, 4), now);
    expect(forecast).toMatchObject({ days: 28, recent: 400, start: '2026-02-18', end: '2026-03-17' });
    expect(forecast!.daily).toBeCloseTo(2500 / 28, 10);
  });

  it('starts the window at the first history day when it holds 14 to 28 days', () => {
    expect(revenueForecast(run(14, 1), now)).toMatchObject({ days: 14, start: '2026-03-04', end: '2026-03-17' });
  });

  it('compares the last 7 days with the 7 before, and has no change after a week without revenue', () => {
    expect(
      revenueForecast(
        run(14, 1, (day) => (day <= 7 ? 200 : 100)),
        now,
      )!.change,
    ).toBe(100);
    expect(
      revenueForecast(
        run(14, 1, (day) => (day <= 7 ? 100 : 0)),
        now,
      )!.change,
    ).toBeNull();
  });

  it('takes the later entry of a date listed twice', () => {
    const points = [...run(14, 1), sale(1, 800)];
    expect(revenueForecast(points, now)).toMatchObject({ recent: 1_400, daily: 2_100 / 14 });
  });
});

it('reads today from the current time when none is given', () => {
  const forecast = revenueForecast([
    { date: dateOfDay(dayNumber(new Date().toISOString().slice(0, 10)) + 400), revenue: 5, profit: 0, expenses: 0 },
  ]);
  expect(forecast).toBeNull();
});
