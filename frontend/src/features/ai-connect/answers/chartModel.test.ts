import { describe, expect, it } from 'vitest';
import { chartRows, chartTable, formatChartLabel, formatChartTick, formatChartValue, shortenBarLabel, validateAiCharts } from './chartModel';

type Loose = Record<string, unknown>;

const line = (over: Loose = {}): Loose => ({
  id: 'sales_trend',
  type: 'line',
  unit: 'idr',
  title: 'Penjualan harian',
  description: 'Pendapatan per hari.',
  note: '',
  labels: ['2026-01-05', '2026-01-06'],
  series: [{ name: 'Pendapatan', values: [1000, 2500] }],
  ...over,
});

const donut = (values: unknown[], over: Loose = {}): Loose =>
  line({ id: 'inventory_status', type: 'donut', unit: 'count', labels: ['Aman', 'Menipis', 'Habis'], series: [{ name: 'Produk', values }], ...over });

const text = (length: number) => 'x'.repeat(length);

describe('validateAiCharts', () => {
  const accepted: [string, Loose][] = [
    ['a plain line chart', line()],
    ['a title of 1 and of 120', line({ title: text(120), description: text(1) })],
    ['a description of 240, a note of 500', line({ description: text(240), note: text(500) })],
    ['30 labels of 200', line({ labels: Array.from({ length: 30 }, (_, i) => `${i}`.padEnd(200, 'y')), series: [{ name: 'A', values: Array(30).fill(1) }] })],
    ['three series, negative values', line({ series: [1, 2, 3].map((n) => ({ name: `S${n}`, values: [-5, 5] })) })],
    ['the largest safe value', line({ series: [{ name: 'A', values: [Number.MAX_SAFE_INTEGER, -Number.MAX_SAFE_INTEGER] }] })],
    ['a series name of 80', line({ series: [{ name: text(80), values: [1, 2] }] })],
    ['a donut with one positive slice', donut([0, 0, 3])],
    ['a bar chart of counts', line({ id: 'low_stock', type: 'bar', unit: 'count' })],
  ];
  it.each(accepted)('accepts %s', (_, chart) => {
    expect(validateAiCharts([chart])).toHaveLength(1);
  });

  const refused: [string, unknown][] = [
    ['an array', [line()]],
    ['null', null],
    ['an instance of a class', Object.assign(new (class Chart {})(), line())],
    ['an unknown id', line({ id: 'profit' })],
    ['an unknown type', line({ type: 'area' })],
    ['an unknown unit', line({ unit: 'usd' })],
    ['an empty title', line({ title: '' })],
    ['a title of 121', line({ title: text(121) })],
    ['an empty description', line({ description: '' })],
    ['a description of 241', line({ description: text(241) })],
    ['a note of 501', line({ note: text(501) })],
    ['a missing note', line({ note: undefined })],
    ['no labels', line({ labels: [], series: [{ name: 'A', values: [] }] })],
    ['31 labels', line({ labels: Array.from({ length: 31 }, (_, i) => `L${i}`), series: [{ name: 'A', values: Array(31).fill(1) }] })],
    ['an empty label', line({ labels: ['', 'b'] })],
    ['a label of 201', line({ labels: [text(201), 'b'] })],
    ['a numeric label', line({ labels: [5, 'b'] })],
    ['no series', line({ series: [] })],
    ['four series', line({ series: [1, 2, 3, 4].map((n) => ({ name: `S${n}`, values: [1, 2] })) })],
    ['series not an array', line({ series: { name: 'A', values: [1, 2] } })],
    ['a series that is not an object', line({ series: [[1, 2]] })],
    ['a series name of 81', line({ series: [{ name: text(81), values: [1, 2] }] })],
    ['values one shorter than the labels', line({ series: [{ name: 'A', values: [1] }] })],
    ['a value of 2^53', line({ series: [{ name: 'A', values: [2 ** 53, 1] }] })],
    ['NaN', line({ series: [{ name: 'A', values: [Number.NaN, 1] }] })],
    ['Infinity', line({ series: [{ name: 'A', values: [Number.POSITIVE_INFINITY, 1] }] })],
    ['a numeric text', line({ series: [{ name: 'A', values: ['1', 2] }] })],
    ['a bad second series after a good one', line({ series: [{ name: 'A', values: [1, 2] }, { name: 'B', values: [1] }] })],
    ['a donut with two series', donut([1, 1, 1], { series: [{ name: 'A', values: [1, 1, 1] }, { name: 'B', values: [1, 1, 1] }] })],
    ['a donut with a negative slice', donut([5, -1, 3])],
    ['a donut of only zeros', donut([0, 0, 0])],
  ];
  it.each(refused)('refuses %s', (_, chart) => {
    expect(validateAiCharts([chart])).toEqual([]);
  });

  it('gives nothing for an answer whose charts are not a list', () => {
    for (const value of [undefined, null, line(), 'charts', 3]) expect(validateAiCharts(value)).toEqual([]);
  });

  it('looks at the first two entries only, even when one of them is refused', () => {
    const three = [line(), line({ id: 'financial_summary' }), line({ id: 'top_products' })];
    expect(validateAiCharts(three).map((c) => c.id)).toEqual(['sales_trend', 'financial_summary']);
    const firstBad = [line({ type: 'pie' }), line({ id: 'financial_summary' }), line({ id: 'top_products' })];
    expect(validateAiCharts(firstBad).map((c) => c.id)).toEqual(['financial_summary']);
  });

  it('keeps only the first chart of an id', () => {
    const twice = [line({ title: 'Pertama' }), line({ title: 'Kedua' })];
    expect(validateAiCharts(twice).map((c) => c.title)).toEqual(['Pertama']);
  });

  it('copies only the known fields into new arrays', () => {
    const given = line({ extra: '<script>', series: [{ name: 'A', values: [1, 2], color: 'red' }] });
    const [chart] = validateAiCharts([given]);
    (given.labels as string[])[0] = 'changed';
    ((given.series as Loose[])[0].values as number[])[0] = 99;
    expect(chart).toEqual({
      id: 'sales_trend',
      type: 'line',
      unit: 'idr',
      title: 'Penjualan harian',
      description: 'Pendapatan per hari.',
      note: '',
      labels: ['2026-01-05', '2026-01-06'],
      series: [{ name: 'A', values: [1, 2] }],
    });
  });
});

