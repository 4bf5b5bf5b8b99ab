// Runs in Asia/Jakarta (UTC+7), where the UTC date is still yesterday before 07:00.
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Expense } from '@/lib/api/records';
import { emptyExpenseForm, formFromExpense, planExpenseSave, REQUIRED_FIELDS_TEXT, type ExpenseFormValues } from './expenseForm';

const EXPENSE: Expense = {
  id: 12,
  amount: 150_000,
  description: 'Listrik',
  date: '2026-12-14T00:00:00.000Z',
  category: 'tagihan',
  payment_method: 'transfer',
};

const complete: ExpenseFormValues = { amount: 50_000, description: 'Gaji harian', date: '2026-12-14', category: 'gaji', paymentMethod: 'cash' };

afterEach(() => vi.useRealTimers());

describe('the date a new expense starts with', () => {
  it.each([
    ['05:00', 5, '2026-12-14'],
    ['08:00', 8, '2026-12-14'],
    ['23:59', 23, '2026-12-14'],
  ])('at %s in Jakarta on 14 December it is 14 December', (_time, hour, date) => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 11, 14, hour, hour === 23 ? 59 : 0));
    expect(emptyExpenseForm()).toEqual({ amount: 0, description: '', date, category: '', paymentMethod: '' });
  });
});

describe('what an expense save refuses', () => {
  it.each([
    ['an empty amount', { amount: null }],
    ['an empty description', { description: '' }],
    ['a description of blanks', { description: '   ' }],
    ['an empty date', { date: '' }],
    ['a date that does not exist', { date: '2026-02-30' }],
    ['no category', { category: '' as const }],
    ['no payment method', { paymentMethod: '' as const }],
  ])('refuses %s', (_name, edits) => {
    expect(planExpenseSave(null, { ...complete, ...edits })).toEqual({ kind: 'refuse', text: REQUIRED_FIELDS_TEXT });
  });
});

describe('what an expense save sends', () => {
  it('creates with the chosen date at UTC midnight, an amount of 0 included', () => {
    expect(planExpenseSave(null, { ...complete, amount: 0 })).toEqual({
      kind: 'create',
      body: { amount: 0, description: 'Gaji harian', date: '2026-12-14T00:00:00.000Z', category: 'gaji', payment_method: 'cash' },
    });
  });

  it.each([
    ['nothing when nothing changed', {}, {}],
    ['the date at UTC midnight when another day is chosen', { date: '2026-12-13' }, { date: '2026-12-13T00:00:00.000Z' }],
    ['the amount and the method', { amount: 175_000, paymentMethod: 'qris' as const }, { amount: 175_000, payment_method: 'qris' }],
    ['the description and the category', { description: 'Air', category: 'operasional' as const }, { description: 'Air', category: 'operasional' }],
  ])('edits: %s', (_name, edits, changes) => {
    expect(planExpenseSave(EXPENSE, { ...formFromExpense(EXPENSE), ...edits })).toEqual({ kind: 'update', id: 12, changes });
  });

  it('shows a stored date as its UTC calendar date, even late in the UTC day', () => {
    expect(formFromExpense({ ...EXPENSE, date: '2026-12-14T23:30:00.000Z' }).date).toBe('2026-12-14');
    expect(formFromExpense({ ...EXPENSE, date: '', description: null, category: null, payment_method: null })).toEqual({
      amount: 150_000,
      description: '',
      date: '',
      category: '',
      paymentMethod: '',
    });
  });
});
