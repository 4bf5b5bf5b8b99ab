// Categories and payment methods of expenses, in the order offered, shown with a capital first letter.
import type { Choice } from '@/components/form/ChoiceField';
import type { ExpenseCategory, ExpensePaymentMethod } from '@/lib/api/records';

const capitalized = <T extends string>(value: T): Choice<T> => ({ value, label: value.charAt(0).toUpperCase() + value.slice(1) });

export const EXPENSE_CATEGORY_CHOICES: readonly Choice<ExpenseCategory>[] = (
  ['tagihan', 'operasional', 'pembelian', 'gaji', 'lainnya'] as const
).map(capitalized);

export const EXPENSE_PAYMENT_CHOICES: readonly Choice<ExpensePaymentMethod>[] = (['cash', 'qris', 'transfer', 'kartu'] as const).map(
  capitalized,
);

// The method as the dialog shows it; another value unchanged, "-" when there is none.
export function paymentMethodText(method: string | null | undefined): string {
  if (!method) return '-';
  return EXPENSE_PAYMENT_CHOICES.find((choice) => choice.value === method)?.label ?? method;
}
