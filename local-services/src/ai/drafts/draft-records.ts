// Chat drafts become records: a sale draft priced exactly as the checkout prices it, and a commit that creates
// one product, expense or sale per card key (a repeat answers the id it created before).
import type Database from 'better-sqlite3';
import { createExpense } from '../../api/expenses.js';
import { createProduct } from '../../api/products.js';
import { checkout } from '../../api/transactions.js';
import { HttpError } from '../../http/errors.js';
import { localDate } from '../tools/index.js';
import type { DraftBody, DraftReceipt, SaleDraft } from './draft-body.js';

// The checkout's own key space is apart from the cards', so a card key never meets a cashier's.
const SALE_KEY_PREFIX = 'ai-draft:';
const PRICES_CHANGED = 'Harga atau stok berubah sejak draf dihitung.';
// Amounts within this are the same total, not a changed price.
const TOLERANCE = 0.01;

// A sale on an earlier day is recorded at noon of that day, Jakarta time; today's at the moment of saving.
function saleTime(date: string, now: Date): string | null {
  return date === localDate(now) ? null : new Date(`${date}T12:00:00+07:00`).toISOString();
}

function checkoutBody(draft: SaleDraft, now: Date, key: string | null) {
  const v = draft.values;
  return {
    items: v.items.map((item) => ({ product_id: item.product_id, product_variation_id: item.product_variation_id, quantity: item.quantity })),
    payment_method: v.payment_method,
    discount_amount: v.discount_amount,
    created_at: saleTime(v.date, now),
    ...(key === null ? {} : { idempotency_key: SALE_KEY_PREFIX + key }),
  };
}

class Priced extends Error {
  constructor(readonly receipt: DraftReceipt) {
    super('priced');
  }
}

// The checkout run on the draft and taken back: its totals, its refusals (an unknown product, too little
// stock) and nothing written.
export function priceSaleDraft(db: Database.Database, storeId: string, draft: SaleDraft, now: Date): DraftReceipt {
  try {
    db.transaction(() => {
      const { transaction } = checkout(db, storeId, checkoutBody(draft, now, null), now.toISOString());
      const items = (transaction.items as { quantity: number; price: number }[]).map((i) => ({ quantity: i.quantity, price: i.price }));
      throw new Priced({ total_amount: transaction.total_amount, items });
    })();
  } catch (outcome) {
    if (outcome instanceof Priced) return outcome.receipt;
    throw outcome;
  }
  throw new Error('unreachable: the pricing transaction always ends by its outcome');
}

function sameReceipt(a: DraftReceipt, b: DraftReceipt): boolean {
  const close = (x: number, y: number) => Math.abs(x - y) <= TOLERANCE;
  return (
    close(a.total_amount, b.total_amount) &&
    a.items.length === b.items.length &&
    a.items.every((item, i) => item.quantity === b.items[i].quantity && close(item.price, b.items[i].price))
  );
}

function createRecord(db: Database.Database, storeId: string, body: DraftBody, now: Date): number {
  const { draft } = body;
  switch (draft.kind) {
    case 'product':
      return createProduct(db, storeId, { ...draft.values, description: draft.values.description.trim() || null }, now.toISOString()).id;
    case 'expense':
      return createExpense(db, storeId, { ...draft.values, date: `${draft.values.date}T00:00:00.000Z` }).id;
    case 'sale': {
      // The admin agreed to the total they saw; a different total now needs a new look.
      if (!body.receipt || !sameReceipt(priceSaleDraft(db, storeId, draft, now), body.receipt)) throw new HttpError(409, PRICES_CHANGED);
      return checkout(db, storeId, checkoutBody(draft, now, body.idempotency_key), now.toISOString()).transaction.id;
    }
  }
}

export function commitDraft(db: Database.Database, storeId: string, body: DraftBody, now: Date): number {
  return db.transaction(() => {
    const earlier = db
      .prepare('SELECT record_id FROM ai_draft_commits WHERE organization_id = ? AND idempotency_key = ?')
      .get(storeId, body.idempotency_key) as { record_id: number } | undefined;
    if (earlier) return earlier.record_id;
    const id = createRecord(db, storeId, body, now);
    db.prepare('INSERT INTO ai_draft_commits (organization_id, idempotency_key, kind, record_id, created_at) VALUES (?, ?, ?, ?, ?)').run(
      storeId,
      body.idempotency_key,
      body.draft.kind,
      id,
      now.toISOString(),
    );
    return id;
  })();
}
