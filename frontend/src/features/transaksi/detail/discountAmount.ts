// The reduction the detail shows beside a sale's discount code, worked out from its stored lines.
import type { Discount, TransactionItem } from '@/lib/api/records';
import { DIRECT_PREFIX } from '@/features/transaksi/parseDiscountLabel';

type Line = Pick<TransactionItem, 'product_id' | 'quantity' | 'price'>;

const FULL_PERCENT = 100;

export function itemsSubtotal(items: readonly Line[]): number {
  return items.reduce((sum, item) => sum + item.price * item.quantity, 0);
}

// Null when nothing is to be shown: a direct discount, a code not (yet) found, or a reduction that
// the stored lines cannot tell.
export function discountAmount(text: string | null, items: readonly Line[], code: Discount | null): number | null {
  if (!text || text.startsWith(DIRECT_PREFIX) || !code) return null;
  const percent = code.percentage;
  if (code.type === 'for_all_item') return (itemsSubtotal(items) * percent) / FULL_PERCENT;
  if (code.type !== 'individual_item') return null;
  // A per-item code already lowered the stored unit prices of its product's lines to price × (100 − p) / 100,
  // so the reduction is price × p / (100 − p) per unit; at 100 % the original price is lost.
  if (percent >= FULL_PERCENT || percent <= 0) return null;
  const reduced = items
    .filter((item) => item.product_id === code.product_id)
    .reduce((sum, item) => sum + (item.quantity * item.price * percent) / (FULL_PERCENT - percent), 0);
  return Math.round(reduced);
}
