// The wide layout: every expense column, resizable, with edit and delete per row.
import { Spinner } from '@heroui/react';
import { LuPencil, LuTrash2 } from 'react-icons/lu';
import { ListTable } from '@/components/list/ListTable';
import { RowButton } from '@/components/list/RowButton';
import type { Expense } from '@/lib/api/records';
import { useColumnWidths } from '@/lib/list/columns';
import { formatCalendarDate } from '@/lib/format/calendarDate';
import { formatRupiah } from '@/lib/format/money';
import { EXPENSE_COLUMNS, type ExpenseColumnId } from '../expenseColumns';
import { paymentMethodText } from '../expenseTexts';
import type { ExpenseEditor } from '../useExpenseEditor';

export function ExpenseTable({ rows, editor }: { rows: readonly Expense[]; editor: ExpenseEditor }) {
  const { widths, resize } = useColumnWidths(EXPENSE_COLUMNS);
  const renderCell = (expense: Expense, column: ExpenseColumnId) => {
    switch (column) {
      case 'jumlah':
        return <span className="font-medium tabular-nums">{formatRupiah(expense.amount)}</span>;
      case 'deskripsi':
        return <span className="line-clamp-2">{expense.description ?? ''}</span>;
      case 'kategori':
        return expense.category ?? '';
      case 'metode-pembayaran':
        return paymentMethodText(expense.payment_method);
      case 'tanggal':
        return formatCalendarDate(expense.date);
      case 'aksi': {
        const deleting = editor.deletingId === expense.id;
        return (
          <span className="flex items-center gap-1">
            <RowButton label="Edit" onPress={() => editor.openEdit(expense)}>
              <LuPencil aria-hidden="true" />
            </RowButton>
            <RowButton variant="danger-soft" label="Hapus" isDisabled={deleting} onPress={() => void editor.remove(expense.id)}>
              {deleting ? <Spinner size="sm" color="current" aria-label="Menghapus" /> : <LuTrash2 aria-hidden="true" />}
            </RowButton>
          </span>
        );
      }
    }
  };
  return (
    <ListTable
      label="Daftar pengeluaran"
      columns={EXPENSE_COLUMNS}
      widths={widths}
      onResize={resize}
      rows={rows}
      rowKey={(expense) => expense.id}
      renderCell={renderCell}
    />
  );
}
