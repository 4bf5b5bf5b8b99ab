// The narrow layout: one card an expense, with its edit and delete buttons.
import { Spinner } from '@heroui/react';
import { LuPencil, LuTrash2 } from 'react-icons/lu';
import { RowButton } from '@/components/list/RowButton';
import type { Expense } from '@/lib/api/records';
import { formatCalendarDate } from '@/lib/format/calendarDate';
import { formatRupiah } from '@/lib/format/money';
import type { ExpenseEditor } from '../useExpenseEditor';

// Category and method as stored, whichever of them is there.
export function expenseCardLine(expense: Expense): string {
  return [expense.category, expense.payment_method].filter(Boolean).join(' · ');
}

export function ExpenseCards({ rows, editor }: { rows: readonly Expense[]; editor: ExpenseEditor }) {
  return (
    <ul className="flex flex-col gap-2" aria-label="Daftar pengeluaran">
      {rows.map((expense) => {
        const deleting = editor.deletingId === expense.id;
        return (
          <li key={expense.id} className="flex items-start gap-3 rounded-xl border border-separator bg-surface p-3" data-testid="expense-card">
            <div className="flex min-w-0 flex-1 flex-col gap-0.5">
              <div className="flex items-center justify-between gap-2">
                <span className="whitespace-nowrap font-semibold tabular-nums">{formatRupiah(expense.amount)}</span>
                <span className="shrink-0 text-xs text-muted">{formatCalendarDate(expense.date)}</span>
              </div>
              <span className="truncate text-sm">{expense.description ?? ''}</span>
              <span className="truncate text-xs text-muted">{expenseCardLine(expense)}</span>
            </div>
            <span className="flex shrink-0 items-center gap-1">
              <RowButton label={`Edit pengeluaran ${expense.id}`} onPress={() => editor.openEdit(expense)}>
                <LuPencil aria-hidden="true" />
              </RowButton>
              <RowButton
                variant="danger-soft"
                label={`Hapus pengeluaran ${expense.id}`}
                isDisabled={deleting}
                onPress={() => void editor.remove(expense.id)}
              >
                {deleting ? <Spinner size="sm" color="current" aria-label="Menghapus" /> : <LuTrash2 aria-hidden="true" />}
              </RowButton>
            </span>
          </li>
        );
      })}
    </ul>
  );
}
