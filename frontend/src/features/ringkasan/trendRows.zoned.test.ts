import { describe, expect, it } from 'vitest';
import { MAX_TREND_ROWS, trendRows } from './trendRows';

const point = (date: string, revenue: number, profit = 0, expense = 0) => ({ date, revenue, profit, expense });

describe('trend rows', () => {
  it('has no rows and daily mode without dated data', () => {
    expect(trendRows([])).toEqual({ mode: 'day', rows: [] });
    const malformed = [
      '',
      'abc',
      '2024-1-01',
      '2024-13-01',
      '2024-00-10',
      '2024-02-30',
      '2023-02-29',
      '1900-02-29',
      '2024-04-31',
      '20x4-01-01',
    ];
    expect(trendRows(malformed.map((date) => point(date, 5)))).toEqual({ mode: 'day', rows: [] });
    expect(trendRows([point('2000-02-29', 5)]).rows).toEqual([{ date: '2000-02-29', label: '29 Feb', revenue: 5, profit: 0, expense: 0 }]);
  });

  it('fills the days between the first and last date, sorted, summing a day listed twice', () => {
    const { mode, rows } = trendRows([
      point('2024-01-03T08:00:00.000Z', 30, 10, 5),
      point('2024-01-01', 10, 4, 0),
      point('2024-01-03', 20, 5, 1),
      point('not a date', 999),
    ]);
    expect(mode).toBe('day');
    expect(rows).toEqual([
      { date: '2024-01-01', label: '1 Jan', revenue: 10, profit: 4, expense: 0 },
      { date: '2024-01-02', label: '2 Jan', revenue: 0, profit: 0, expense: 0 },
      { date: '2024-01-03', label: '3 Jan', revenue: 50, profit: 15, expense: 6 },
    ]);
  });

  it.each([
    // last date, mode, rows
    ['2024-03-03', 'day', 63],
    ['2024-03-04', 'month', 3],
  ] as const)('from 2024-01-01 to %s is drawn per %s in %i rows', (last, mode, count) => {
    const result = trendRows([point('2024-01-01', 1), point(last, 2)]);
    expect(result.mode).toBe(mode);
    expect(result.rows).toHaveLength(count);
  });

  it('draws months from the first month to the last, empty months as zero, with month labels', () => {
    const { rows } = trendRows([point('2023-11-20', 100, 40, 10), point('2024-02-02', 50, 20, 0), point('2023-11-02', 5, 1, 1)]);
    expect(rows).toEqual([
      { date: '2023-11', label: 'Nov 23', revenue: 105, profit: 41, expense: 11 },
      { date: '2023-12', label: 'Des 23', revenue: 0, profit: 0, expense: 0 },
      { date: '2024-01', label: 'Jan 24', revenue: 0, profit: 0, expense: 0 },
      { date: '2024-02', label: 'Feb 24', revenue: 50, profit: 20, expense: 0 },
    ]);
  });

  it('steps whole calendar days across a clock change and a leap day', () => {
    expect(trendRows([point('2026-03-07', 1), point('2026-03-10', 1)]).rows.map((row) => row.date)).toEqual([
      '2026-03-07',
      '2026-03-08',
      '2026-03-09',
      '2026-03-10',
    ]);
    expect(trendRows([point('2024-02-28', 1), point('2024-03-01', 1)]).rows.map((row) => row.label)).toEqual(['28 Feb', '29 Feb', '1 Mar']);
  });

  it(`stops at ${MAX_TREND_ROWS} rows`, () => {
    const { mode, rows } = trendRows([point('1900-01-01', 1), point('2100-01-01', 1)]);
    expect(mode).toBe('month');
    expect(rows).toHaveLength(MAX_TREND_ROWS);
    expect(rows[0]).toMatchObject({ date: '1900-01', label: 'Jan 00', revenue: 1 });
    expect(rows.at(-1)!.date).toBe('2066-08');
  });
});
