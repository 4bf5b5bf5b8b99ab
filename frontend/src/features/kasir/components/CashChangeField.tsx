// "Uang diterima" for a cash sale and the change ("Kembalian") it gives, before the sale is confirmed.
import { useEffect, useState } from 'react';
import { NumberInputField } from '@/components/form/NumberInputField';
import { formatRupiah } from '@/features/kasir/formatting';
import { CASH_RECEIVED_LABEL, CHANGE_LABEL, SHORTFALL_LABEL, cashChange } from '@/features/kasir/cashChange';

export function CashChangeField({ total }: { total: number }) {
  const [received, setReceived] = useState<number | null>(null);
  // A recorded or cancelled sale empties the cart: the next one starts without an amount.
  useEffect(() => {
    if (total <= 0) setReceived(null);
  }, [total]);
  const change = cashChange(received, total);
  return (
    <div className="flex flex-col gap-1">
      <NumberInputField label={CASH_RECEIVED_LABEL} value={received} onChange={setReceived} minValue={0} kind="rupiah" />
      {/* The line keeps its height, so the buttons below stay where they are. */}
      <p role="status" className={`min-h-5 text-sm ${change?.kind === 'short' ? 'text-danger' : ''}`}>
        {change ? `${change.kind === 'change' ? CHANGE_LABEL : SHORTFALL_LABEL}: ${formatRupiah(change.amount)}` : ''}
      </p>
    </div>
  );
}
