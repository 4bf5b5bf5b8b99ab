// Record drafts of an assistant answer: read field by field into a product, expense or sale draft, and the
// rules of a draft that is complete enough to price and save.
import { isCalendarDate, isPlainObject } from './answerValues';

export const expenseCategories = ['tagihan', 'operasional', 'pembelian', 'gaji', 'lainnya'] as const;
export const expensePaymentMethods = ['cash', 'qris', 'transfer', 'kartu'] as const;
// The values with which the cashier records a sale.
export const salePaymentMethods = ['cash', 'qris', 'transfer_bank', 'kredit'] as const;

export type ExpenseCategory = (typeof expenseCategories)[number];
export type ExpensePaymentMethod = (typeof expensePaymentMethods)[number];
export type SalePaymentMethod = (typeof salePaymentMethods)[number];

export interface ProductDraftValues {
  name: string;
  price: number | null;
  cogs: number | null;
  stock: number | null;
  description: string;
}

export interface ExpenseDraftValues {
  description: string;
  amount: number | null;
  date: string;
  category: ExpenseCategory | '';
  payment_method: ExpensePaymentMethod | '';
}

export interface SaleDraftItemValues {
  name: string;
  product_id: number | null;
  product_variation_id: number | null;
  quantity: number | null;
}

export interface SaleDraftValues {
  date: string;
  payment_method: SalePaymentMethod | '';
  discount_amount: number | null;
  source_total: number | null;
  items: SaleDraftItemValues[];
}

export type AiDraft =
  | { kind: 'product'; values: ProductDraftValues }
  | { kind: 'expense'; values: ExpenseDraftValues }
  | { kind: 'sale'; values: SaleDraftValues };

export type AiDraftKind = AiDraft['kind'];

export const MAX_ANSWER_DRAFTS = 10;
export const MAX_SALE_LINES = 30;
export const MAX_DRAFT_AMOUNT = 1_000_000_000_000;
export const MAX_DRAFT_COUNT = 100_000_000;
export const NAME_LIMIT = 160;
export const DESCRIPTION_LIMIT = 1_000;
const DATE_LENGTH = 10;

export function draftText(value: unknown, limit: number): string {
  return typeof value === 'string' ? value.trim().slice(0, limit) : '';
}

// A number from 0 to a trillion; anything else, numeric texts included, is none.
export function draftAmount(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 && value <= MAX_DRAFT_AMOUNT ? value : null;
}

export function draftCount(value: unknown): number | null {
  const amount = draftAmount(value);
  return amount !== null && Number.isInteger(amount) && amount <= MAX_DRAFT_COUNT ? amount : null;
}

function positiveCount(value: unknown): number | null {
  const count = draftCount(value);
  return count !== null && count > 0 ? count : null;
}

export function draftDate(value: unknown): string {
  if (typeof value !== 'string') return '';
  const text = value.trim().slice(0, DATE_LENGTH);
  return isCalendarDate(text) ? text : '';
}

function draftChoice<T extends string>(value: unknown, allowed: readonly T[]): T | '' {
  return typeof value === 'string' && (allowed as readonly string[]).includes(value) ? (value as T) : '';
}

function normalizeSaleItem(value: Record<string, unknown>): SaleDraftItemValues {
  return {
    name: draftText(value.name, NAME_LIMIT),
    product_id: positiveCount(value.product_id),
    product_variation_id: positiveCount(value.product_variation_id),
    quantity: positiveCount(value.quantity),
  };
}

// One draft read field by field, or null when it cannot be a draft at all.
export function normalizeAiDraft(entry: unknown): AiDraft | null {
  if (!isPlainObject(entry) || !isPlainObject(entry.values)) return null;
  const v = entry.values;
  switch (entry.kind) {
    case 'product':
      return {
        kind: 'product',
        values: {
          name: draftText(v.name, NAME_LIMIT),
          price: draftAmount(v.price),
          cogs: draftAmount(v.cogs),
          stock: draftCount(v.stock),
          description: draftText(v.description, DESCRIPTION_LIMIT),
        },
      };
    case 'expense':
      return {
        kind: 'expense',
        values: {
          description: draftText(v.description, DESCRIPTION_LIMIT),
          amount: draftAmount(v.amount),
          date: draftDate(v.date),
          category: draftChoice(v.category, expenseCategories),
          payment_method: draftChoice(v.payment_method, expensePaymentMethods),
        },
      };
    case 'sale': {
      const items = v.items;
      if (!Array.isArray(items) || items.length < 1 || items.length > MAX_SALE_LINES) return null;
      return {
        kind: 'sale',
        values: {
          date: draftDate(v.date),
          payment_method: draftChoice(v.payment_method, salePaymentMethods),
          discount_amount: draftAmount(v.discount_amount),
          source_total: draftAmount(v.source_total),
          items: items.filter(isPlainObject).map(normalizeSaleItem),
        },
      };
    }
    default:
      return null;
  }
}

// The accepted drafts of an answer, at most ten, each a fresh copy.
export function normalizeAiDrafts(value: unknown): AiDraft[] {
  if (!Array.isArray(value)) return [];
  return value
    .slice(0, MAX_ANSWER_DRAFTS)
    .map(normalizeAiDraft)
    .filter((draft): draft is AiDraft => draft !== null);
}

export function isAiDraftComplete(draft: AiDraft): boolean {
  switch (draft.kind) {
    case 'product': {
      const v = draft.values;
      return v.name !== '' && v.price !== null && v.cogs !== null && v.stock !== null;
    }
    case 'expense': {
      const v = draft.values;
      return v.description !== '' && v.amount !== null && isCalendarDate(v.date) && v.category !== '' && v.payment_method !== '';
    }
    case 'sale': {
      const v = draft.values;
      return (
        isCalendarDate(v.date) &&
        v.payment_method !== '' &&
        v.discount_amount !== null &&
        v.items.length > 0 &&
        v.items.every((item) => item.product_id !== null && item.quantity !== null)
      );
    }
  }
}
