// Total, payment method and time of a sale in its detail.
import type { Transaction } from '@/lib/api/records';
import { formatDateTime } from '@/lib/format/formatDateTime';
import { formatRupiah } from '@/lib/format/formatRupiah';
import { paymentLabel } from '@/features/transaksi/transactionTexts';

export function SaleSummary({ sale }: { sale: Transaction }) {
  return (
    <dl className="grid grid-cols-[auto_1fr] gap-x-3 gap-y-1 text-sm">
      <dt className="text-base font-semibold">Total:</dt>
      <dd className="text-right text-base font-semibold" data-testid="detail-total">
        {formatRupiah(sale.total_amount)}
      </dd>
      {sale.payment_method ? (
        <>
          <dt>Metode Pembayaran:</dt>
          <dd className="text-right">{paymentLabel(sale.payment_method)}</dd>
        </>
      ) : null}
      <dt className="col-span-2 text-muted">{`Created: ${formatDateTime(sale.created_at)}`}</dt>
    </dl>
  );
}
