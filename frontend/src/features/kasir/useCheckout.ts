// One checkout at a time, with the remembered attempt that keeps a retried sale's idempotency key.
import { useCallback, useRef, useState } from 'react';
import type { SalesPaymentMethod, Transaction } from '@/lib/api/records';
import { createTransaction } from '@/lib/api/transactions';
import type { CartLine } from './cartLines';
import { CHECKOUT_FAILED_TEXT, checkoutBody, nextAttempt, type CheckoutAttempt } from './checkoutRequest';
import { CHECK_CODE_TEXT, codeNeedsChecking, type DiscountState } from './discountRules';

export interface CheckoutInput {
  cart: CartLine[];
  discount: DiscountState;
  paymentMethod: SalesPaymentMethod;
  saleTime: Date | null;
}

export interface CheckoutHandlers {
  // The store the page works for; a sale answered after it changed leaves the page alone.
  storeKey: string;
  onRecorded: (sale: Transaction) => void;
  onCodeNeedsChecking: () => void;
}

function failureMessage(failure: unknown): string {
  if (failure instanceof Error && failure.message) return failure.message;
  if (typeof failure === 'string' && failure) return failure;
  return CHECKOUT_FAILED_TEXT;
}

export function useCheckout(handlers: CheckoutHandlers) {
  const [processing, setProcessing] = useState(false);
  const [checkoutError, setCheckoutError] = useState('');
  const running = useRef(false);
  const lastAttempt = useRef<CheckoutAttempt | null>(null);
  const latest = useRef(handlers);
  latest.current = handlers;

  const checkout = useCallback(async ({ cart, discount, paymentMethod, saleTime }: CheckoutInput) => {
    if (cart.length === 0 || running.current) return;
    if (codeNeedsChecking(discount)) {
      setCheckoutError(CHECK_CODE_TEXT);
      latest.current.onCodeNeedsChecking();
      return;
    }
    running.current = true;
    setProcessing(true);
    setCheckoutError('');
    const startedFor = latest.current.storeKey;
    try {
      const body = checkoutBody(cart, discount, paymentMethod, saleTime);
      const attempt = nextAttempt(lastAttempt.current, body, () => crypto.randomUUID());
      lastAttempt.current = attempt;
      const sale = await createTransaction({ ...body, idempotency_key: attempt.key });
      lastAttempt.current = null;
      if (latest.current.storeKey !== startedFor) return;
      latest.current.onRecorded(sale);
    } catch (failure) {
      if (latest.current.storeKey === startedFor) setCheckoutError(failureMessage(failure));
    } finally {
      running.current = false;
      setProcessing(false);
    }
  }, []);

  // An emptied or cancelled cart must not lend its key to a later, identical cart.
  const forgetAttempt = useCallback(() => {
    lastAttempt.current = null;
  }, []);

  return { checkout, processing, checkoutError, setCheckoutError, forgetAttempt };
}
