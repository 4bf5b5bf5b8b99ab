// A sale's profit: green above 0, red below 0.
import { formatRupiah } from '@/lib/format/formatRupiah';

export function profitClass(profit: number): string {
  if (profit > 0) return 'text-success';
  if (profit < 0) return 'text-danger';
  return '';
}

export function ProfitText({ profit }: { profit: number }) {
  return <span className={profitClass(profit)}>{formatRupiah(profit)}</span>;
}
