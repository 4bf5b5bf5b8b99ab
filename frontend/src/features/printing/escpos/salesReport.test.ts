import { describe, expect, it } from 'vitest';
import { isIsoDate, validateSalesReport } from './salesReport';
import { sampleReport } from './testSupport/sampleReport';

const base = sampleReport();

describe('validateSalesReport', () => {
  it('accepts a complete report on every paper', () => {
    for (const paper of ['58mm', '80mm', 'a4']) expect(() => validateSalesReport(base, paper)).not.toThrow();
    expect(() => validateSalesReport({ ...base, store_name: '', daily: [] }, '58mm')).not.toThrow();
  });

  it.each(['A4', '', undefined, 'thermal'])('refuses the paper %j', (paper) => {
    expect(() => validateSalesReport(base, paper)).toThrow('Ukuran kertas laporan tidak valid.');
  });

  it.each([
    ['no report', null],
    ['a numeric store id', { ...base, store_id: 7 }],
    ['an unknown period kind', { ...base, period: { ...base.period, kind: 'daily' } }],
    ['an impossible reference date', { ...base, period: { ...base.period, reference_date: '2026-02-30' } }],
    ['a label of controls only', { ...base, period: { ...base.period, label: ' \u0000\u202e ' } }],
    ['an unreadable start', { ...base, period: { ...base.period, start_date: 'Senin' } }],
    ['a start after the end', { ...base, period: { ...base.period, start_date: base.period.end_date } }],
    ['an unreadable generated time', { ...base, generated_at: '' }],
    ['a total given as text', { ...base, totals: { ...base.totals, revenue: '12500000' } }],
    ['a missing total', { ...base, totals: { ...base.totals, net_profit: undefined } }],
    ['an infinite total', { ...base, totals: { ...base.totals, profit: Number.POSITIVE_INFINITY } }],
    ['daily that is not a list', { ...base, daily: {} }],
    ['a day with a bad date', { ...base, daily: [{ ...base.daily[0], date: '2026-1-5' }] }],
    ['a day with a NaN figure', { ...base, daily: [{ ...base.daily[0], expenses: Number.NaN }] }],
  ])('refuses %s', (_, report) => {
    expect(() => validateSalesReport(report, '58mm')).toThrow('Data laporan tidak valid.');
  });

  it.each(['', 'Mars/Olympus', 42])('refuses the time zone %j', (timeZone) => {
    const report = { ...base, period: { ...base.period, time_zone: timeZone } };
    expect(() => validateSalesReport(report, '80mm')).toThrow('Zona waktu laporan tidak valid.');
  });
});

describe('isIsoDate', () => {
  it.each([
    ['2026-02-28', true],
    ['2024-02-29', true],
    ['2026-02-29', false],
    ['2026-13-01', false],
    ['2026-1-01', false],
    ['2026-01-01T00:00:00Z', false],
    [20260101, false],
  ])('%j → %s', (text, expected) => {
    expect(isIsoDate(text)).toBe(expected);
  });
});
