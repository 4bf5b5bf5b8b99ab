import { expect, it } from 'vitest';
import type { Expense } from '@/lib/api/records';
import { EXPENSE_EXPORT } from './listColumns';

// Runs in every test zone, New York (west of UTC) included: the exported date is the stored day, with no time.
it(`writes an expense's date as the stored day in ${process.env.TZ}`, () => {
  const column = EXPENSE_EXPORT.columns.find((entry) => entry.header === 'Tanggal')!;
  const pdfColumn = EXPENSE_EXPORT.pdfColumns.find((entry) => entry.header === 'Tanggal')!;
  const expense = { id: 1, amount: 1, date: '2026-12-14T00:00:00.000Z' } as Expense;
  expect(column.text(expense)).toBe('14 Des 2026');
  expect(pdfColumn.text(expense)).toBe('14 Des 2026');
});
