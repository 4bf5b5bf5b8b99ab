// The page's actions on expenses: the dialog (create, or edit the listed record) and deleting after a confirmation.
import { useCallback, useEffect, useRef, useState } from 'react';
import { deleteExpense } from '@/lib/api/expenses';
import type { Expense } from '@/lib/api/records';
import { useOrganization } from '@/lib/organization/OrganizationProvider';

export const DELETE_CONFIRM_TEXT = 'Apakah Anda yakin ingin menghapus pengeluaran ini?';
export const DELETE_FAILED_TEXT = 'Gagal menghapus pengeluaran';

export function useExpenseEditor(onListChanged: () => void) {
  const { organizationChangeKey } = useOrganization();
  const [dialogOpen, setDialogOpen] = useState(false);
  const [editing, setEditing] = useState<Expense | null>(null);
  const [deletingId, setDeletingId] = useState<number | null>(null);
  const listChanged = useRef(onListChanged);
  listChanged.current = onListChanged;

  const openCreate = useCallback(() => {
    setEditing(null);
    setDialogOpen(true);
  }, []);

  const openEdit = useCallback((expense: Expense) => {
    setEditing(expense);
    setDialogOpen(true);
  }, []);

  const closeDialog = useCallback(() => {
    setDialogOpen(false);
    setEditing(null);
  }, []);

  // Another store: the dialog belonged to the previous one.
  const store = useRef(organizationChangeKey);
  useEffect(() => {
    if (store.current === organizationChangeKey) return;
    store.current = organizationChangeKey;
    closeDialog();
  }, [organizationChangeKey, closeDialog]);

  const remove = useCallback(async (id: number) => {
    if (!window.confirm(DELETE_CONFIRM_TEXT)) return;
    setDeletingId(id);
    try {
      await deleteExpense(id);
      listChanged.current();
    } catch {
      window.alert(DELETE_FAILED_TEXT);
    } finally {
      setDeletingId((current) => (current === id ? null : current));
    }
  }, []);

  return { dialogOpen, editing, deletingId, openCreate, openEdit, closeDialog, remove };
}

export type ExpenseEditor = ReturnType<typeof useExpenseEditor>;
