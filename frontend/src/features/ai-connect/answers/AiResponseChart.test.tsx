// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import AiResponseChart from './AiResponseChart';
import { validateAiCharts, type AiChart } from './chartModel';

afterEach(cleanup);

const XSS = '<img src=x onerror="window.__x=1">';

const chartOf = (over: Record<string, unknown>): AiChart =>
  validateAiCharts([
    {
      id: 'sales_trend',
      type: 'line',
      unit: 'idr',
      title: 'Penjualan harian',
      description: 'Pendapatan per hari.',
      note: 'Waktu Jakarta.',
      labels: ['2026-01-05', '2026-01-06'],
      series: [{ name: 'Pendapatan', values: [1000, 2500] }],
      ...over,
    },
  ])[0];

describe('AiResponseChart', () => {
  it('shows a figure named by its title, the description, the note and the data table', () => {
    render(<AiResponseChart chart={chartOf({})} />);
    const figure = screen.getByRole('figure', { name: 'Penjualan harian' });
    expect(within(figure).getByRole('heading', { name: 'Penjualan harian' })).toBeTruthy();
    expect(within(figure).getByText('Pendapatan per hari.')).toBeTruthy();
    expect(within(figure).getByText('Waktu Jakarta.')).toBeTruthy();
    fireEvent.click(within(figure).getByText('Lihat data grafik'));
    const table = within(figure).getByRole('table', { name: 'Data Penjualan harian. Pendapatan per hari.' });
    const rows = within(table)
      .getAllByRole('row')
      .map((row) => [...row.querySelectorAll('th, td')].map((cell) => cell.textContent));
    expect(rows).toEqual([
      ['Tanggal', 'Pendapatan'],
      ['5 Jan 2026', 'Rp 1.000'],
      ['6 Jan 2026', 'Rp 2.500'],
    ]);
  });

  it('puts only its own id and the fixed colours in its style sheet, and every text as text', () => {
    const { container } = render(
      <AiResponseChart chart={chartOf({ title: XSS, description: XSS, note: XSS, labels: [XSS, 'b'], series: [{ name: 'x}body{display:none', values: [1, 2] }] })} />,
    );
    const style = container.querySelector('style')!.textContent!;
    expect(style).not.toContain('body');
    expect(style).not.toContain('display');
    const frame = container.querySelector('[data-chart]')!;
    expect(frame.getAttribute('data-chart')).toMatch(/^ai-chart-[A-Za-z0-9_-]+$/);
    expect(style).toContain(`[data-chart="${frame.getAttribute('data-chart')}"]`);
    expect(style).toContain('--color-series0: var(--summary-chart-revenue, #5fc7bd);');
    expect(container.querySelector('img')).toBeNull();
    expect(screen.getByRole('heading', { name: XSS })).toBeTruthy();
    expect(screen.getByRole('columnheader', { name: 'x}body{display:none' })).toBeTruthy();
    expect((window as { __x?: unknown }).__x).toBeUndefined();
  });

  it('gives two charts on one page their own ids', () => {
    const { container } = render(
      <>
        <AiResponseChart chart={chartOf({})} />
        <AiResponseChart chart={chartOf({ id: 'top_products', type: 'bar' })} />
      </>,
    );
    const ids = [...container.querySelectorAll('[data-chart]')].map((frame) => frame.getAttribute('data-chart'));
    expect(new Set(ids).size).toBe(2);
  });

  it('shows nothing for a chart it cannot draw, and leaves the rest of the page', () => {
    const broken = { ...chartOf({}), labels: undefined } as unknown as AiChart;
    const quiet = console.error;
    console.error = () => undefined;
    try {
      render(
        <div>
          <p>Jawaban tetap tampil</p>
          <AiResponseChart chart={broken} />
        </div>,
      );
    } finally {
      console.error = quiet;
    }
    expect(screen.getByText('Jawaban tetap tampil')).toBeTruthy();
    expect(screen.queryByRole('figure')).toBeNull();
  });

  it('shows the labels of a donut and of bars whole in its table under "Kategori"', () => {
    render(
      <AiResponseChart
        chart={chartOf({
          id: 'inventory_status',
          type: 'donut',
          unit: 'count',
          labels: ['Stok aman sekali banyak', 'Habis'],
          series: [{ name: 'Produk', values: [4, 0] }],
        })}
      />,
    );
    expect(screen.getByRole('columnheader', { name: 'Kategori' })).toBeTruthy();
    expect(screen.getByRole('rowheader', { name: 'Stok aman sekali banyak' })).toBeTruthy();
  });
});
