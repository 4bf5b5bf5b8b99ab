// The body of a chat draft's preview or commit: the draft in the forms the store chat sends, the card's key and
// the pricing it last saw.
import { z } from 'zod';
import { EXPENSE_CATEGORIES, EXPENSE_PAYMENT_METHODS } from '../../api/expenses.js';
import { PAYMENT_METHODS } from '../../api/transactions.js';
import { isCalendarDate } from '../tools/periods.js';

const MAX_AMOUNT = 1_000_000_000_000;
const MAX_COUNT = 100_000_000;
const MAX_KEY = 200;

const amount = z.number().finite().min(0).max(MAX_AMOUNT);
const count = z.number().int().min(0).max(MAX_COUNT);
const positive = count.min(1);
const date = z.string().refine(isCalendarDate, 'not a calendar date');

const productDraft = z.object({
  kind: z.literal('product'),
  values: z.object({
    name: z.string().trim().min(1).max(160),
    price: amount,
    cogs: amount,
    stock: count,
    description: z.string().max(1_000).default(''),
  }),
});

const expenseDraft = z.object({
  kind: z.literal('expense'),
  values: z.object({
    description: z.string().trim().min(1).max(1_000),
    amount,
    date,
    category: z.enum(EXPENSE_CATEGORIES),
    payment_method: z.enum(EXPENSE_PAYMENT_METHODS),
  }),
});

const saleDraft = z.object({
  kind: z.literal('sale'),
  values: z.object({
    date,
    payment_method: z.enum(PAYMENT_METHODS),
    discount_amount: amount,
    source_total: amount.nullable().default(null),
    items: z
      .array(
        z.object({
          name: z.string().max(160).default(''),
          product_id: positive,
          product_variation_id: positive.nullable().default(null),
          quantity: positive,
        }),
      )
      .min(1)
      .max(30),
  }),
});

export const draftReceipt = z.object({
  total_amount: z.number().finite(),
  items: z.array(z.object({ quantity: z.number().finite(), price: z.number().finite() })),
});
export type DraftReceipt = z.infer<typeof draftReceipt>;

export const draftBody = z.object({
  organization_id: z.string().min(1),
  draft: z.discriminatedUnion('kind', [productDraft, expenseDraft, saleDraft]),
  confirmed: z.boolean(),
  idempotency_key: z.string().trim().min(1).max(MAX_KEY),
  receipt: draftReceipt.nullable(),
});
export type DraftBody = z.infer<typeof draftBody>;
export type SaleDraft = z.infer<typeof saleDraft>;
