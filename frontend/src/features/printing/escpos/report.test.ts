import { describe, expect, it } from 'vitest';
import { buildReportEscPos } from './report';
import { dumpEscPos } from './testSupport/escPosDump';
import { sampleReport } from './testSupport/sampleReport';

const fixture = (name: string) => `./__fixtures__/${name}.txt`;
const text = (bytes: Uint8Array) => String.fromCharCode(...bytes);

describe('report golden streams', () => {
  it('58 mm with several days and a total too wide to stand beside its label', async () => {
    const report = sampleReport({ totals: { ...sampleReport().totals, revenue: 999_999_999_999_999 } });
    await expect(dumpEscPos(buildReportEscPos(report))).toMatchFileSnapshot(fixture('report-58mm'));
  });

  it('80 mm monthly without days, long label, store name in another script', async () => {
    const report = sampleReport({
      store_name: 'مخبز القاهرة',
      period: {
        ...sampleReport().period,
        kind: 'monthly',
        label: 'Bulan Oktober 2026 (1 - 31 Okt) untuk cabang utama di Jalan Merdeka',
        time_zone: 'Asia/Jayapura',
      },
      totals: { ...sampleReport().totals, revenue: 999_999_999_999_999 },
      daily: [],
    });
    await expect(dumpEscPos(buildReportEscPos(report, '80mm'))).toMatchFileSnapshot(fixture('report-80mm-no-days'));
  });
});

describe('report rules', () => {
  it.each(['58mm', '80mm', 'a4'] as const)('ends with feed 6 and both cuts on %s', (paper) => {
    const bytes = buildReportEscPos(sampleReport(), paper);
    expect([...bytes.subarray(bytes.length - 8)]).toEqual([27, 100, 6, 29, 86, 0, 27, 105]);
  });

  it('uses 48-character rules on 80 mm and 32 otherwise', () => {
    expect(text(buildReportEscPos(sampleReport(), '80mm'))).toContain(`\r\n${'-'.repeat(48)}\r\n`);
    expect(text(buildReportEscPos(sampleReport()))).not.toContain('-'.repeat(33));
  });

  it("computes a day's net profit from its profit and expenses, never from the totals", () => {
    const report = sampleReport({
      totals: { ...sampleReport().totals, net_profit: 1 },
      daily: [{ date: '2026-10-13', transaction_count: 3, revenue: 90_000, profit: 30_000, expenses: 45_000 }],
    });
    const printed = text(buildReportEscPos(report));
    expect(printed).toContain('Laba bersih                 Rp 1\r\n');
    expect(printed).toContain('Laba bersih           -Rp 15.000\r\n');
  });

  it('prints "Lumaro" for a store name that folds to nothing', () => {
    const printed = text(buildReportEscPos(sampleReport({ store_name: '東京 ' })));
    expect(printed.startsWith('\x1b@\x1ba\x01\x1bE\x01Lumaro\r\nLaporan Mingguan\r\n\x1bE\x00')).toBe(true);
  });

  it('refuses a report that does not validate, before any byte is built', () => {
    expect(() => buildReportEscPos(sampleReport(), 'a5' as never)).toThrow('Ukuran kertas laporan tidak valid.');
    const bad = sampleReport({ daily: [{ date: '2026-02-30', transaction_count: 1, revenue: 1, profit: 1, expenses: 1 }] });
    expect(() => buildReportEscPos(bad)).toThrow('Data laporan tidak valid.');
  });
});
