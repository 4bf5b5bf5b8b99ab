import { apiUrl } from './api';
import { readResourcePage, type PageOptions } from './readResourcePage';
import type { Expense, ExpenseInput, ExpensePageSummary, PageResult } from './records';
import { requestJson, requestNothing } from './request';

const EXPENSES_URL = apiUrl('/expenses');

export function pageExpenses(options: PageOptions = {}): Promise<PageResult<Expense, ExpensePageSummary>> {
  return readResourcePage(EXPENSES_URL, options);
}

export function createExpense(body: ExpenseInput): Promise<Expense> {
  return requestJson(EXPENSES_URL, { method: 'POST', json: body, failure: 'Failed to create expense' });
}

export function updateExpense(id: number, body: Partial<ExpenseInput>): Promise<Expense> {
  return requestJson(`${EXPENSES_URL}/${id}`, { method: 'PATCH', json: body, failure: 'Failed to update expense' });
}

export function deleteExpense(id: number): Promise<void> {
  return requestNothing(`${EXPENSES_URL}/${id}`, { method: 'DELETE', failure: 'Failed to delete expense' });
}
