// Texts of amounts and times on the cashier page.
import type { SalesPaymentMethod } from '@/lib/api/records';

const rupiahNumber = new Intl.NumberFormat('id-ID', { maximumFractionDigits: 2 });

// Indonesian digit grouping: 29000 → "29.000"; fractions keep at most two digits.
export function formatAmount(value: number): string {
  return rupiahNumber.format(value);
}

// "Rp" and its figure are joined by a no-break space: an amount never wraps inside.
export function formatRupiah(value: number): string {
  return `Rp\u00a0${formatAmount(value)}`;
}

// A number and the word after it ("250 ml", "2 pcs") stay on one line in a product's name.
const NUMBER_THEN_WORD = /(\d)[ \t]+(?=\p{L})/gu;

export function productNameText(name: string): string {
  return name.replace(NUMBER_THEN_WORD, '$1\u00a0');
}

export const PAYMENT_METHODS: readonly { value: SalesPaymentMethod; label: string }[] = [
  { value: 'cash', label: 'Cash' },
  { value: 'qris', label: 'QRIS' },
  { value: 'transfer_bank', label: 'Transfer Bank' },
  { value: 'kredit', label: 'Kredit' },
];

export function paymentMethodLabel(value: string | null | undefined): string {
  return PAYMENT_METHODS.find((method) => method.value === value)?.label ?? String(value ?? '');
}

export { localMinuteText, parseLocalMinute } from '@/lib/format/localMinute';

export function saleAnnouncement(sale: { id: number; sync_status?: string }): string {
  return sale.sync_status === 'pending'
    ? `Transaksi lokal #${Math.abs(sale.id)} tersimpan di perangkat. Menunggu sync ke server.`
    : `Transaksi #${sale.id} telah tersimpan.`;
}

export const CART_WIDTH = { initial: 42, min: 20, max: 60 } as const;

// The cart panel's width in percent of the row while its left edge is dragged to pointer x.
export function draggedCartWidth(rowLeft: number, rowWidth: number, pointerX: number): number {
  if (rowWidth <= 0) return CART_WIDTH.initial;
  const percent = ((rowWidth - (pointerX - rowLeft)) / rowWidth) * 100;
  return Math.min(CART_WIDTH.max, Math.max(CART_WIDTH.min, percent));
}
