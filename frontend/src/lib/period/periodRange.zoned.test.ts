// Runs once per time zone (see the test projects of vite.config.ts): the bounds are local midnights
// and last milliseconds, also on the 23- and 25-hour days of New York's daylight-saving changes.
import { describe, expect, it } from 'vitest';
import { periodHeadingSuffix, periodLabel, periodRange } from './periodRange';

const ZONES = ['Asia/Jakarta', 'Pacific/Kiritimati', 'America/New_York'] as const;
type Zone = (typeof ZONES)[number];

const zone = new Intl.DateTimeFormat().resolvedOptions().timeZone as Zone;
if (!ZONES.includes(zone)) throw new Error(`Run these tests with TZ set to one of ${ZONES.join(', ')}; the runtime has ${zone}.`);

// A local wall-clock moment of the zone under test.
const local = (year: number, month: number, day: number, hour = 12, minute = 0) => new Date(year, month - 1, day, hour, minute);

interface Case {
  name: string;
  now: Date;
  preset: string;
  custom?: [string, string];
  expected: Record<Zone, [string, string]>;
}

const CASES: Case[] = [
  {
    name: '"Hari ini" on the Monday after clocks went forward',
    now: local(2026, 3, 9, 10),
    preset: 'hari-ini',
    expected: {
      'Asia/Jakarta': ['2026-03-08T17:00:00.000Z', '2026-03-09T16:59:59.999Z'],
      'Pacific/Kiritimati': ['2026-03-08T10:00:00.000Z', '2026-03-09T09:59:59.999Z'],
      'America/New_York': ['2026-03-09T04:00:00.000Z', '2026-03-10T03:59:59.999Z'],
    },
  },
  {
    name: '"Kemarin" is the 23-hour day of the change',
    now: local(2026, 3, 9, 0, 30),
    preset: 'kemarin',
    expected: {
      'Asia/Jakarta': ['2026-03-07T17:00:00.000Z', '2026-03-08T16:59:59.999Z'],
      'Pacific/Kiritimati': ['2026-03-07T10:00:00.000Z', '2026-03-08T09:59:59.999Z'],
      'America/New_York': ['2026-03-08T05:00:00.000Z', '2026-03-09T03:59:59.999Z'],
    },
  },
  {
    name: '"Kemarin" on New Year\'s Day is the last day of the old year',
    now: local(2027, 1, 1, 0, 5),
    preset: 'kemarin',
    expected: {
      'Asia/Jakarta': ['2026-12-30T17:00:00.000Z', '2026-12-31T16:59:59.999Z'],
      'Pacific/Kiritimati': ['2026-12-30T10:00:00.000Z', '2026-12-31T09:59:59.999Z'],
      'America/New_York': ['2026-12-31T05:00:00.000Z', '2027-01-01T04:59:59.999Z'],
    },
  },
  {
    name: '"Minggu ini" on a Sunday starts on the Monday six days before',
    now: local(2026, 3, 8, 12),
    preset: 'mingguan',
    expected: {
      'Asia/Jakarta': ['2026-03-01T17:00:00.000Z', '2026-03-08T16:59:59.999Z'],
      'Pacific/Kiritimati': ['2026-03-01T10:00:00.000Z', '2026-03-08T09:59:59.999Z'],
      'America/New_York': ['2026-03-02T05:00:00.000Z', '2026-03-09T03:59:59.999Z'],
    },
  },
  {
    name: '"Minggu ini" on a Monday starts that Monday',
    now: local(2026, 3, 9, 8),
    preset: 'mingguan',
    expected: {
      'Asia/Jakarta': ['2026-03-08T17:00:00.000Z', '2026-03-09T16:59:59.999Z'],
      'Pacific/Kiritimati': ['2026-03-08T10:00:00.000Z', '2026-03-09T09:59:59.999Z'],
      'America/New_York': ['2026-03-09T04:00:00.000Z', '2026-03-10T03:59:59.999Z'],
    },
  },
  {
    name: '"Bulan ini" starts on the first of the month',
    now: local(2026, 12, 14, 10, 30),
    preset: 'bulanan',
    expected: {
      'Asia/Jakarta': ['2026-11-30T17:00:00.000Z', '2026-12-14T16:59:59.999Z'],
      'Pacific/Kiritimati': ['2026-11-30T10:00:00.000Z', '2026-12-14T09:59:59.999Z'],
      'America/New_York': ['2026-12-01T05:00:00.000Z', '2026-12-15T04:59:59.999Z'],
    },
  },
  {
    name: '"Tahun ini" starts on 1 January',
    now: local(2026, 12, 14, 10, 30),
    preset: 'tahunan',
    expected: {
      'Asia/Jakarta': ['2025-12-31T17:00:00.000Z', '2026-12-14T16:59:59.999Z'],
      'Pacific/Kiritimati': ['2025-12-31T10:00:00.000Z', '2026-12-14T09:59:59.999Z'],
      'America/New_York': ['2026-01-01T05:00:00.000Z', '2026-12-15T04:59:59.999Z'],
    },
  },
  {
    name: '"3 Tahun ini" on 14 December 2026 starts on 1 January 2023',
    now: local(2026, 12, 14, 10, 30),
    preset: '3tahun',
    expected: {
      'Asia/Jakarta': ['2022-12-31T17:00:00.000Z', '2026-12-14T16:59:59.999Z'],
      'Pacific/Kiritimati': ['2022-12-31T10:00:00.000Z', '2026-12-14T09:59:59.999Z'],
      'America/New_York': ['2023-01-01T05:00:00.000Z', '2026-12-15T04:59:59.999Z'],
    },
  },
  {
    name: 'a custom range of 1 to 5 December covers both whole days',
    now: local(2026, 12, 14),
    preset: 'kustom',
    custom: ['2026-12-01', '2026-12-05'],
    expected: {
      'Asia/Jakarta': ['2026-11-30T17:00:00.000Z', '2026-12-05T16:59:59.999Z'],
      'Pacific/Kiritimati': ['2026-11-30T10:00:00.000Z', '2026-12-05T09:59:59.999Z'],
      'America/New_York': ['2026-12-01T05:00:00.000Z', '2026-12-06T04:59:59.999Z'],
    },
  },
  {
    name: 'a custom range over the 25-hour day when clocks go back',
    now: local(2026, 12, 14),
    preset: 'kustom',
    custom: ['2026-10-31', '2026-11-01'],
    expected: {
      'Asia/Jakarta': ['2026-10-30T17:00:00.000Z', '2026-11-01T16:59:59.999Z'],
      'Pacific/Kiritimati': ['2026-10-30T10:00:00.000Z', '2026-11-01T09:59:59.999Z'],
      'America/New_York': ['2026-10-31T04:00:00.000Z', '2026-11-02T04:59:59.999Z'],
    },
  },
];

