// The expense dialog's values and what a save sends: the whole expense when creating, only the fields
// that differ from the listed expense when editing (the date compared as a calendar date).
import type { Expense, ExpenseCategory, ExpenseInput, ExpensePaymentMethod } from '@/lib/api/records';
import { calendarDateInstant, isCalendarDate, localToday, storedCalendarDate } from './expenseDates';

export const REQUIRED_FIELDS_TEXT = 'Harap isi semua field yang wajib';
export const SAVE_FAILED_TEXT = 'Gagal menyimpan pengeluaran';

export interface ExpenseFormValues {
  // null while the field is empty.
  amount: number | null;
  description: string;
  // YYYY-MM-DD, '' while empty.
  date: string;
  category: ExpenseCategory | '';
  paymentMethod: ExpensePaymentMethod | '';
}

export function emptyExpenseForm(now: Date = new Date()): ExpenseFormValues {
  return { amount: 0, description: '', date: localToday(now), category: '', paymentMethod: '' };
}

export function formFromExpense(expense: Expense | null, now: Date = new Date()): ExpenseFormValues {
  if (!expense) return emptyExpenseForm(now);
  return {
    amount: expense.amount ?? null,
    description: expense.description ?? '',
    date: storedCalendarDate(expense.date),
    category: expense.category ?? '',
    paymentMethod: expense.payment_method ?? '',
  };
}

export type ExpenseSave =
  | { kind: 'refuse'; text: string }
  | { kind: 'create'; body: ExpenseInput }
  | { kind: 'update'; id: number; changes: Partial<ExpenseInput> };

export function planExpenseSave(expense: Expense | null, values: ExpenseFormValues): ExpenseSave {
  const { amount, description, date, category, paymentMethod } = values;
  if (amount === null || description.trim() === '' || !isCalendarDate(date) || category === '' || paymentMethod === '') {
    return { kind: 'refuse', text: REQUIRED_FIELDS_TEXT };
  }
  if (!expense) {
    return {
      kind: 'create',
      body: { amount, description, date: calendarDateInstant(date), category, payment_method: paymentMethod },
    };
  }
  // The update may be empty: it still goes out.
  const changes: Partial<ExpenseInput> = {};
  if (amount !== expense.amount) changes.amount = amount;
  if (description !== (expense.description ?? '')) changes.description = description;
  if (date !== storedCalendarDate(expense.date)) changes.date = calendarDateInstant(date);
  if (category !== (expense.category ?? '')) changes.category = category;
  if (paymentMethod !== (expense.payment_method ?? '')) changes.payment_method = paymentMethod;
  return { kind: 'update', id: expense.id, changes };
}
