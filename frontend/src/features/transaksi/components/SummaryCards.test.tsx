// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, expect, it } from 'vitest';
import { SummaryCards } from './SummaryCards';

afterEach(cleanup);

it('groups the digits of every total, the count of sales too', () => {
  render(<SummaryCards summary={{ total: 1234, totalAmount: 1_500_000, totalProfit: 250_000, average: 1215.5 }} />);
  expect(screen.getByTestId('summary-Total Transaksi').textContent).toBe('1.234');
  expect(screen.getByTestId('summary-Total Jumlah').textContent).toBe('Rp 1.500.000');
  expect(screen.getByTestId('summary-Rata-rata').textContent).toBe('Rp 1.215,5');
});