describe(`periodRange in ${zone}`, () => {
  it.each(CASES)('$name', ({ now, preset, custom, expected }) => {
    const [start, end] = expected[zone];
    expect(periodRange(preset, custom?.[0] ?? '', custom?.[1] ?? '', now)).toEqual({ startDate: start, endDate: end });
  });

  it.each([
    ['semua', '', ''],
    ['an unknown preset', '', ''],
    ['kustom', '2026-12-01', ''],
    ['kustom', '', '2026-12-05'],
    ['kustom', '2026-02-30', '2026-03-02'],
    ['kustom', '1/12/2026', '5/12/2026'],
  ])('has no range for %s with "%s" to "%s"', (preset, start, end) => {
    expect(periodRange(preset, start, end, local(2026, 12, 14))).toEqual({});
  });

  it('ignores the custom dates for a fixed preset', () => {
    expect(periodRange('hari-ini', '2020-01-01', '2020-01-02', local(2026, 3, 9, 10))).toEqual(
      periodRange('hari-ini', '', '', local(2026, 3, 9, 10)),
    );
  });

  it('labels a range in local Indonesian time and heads each preset', () => {
    const label = periodLabel(periodRange('hari-ini', '', '', local(2026, 12, 14, 10, 30)));
    expect(label).toBe('14 Des 2026, 00.00 - 14 Des 2026, 23.59');
    expect(periodLabel({})).toBe('');
    expect(periodHeadingSuffix('semua', '')).toBe('(Semua data)');
    expect(periodHeadingSuffix('kustom', label)).toBe('');
    expect(periodHeadingSuffix('hari-ini', label)).toBe(`(${label})`);
    expect(periodHeadingSuffix('bulanan', '')).toBe('(Pilih periode)');
  });
});
