// Texts of a sale shared by the list, the detail and the edit dialog.
import type { SalesPaymentMethod } from '@/lib/api/records';

// A sale recorded on this device and not yet synchronised carries a negative id.
export function transactionIdText(id: number): string {
  return id < 0 ? `Lokal-${Math.abs(id)}` : String(id);
}

const LIST_PAYMENT_LABELS: Record<SalesPaymentMethod, string> = {
  cash: 'Cash',
  qris: 'Qris',
  transfer_bank: 'Transfer Bank',
  kredit: 'Kredit',
};

// Label in lists and the detail: an unknown method as it is stored, none as "-".
export function paymentLabel(value: string | null | undefined): string {
  if (!value) return '-';
  return LIST_PAYMENT_LABELS[value as SalesPaymentMethod] ?? value;
}

export const EDIT_PAYMENT_METHODS: readonly { value: SalesPaymentMethod; label: string }[] = [
  { value: 'cash', label: 'Cash' },
  { value: 'qris', label: 'QRIS' },
  { value: 'transfer_bank', label: 'Transfer Bank' },
  { value: 'kredit', label: 'Kredit' },
];

export const PRINT_FAILED_TEXT = 'Struk belum dapat dicetak. Silakan coba lagi.';
export const DETAIL_LOAD_FAILED_TEXT = 'Detail transaksi belum dapat dimuat. Silakan coba lagi.';

export function failureMessage(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message ? failure.message : fallback;
}

export function isAbort(failure: unknown): boolean {
  return failure instanceof Error && failure.name === 'AbortError';
}
