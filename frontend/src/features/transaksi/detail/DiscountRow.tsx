// "Discount: <text>" with the code's percentage once looked up, and the reduction on the right.
import type { TransactionItem } from '@/lib/api/records';
import { formatRupiah } from '@/lib/format/formatRupiah';
import { discountAmount } from './discountAmount';
import type { TransactionDetail } from './useTransactionDetail';

export interface DiscountRowProps {
  text: string;
  items: TransactionItem[];
  lookup: TransactionDetail['codeLookup'];
}

export function DiscountRow({ text, items, lookup }: DiscountRowProps) {
  const amount = discountAmount(text, items, lookup?.discount ?? null);
  return (
    <div className="flex items-center justify-between text-sm" data-testid="detail-discount">
      <span>
        {`Discount: ${text}`}
        {lookup?.loading ? <span className="ml-2 text-muted">(Loading...)</span> : null}
        {lookup?.discount ? <span className="ml-2">{`(${lookup.discount.percentage}%)`}</span> : null}
      </span>
      {amount !== null && amount > 0 ? <span>{`-${formatRupiah(amount)}`}</span> : null}
    </div>
  );
}
