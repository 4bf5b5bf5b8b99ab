// The checkout body and the rule of its idempotency key.
import type { CheckoutRequest, SalesPaymentMethod } from '@/lib/api/records';
import type { CartLine } from './cartLines';
import { directFields, type DiscountState } from './discountRules';

export type CheckoutBody = Omit<CheckoutRequest, 'idempotency_key' | 'offline_receipt'>;

export interface CheckoutAttempt {
  text: string;
  key: string;
}

export const CHECKOUT_FAILED_TEXT = 'Pembayaran belum berhasil disimpan. Silakan coba kembali.';

export function checkoutBody(
  cart: CartLine[],
  discount: DiscountState,
  paymentMethod: SalesPaymentMethod,
  saleTime: Date | null,
): CheckoutBody {
  const body: CheckoutBody = {
    items: cart.map((line) => ({ product_id: line.product_id, quantity: line.quantity })),
    payment_method: paymentMethod,
  };
  const code = discount.code.trim();
  if (discount.mode === 'kode' && code) body.discount_code = code;
  Object.assign(body, directFields(cart, discount));
  if (saleTime) body.created_at = saleTime.toISOString();
  return body;
}

// An unchanged body keeps the remembered key, so a retried sale is recorded once; any change draws a new one.
export function nextAttempt(last: CheckoutAttempt | null, body: CheckoutBody, drawKey: () => string): CheckoutAttempt {
  const text = JSON.stringify(body);
  return last && last.text === text ? last : { text, key: drawKey() };
}
