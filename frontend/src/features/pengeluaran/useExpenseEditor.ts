// The page's actions on expenses: the dialog (create, or edit the listed record) and deleting after a confirmation.
import { useCallback } from 'react';
import { deleteExpense } from '@/lib/api/expenses';
import type { Expense } from '@/lib/api/records';
import { useRecordEditor } from '@/lib/hooks/useRecordEditor';

export const DELETE_CONFIRM_TEXT = 'Apakah Anda yakin ingin menghapus pengeluaran ini?';
export const DELETE_FAILED_TEXT = 'Gagal menghapus pengeluaran';
const DELETION = { deleteRecord: deleteExpense, confirmText: DELETE_CONFIRM_TEXT, failedText: DELETE_FAILED_TEXT };

export function useExpenseEditor(onListChanged: () => void) {
  const { openWith, ...editor } = useRecordEditor<Expense>(DELETION, onListChanged);
  const openCreate = useCallback(() => openWith(null), [openWith]);
  return { ...editor, openCreate, openEdit: openWith };
}

export type ExpenseEditor = ReturnType<typeof useExpenseEditor>;
