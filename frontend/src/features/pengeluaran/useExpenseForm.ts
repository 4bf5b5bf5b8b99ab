// State of the expense dialog: its fields, filled afresh whenever it opens or its expense changes, and the save.
import { useCallback, useEffect, useRef, useState } from 'react';
import { createExpense, updateExpense } from '@/lib/api/expenses';
import type { Expense } from '@/lib/api/records';
import { emptyExpenseForm, formFromExpense, planExpenseSave, SAVE_FAILED_TEXT, type ExpenseFormValues } from './expenseForm';

export interface ExpenseFormOptions {
  expense: Expense | null;
  isOpen: boolean;
  onClose: () => void;
  onSuccess: () => void;
}

export function useExpenseForm({ expense, isOpen, onClose, onSuccess }: ExpenseFormOptions) {
  const [values, setValues] = useState<ExpenseFormValues>(() => formFromExpense(expense));
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  // Rises with each opening, so a failure of an earlier one says nothing to the present one.
  const session = useRef(0);
  const latest = useRef({ onClose, onSuccess });
  latest.current = { onClose, onSuccess };

  useEffect(() => {
    session.current += 1;
    setValues(formFromExpense(expense));
  }, [isOpen, expense]);

  const setField = useCallback(<K extends keyof ExpenseFormValues>(key: K, value: ExpenseFormValues[K]) => {
    setValues((current) => ({ ...current, [key]: value }));
  }, []);

  const requestClose = () => {
    if (savingRef.current) return;
    if (!expense) setValues(emptyExpenseForm());
    latest.current.onClose();
  };

  const save = async () => {
    if (savingRef.current) return;
    const plan = planExpenseSave(expense, values);
    if (plan.kind === 'refuse') {
      window.alert(plan.text);
      return;
    }
    const current = session.current;
    savingRef.current = true;
    setSaving(true);
    try {
      if (plan.kind === 'create') await createExpense(plan.body);
      else await updateExpense(plan.id, plan.changes);
      savingRef.current = false;
      setSaving(false);
      latest.current.onSuccess();
      latest.current.onClose();
      setValues(emptyExpenseForm());
    } catch {
      if (session.current === current) window.alert(SAVE_FAILED_TEXT);
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  return { editing: expense !== null, values, setField, saving, save, requestClose };
}
