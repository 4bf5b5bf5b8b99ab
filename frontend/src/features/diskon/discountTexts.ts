// Texts of the discount types: the dialog's choice and the card's badge.
import type { Choice } from '@/components/form/ChoiceField';
import type { DiscountType } from '@/lib/api/records';

export const DISCOUNT_TYPE_CHOICES: readonly Choice<DiscountType>[] = [
  { value: 'individual_item', label: 'Diskon Per Item' },
  { value: 'for_all_item', label: 'Diskon Semua Item' },
];

// Any type but the per-item one reads as a discount on the whole sale.
export function discountBadge(type: string): string {
  return type === 'individual_item' ? 'Per Item' : 'Semua Item';
}
