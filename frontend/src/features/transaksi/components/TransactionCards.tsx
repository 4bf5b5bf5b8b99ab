// The narrow layout's list of sales: each card opens the sale's detail.
import type { KeyboardEvent, SyntheticEvent } from 'react';
import type { TransactionRow } from '@/lib/api/records';
import { formatDateTime } from '@/lib/format/formatDateTime';
import { formatRupiah } from '@/lib/format/formatRupiah';
import { paymentLabel, transactionIdText } from '@/features/transaksi/transactionTexts';
import { ProfitText } from './ProfitText';
import { TransactionRowMenu, type RowActions } from './TransactionRowMenu';

// Presses inside the menu (its popover included, which React bubbles through) never open the detail.
const keepInside = (event: SyntheticEvent) => event.stopPropagation();

function TransactionCard({ row, actions }: { row: TransactionRow; actions: RowActions }) {
  const id = transactionIdText(row.id);
  const open = () => actions.onDetail(row.id);
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget || (event.key !== 'Enter' && event.key !== ' ')) return;
    event.preventDefault();
    open();
  };
  return (
    <div
      role="button"
      tabIndex={0}
      aria-label={`View transaction ${id}`}
      onClick={open}
      onKeyDown={onKeyDown}
      className="flex cursor-pointer flex-col gap-1 rounded-xl border border-separator p-3 text-sm outline-none focus-visible:ring-2 focus-visible:ring-accent"
    >
      <div className="flex items-center justify-between gap-2">
        <span className="font-semibold">{`#${id}`}</span>
        <span className="flex items-center gap-1">
          <span className="text-muted">{formatDateTime(row.created_at)}</span>
          <span onClick={keepInside} onKeyDown={keepInside} onPointerDown={keepInside}>
            <TransactionRowMenu row={row} actions={actions} />
          </span>
        </span>
      </div>
      <div>
        {`${row.item_count} brg · ${formatRupiah(row.total_amount)}`}
        {row.profit === null ? null : (
          <>
            {' · '}
            <ProfitText profit={row.profit} />
          </>
        )}
        {` · ${paymentLabel(row.payment_method)}`}
        {row.discount ? ` · ${row.discount}` : null}
      </div>
    </div>
  );
}

export function TransactionCards({ rows, actions }: { rows: TransactionRow[]; actions: RowActions }) {
  return (
    <ul className="flex flex-col gap-2" aria-label="Daftar transaksi">
      {rows.map((row) => (
        <li key={row.id}>
          <TransactionCard row={row} actions={actions} />
        </li>
      ))}
    </ul>
  );
}
