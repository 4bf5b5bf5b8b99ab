import { afterEach, describe, expect, it, vi } from 'vitest';
import { periodCaption, summaryPeriodRange } from './summaryPeriods';

const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;

// "Now" is a local time of the zone the file runs in, so the expected calendar dates hold in every zone;
// 00:30 and 23:30 lie on the other UTC date in a zone east and west of UTC.
function pinLocalNow([year, month, day, hours, minutes]: readonly number[]) {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(year, month - 1, day, hours, minutes));
}

afterEach(() => {
  vi.useRealTimers();
});

describe(`summaryPeriodRange in ${zone}`, () => {
  it('runs in the zone its project names', () => {
    expect(zone).toBe(process.env.TZ);
  });

  it.each([
    // now, key, start, end
    [[2026, 3, 18, 10, 0], 'harian', '2026-03-12', '2026-03-18'],
    [[2026, 3, 18, 10, 0], 'mingguan', '2026-02-19', '2026-03-18'],
    [[2026, 3, 18, 10, 0], 'bulanan', '2025-04-01', '2026-03-18'],
    [[2026, 3, 18, 10, 0], 'tahunan', '2022-01-01', '2026-03-18'],
    [[2026, 3, 18, 10, 0], '3tahun', '2024-01-01', '2026-03-18'],
    [[2026, 3, 18, 10, 0], '5tahun', '2022-01-01', '2026-03-18'],
    [[2026, 1, 5, 0, 30], 'harian', '2025-12-30', '2026-01-05'],
    [[2026, 1, 5, 0, 30], 'mingguan', '2025-12-09', '2026-01-05'],
    [[2026, 1, 5, 0, 30], 'bulanan', '2025-02-01', '2026-01-05'],
    [[2026, 1, 5, 0, 30], '3tahun', '2024-01-01', '2026-01-05'],
    [[2024, 3, 1, 23, 30], 'harian', '2024-02-24', '2024-03-01'],
    [[2024, 3, 1, 23, 30], 'mingguan', '2024-02-03', '2024-03-01'],
    [[2024, 3, 1, 23, 30], 'bulanan', '2023-04-01', '2024-03-01'],
    [[2024, 12, 31, 23, 30], 'bulanan', '2024-01-01', '2024-12-31'],
    [[2024, 12, 31, 23, 30], 'tahunan', '2020-01-01', '2024-12-31'],
    // The day after the spring clock change west of UTC.
    [[2026, 3, 9, 0, 30], 'harian', '2026-03-03', '2026-03-09'],
  ] as const)('at %j, %s covers %s to %s', (now, key, startDate, endDate) => {
    pinLocalNow(now);
    expect(summaryPeriodRange(key, '', '')).toEqual({ startDate, endDate });
  });

  it('sends no dates for everything and the chosen dates exactly for a custom period', () => {
    pinLocalNow([2026, 3, 18, 0, 30]);
    expect(summaryPeriodRange('semua', '2024-01-01', '2024-01-31')).toEqual({});
    expect(summaryPeriodRange('custom', '2024-01-01', '2024-01-31')).toEqual({ startDate: '2024-01-01', endDate: '2024-01-31' });
  });

  it.each([
    ['custom', '', ''],
    ['custom', '2024-01-01', ''],
    ['custom', '', '2024-01-31'],
    ['kuartal', '', ''],
    ['toString', '', ''],
    ['__proto__', '', ''],
  ])('makes no request for %s with "%s" and "%s"', (key, start, end) => {
    expect(summaryPeriodRange(key, start, end)).toBeNull();
  });
});

describe('periodCaption', () => {
  it.each([
    ['semua', '', '', 'Semua Data'],
    ['harian', '', '', '7 Hari Terakhir'],
    ['5tahun', '', '', '5 Tahun Terakhir (Per Semester)'],
    ['custom', '', '', 'Periode Kustom'],
    ['custom', '2024-01-01', '', 'Periode Kustom'],
    ['custom', '2024-01-01', '2024-01-31', '1 Jan 2024 - 31 Jan 2024'],
    ['custom', '2023-08-09', '2024-05-20', '9 Agu 2023 - 20 Mei 2024'],
  ] as const)('%s (%s, %s) reads "%s"', (key, start, end, caption) => {
    expect(periodCaption(key, start, end)).toBe(caption);
  });
});
