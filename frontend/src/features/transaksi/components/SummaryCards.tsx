// The four totals over the whole filtered list.
import type { TransactionPageSummary } from '@/lib/api/records';
import { formatIdNumber, formatRupiah } from '@/lib/format/formatRupiah';

export function SummaryCards({ summary }: { summary: Partial<TransactionPageSummary> | undefined }) {
  const cards = [
    { label: 'Total Transaksi', value: formatIdNumber(summary?.total ?? 0) },
    { label: 'Total Jumlah', value: formatRupiah(summary?.totalAmount ?? 0) },
    { label: 'Total Profit', value: formatRupiah(summary?.totalProfit ?? 0) },
    { label: 'Rata-rata', value: formatRupiah(summary?.average ?? 0) },
  ];
  return (
    <dl className="grid grid-cols-2 gap-3 md:grid-cols-4">
      {cards.map((card) => (
        <div key={card.label} className="rounded-xl border border-separator p-3">
          <dt className="text-sm text-muted">{card.label}</dt>
          <dd className="text-lg font-semibold" data-testid={`summary-${card.label}`}>
            {card.value}
          </dd>
        </div>
      ))}
    </dl>
  );
}
