import { describe, expect, it } from 'vitest';
import {
  cleanReportText,
  formatReportDay,
  formatReportGeneratedAt,
  formatReportNumber,
  reportAscii,
  reportTitle,
  reportTotalsRows,
  reportTwoColumn,
  wrapReportText,
} from './reportText';
import { sampleReport } from './testSupport/sampleReport';

describe('cleanReportText and reportAscii', () => {
  it.each([
    ['Toko\u0000\u001f\u007f\u009fMaju', 'Toko Maju', 'Toko Maju'],
    ['\u202eevil\u202c \u2066name\u2069', 'evil name', 'evil name'],
    ['  Kafé\u00a0 Sénja \n', 'Kafé Sénja', 'Kafe Senja'],
    ['مخبز', 'مخبز', ''],
    [null, '', ''],
  ])('%j cleans to %j and folds to %j', (input, cleaned, folded) => {
    expect(cleanReportText(input)).toBe(cleaned);
    expect(reportAscii(input)).toBe(folded);
  });
});

describe('wrapReportText', () => {
  it.each([
    ['fits', 'Laporan Mingguan', 32, ['Laporan Mingguan']],
    ['fills greedily', 'aa bb cc dd', 5, ['aa bb', 'cc dd']],
    ['a long word is cut and its rest starts the next line', 'ab abcdefghij x', 4, ['ab', 'abcd', 'efgh', 'ij x']],
    ['exactly the width', 'abcd', 4, ['abcd']],
    ['empty text gives no line', ' \u0007 ', 32, []],
  ])('%s', (_, input, width, expected) => {
    expect(wrapReportText(input, width)).toEqual(expected);
  });
});

describe('reportTwoColumn', () => {
  it.each([
    ['one line when it fits', 'Transaksi', '1.234', 20, ['Transaksi      1.234']],
    ['one line at exactly the width', 'abc', 'xyz', 7, ['abc xyz']],
    ['value below, right-aligned, when it does not fit', 'Pendapatan', 'Rp 999.999.999', 20, ['Pendapatan', '      Rp 999.999.999']],
    ['long label and value both wrap', 'Laba bersih bulan ini', 'Rp 1 Rp 2', 8, ['Laba', 'bersih', 'bulan', 'ini', ' Rp 1 Rp', '       2']],
  ])('%s', (_, label, value, width, expected) => {
    expect(reportTwoColumn(label, value, width)).toEqual(expected);
  });
});

describe('report formats', () => {
  it('groups numbers, titles the period and names the totals rows', () => {
    expect(formatReportNumber(1_234_567)).toBe('1.234.567');
    expect(reportTitle(sampleReport())).toBe('Laporan Mingguan');
    expect(reportTitle({ period: { ...sampleReport().period, kind: 'monthly' } })).toBe('Laporan Bulanan');
    expect(reportTotalsRows(sampleReport())).toEqual([
      { label: 'Transaksi', value: '1.234' },
      { label: 'Barang terjual', value: '5.678' },
      { label: 'Pendapatan', value: 'Rp\u00a012.500.000' },
      { label: 'Laba kotor', value: 'Rp\u00a03.750.000' },
      { label: 'Pengeluaran', value: 'Rp\u00a01.200.000' },
      { label: 'Laba bersih', value: 'Rp\u00a02.550.000' },
    ]);
  });

  it("shows the generated time in the report's own zone", () => {
    const report = sampleReport({ generated_at: '2026-10-19T16:59:00.000Z' });
    expect(formatReportGeneratedAt(report)).toBe('20 Okt 2026, 00.59');
    expect(formatReportGeneratedAt({ ...report, period: { ...report.period, time_zone: 'UTC' } })).toBe('19 Okt 2026, 16.59');
  });

  it('shows a calendar day without shifting it by any time zone', () => {
    expect(formatReportDay('2026-01-01')).toBe('01 Jan 2026');
    expect(formatReportDay('2026-12-31')).toBe('31 Des 2026');
  });
});
