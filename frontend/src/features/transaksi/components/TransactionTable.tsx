// The wide layout's table of sales, with resizable columns.
import { Chip } from '@heroui/react';
import { ResizableColumnHeader } from '@/components/list/ResizableColumnHeader';
import type { TransactionRow } from '@/lib/api/records';
import { formatDateTime } from '@/lib/format/formatDateTime';
import { formatRupiah } from '@/lib/format/formatRupiah';
import { paymentLabel, transactionIdText } from '@/features/transaksi/transactionTexts';
import { ProfitText } from './ProfitText';
import { TRANSACTION_COLUMNS, type ColumnId } from './transactionColumns';
import { TransactionRowMenu, type RowActions } from './TransactionRowMenu';

export interface TransactionTableProps {
  rows: TransactionRow[];
  widths: Record<ColumnId, number>;
  onResize: (columnId: string, width: number) => void;
  actions: RowActions;
}

function Cells({ row, actions }: { row: TransactionRow; actions: RowActions }) {
  return (
    <>
      <td className="px-3 py-2">
        <span className="flex flex-wrap items-center gap-2">
          {transactionIdText(row.id)}
          {row.voided_at ? (
            <Chip size="sm" color="danger" variant="soft">
              Dibatalkan
            </Chip>
          ) : null}
        </span>
      </td>
      <td className="px-3 py-2">{row.item_count}</td>
      <td className="px-3 py-2">{formatRupiah(row.total_amount)}</td>
      <td className="px-3 py-2">{row.profit === null ? '-' : <ProfitText profit={row.profit} />}</td>
      <td className="truncate px-3 py-2">{row.discount || '-'}</td>
      <td className="px-3 py-2">{paymentLabel(row.payment_method)}</td>
      <td className="px-3 py-2">{formatDateTime(row.created_at)}</td>
      <td className="px-3 py-1">
        <TransactionRowMenu row={row} actions={actions} />
      </td>
    </>
  );
}

export function TransactionTable({ rows, widths, onResize, actions }: TransactionTableProps) {
  return (
    <div className="visible-scrollbar overflow-x-auto rounded-xl border border-separator">
      <table className="table-fixed border-collapse text-sm" aria-label="Daftar transaksi">
        <thead>
          <tr className="bg-surface-secondary text-left">
            {TRANSACTION_COLUMNS.map((column) => (
              <ResizableColumnHeader
                key={column.id}
                columnId={column.id}
                width={widths[column.id]}
                minWidth={column.min}
                maxWidth={column.max}
                onResize={onResize}
                isHeader
                className="px-3 py-2 font-medium"
              >
                {column.header}
              </ResizableColumnHeader>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.id} className="border-t border-separator">
              <Cells row={row} actions={actions} />
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