describe('chart texts', () => {
  it.each([
    ['2026-01-05', '5 Jan'],
    ['2026-12-31', '31 Des'],
    ['2024-02-29', '29 Feb'],
    // Not real days: formatting would throw or show another day, so they stay as sent.
    ['2026-13-45', '2026-13-45'],
    ['2026-02-30', '2026-02-30'],
    ['2026-1-5', '2026-1-5'],
    ['Kopi Susu', 'Kopi Susu'],
  ])('formatChartLabel(%s) is %s', (label, shown) => {
    expect(formatChartLabel(label)).toBe(shown);
  });

  it.each([
    [1250000, 'idr', 'Rp 1.250.000'],
    [1250000.6, 'idr', 'Rp 1.250.001'],
    [-5000, 'idr', 'Rp -5.000'],
    [12345, 'count', '12.345'],
    [2.5, 'count', '2,5'],
  ] as const)('formatChartValue(%s, %s) is %s', (value, unit, shown) => {
    expect(formatChartValue(value, unit)).toBe(shown);
  });

  it('writes axis ticks compactly with at most one decimal', () => {
    expect(formatChartTick(1_560_000)).toMatch(/^1,6\sjt$/);
    expect(formatChartTick(15_000)).toMatch(/^15\srb$/);
    expect(formatChartTick(900)).toBe('900');
  });

  it.each([
    ['Kopi Susu Gula Aren', 'Kopi Susu Gula A…'],
    ['x'.repeat(17), 'x'.repeat(17)],
    ['x'.repeat(18), `${'x'.repeat(16)}…`],
  ])('a bar label %s is shown on its axis as %s', (label, shown) => {
    expect(shortenBarLabel(label)).toBe(shown);
  });
});

describe('chart rows and table', () => {
  const [trend] = validateAiCharts([
    line({ series: [{ name: 'Pendapatan', values: [1000, 2500] }, { name: 'Laba', values: [200, -50] }] }),
  ]);

  it('builds one row per label with a value field per series', () => {
    expect(chartRows(trend)).toEqual([
      { label: '5 Jan', series0: 1000, series1: 200 },
      { label: '6 Jan', series0: 2500, series1: -50 },
    ]);
  });

  it('gives a line chart dated rows with the year and the formatted values', () => {
    expect(chartTable(trend)).toEqual({
      caption: 'Data Penjualan harian. Pendapatan per hari.',
      header: ['Tanggal', 'Pendapatan', 'Laba'],
      rows: [
        ['5 Jan 2026', 'Rp 1.000', 'Rp 200'],
        ['6 Jan 2026', 'Rp 2.500', 'Rp -50'],
      ],
    });
  });

  it('shows a single-label line chart as one dated row', () => {
    const [single] = validateAiCharts([line({ labels: ['2026-01-05'], series: [{ name: 'A', values: [7] }] })]);
    expect(chartTable(single).rows).toEqual([['5 Jan 2026', 'Rp 7']]);
  });

  it('keeps the labels of other charts whole under "Kategori"', () => {
    const [bar] = validateAiCharts([
      line({ id: 'top_products', type: 'bar', unit: 'count', labels: ['Kopi Susu Gula Aren', '2026-01-05'], series: [{ name: 'Terjual', values: [12, 3] }] }),
    ]);
    expect(chartTable(bar)).toMatchObject({
      header: ['Kategori', 'Terjual'],
      rows: [
        ['Kopi Susu Gula Aren', '12'],
        ['2026-01-05', '3'],
      ],
    });
  });
});
