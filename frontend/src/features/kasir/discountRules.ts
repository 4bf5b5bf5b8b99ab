// The one discount of a sale: by code (looked up) or direct (percent or amount), and its amount.
import type { Discount } from '@/lib/api/records';
import { bundleLineTotal, cartSubtotal, type CartLine } from './cartLines';

export type DiscountMode = 'kode' | 'direct';
export type DirectKind = 'percent' | 'amount';

// A looked-up discount remembers the code it was found for.
export interface FoundDiscount {
  code: string;
  discount: Discount;
}

export interface DiscountState {
  mode: DiscountMode;
  code: string;
  found: FoundDiscount | null;
  lookingUp: boolean;
  lookupError: string;
  kind: DirectKind;
  value: number | null;
}

export const INITIAL_DISCOUNT: DiscountState = Object.freeze({
  mode: 'kode',
  code: '',
  found: null,
  lookingUp: false,
  lookupError: '',
  kind: 'percent',
  value: 0,
}) as DiscountState;

export const LOOKUP_FAILED_TEXT = 'Kode diskon tidak valid';
export const CHECK_CODE_TEXT = 'Periksa kode diskon sebelum memproses pembayaran.';
export const MAX_PERCENT = 100;

// The found discount only while it belongs to the code now typed: between an edit and the next
// lookup the previous code's discount must not count.
export function currentCodeDiscount(state: DiscountState): Discount | null {
  if (state.mode !== 'kode' || !state.found) return null;
  return state.found.code === state.code.trim() ? state.found.discount : null;
}

function directValue(state: DiscountState): number {
  const value = state.value;
  return value === null || !Number.isFinite(value) || value <= 0 ? 0 : value;
}

export function discountAmount(cart: CartLine[], state: DiscountState): number {
  const subtotal = cartSubtotal(cart);
  if (state.mode === 'direct') {
    const value = directValue(state);
    if (value === 0) return 0;
    return state.kind === 'percent' ? (subtotal * Math.min(MAX_PERCENT, value)) / 100 : Math.min(value, subtotal);
  }
  const discount = currentCodeDiscount(state);
  if (!discount) return 0;
  if (discount.type === 'for_all_item') return (subtotal * discount.percentage) / 100;
  if (discount.type === 'individual_item') {
    const base = cart
      .filter((line) => line.product_id === discount.product_id)
      .reduce((sum, line) => sum + bundleLineTotal(line.product, line.quantity), 0);
    return (base * discount.percentage) / 100;
  }
  return 0;
}

export function discountLabel(state: DiscountState): string {
  if (state.mode === 'direct') {
    return state.kind === 'percent' ? `Diskon (${Math.min(MAX_PERCENT, directValue(state))}%):` : 'Diskon:';
  }
  return `Diskon (${currentCodeDiscount(state)?.percentage ?? 0}%):`;
}

// Whether checkout must stop so that the cashier checks the code first.
export function codeNeedsChecking(state: DiscountState): boolean {
  if (state.mode !== 'kode' || state.code.trim() === '') return false;
  return state.lookingUp || state.lookupError !== '' || currentCodeDiscount(state) === null;
}

export function appliedCodeText(state: DiscountState): string | null {
  const discount = currentCodeDiscount(state);
  if (!discount || state.lookupError) return null;
  return `Diskon ${discount.percentage}% diterapkan${discount.type === 'individual_item' ? ' untuk item tertentu' : ''}`;
}

export function directFields(cart: CartLine[], state: DiscountState): { discount_percent?: number; discount_amount?: number } {
  if (state.mode !== 'direct' || discountAmount(cart, state) <= 0) return {};
  const value = directValue(state);
  return state.kind === 'percent'
    ? { discount_percent: Math.min(MAX_PERCENT, value) }
    : { discount_amount: Math.min(value, cartSubtotal(cart)) };
}
