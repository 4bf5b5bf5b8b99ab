import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { canCommit, cardEntry, commitCard, editedState, previewCard, updateCard, type CardEntry } from './draftCard';
import { normalizeAiDrafts, type AiDraft, type SaleDraftValues } from './draftModel';
import { RECEIPT_UNREADABLE_TEXT } from './draftRequests';

vi.mock('@/lib/api/authHeaders', () => ({
  STORE_HEADER: 'X-Lumaro-Organization',
  authHeaders: async (extra: Record<string, string>) => ({ ...extra }),
}));

let bodies: Record<string, unknown>[];
let answers: unknown[];
beforeEach(() => {
  bodies = [];
  answers = [];
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    bodies.push({ path: url.replace(/^.*\/ai-chat\//, ''), ...JSON.parse(String(init.body)) });
    return new Response(JSON.stringify(answers.shift() ?? {}), { status: 200 });
  });
});
afterEach(() => vi.unstubAllGlobals());

const RECEIPT = { total_amount: 30000, items: [{ quantity: 2, price: 15000 }] };

function saleEntry(): CardEntry {
  const [draft] = normalizeAiDrafts([
    {
      kind: 'sale',
      values: { date: '2026-03-09', payment_method: 'cash', discount_amount: 0, source_total: null, items: [{ name: 'Kopi', product_id: 3, quantity: 2 }] },
    },
  ]);
  return cardEntry(draft);
}

const editSale = (entry: CardEntry, change: Partial<SaleDraftValues>) =>
  updateCard(entry, (state) => editedState(state, { kind: 'sale', values: { ...(state.draft.values as SaleDraftValues), ...change } }));

describe('a sale draft card', () => {
  it('never commits without a receipt, even with the consent set', async () => {
    const entry = saleEntry();
    updateCard(entry, (state) => ({ ...state, consent: true }));
    expect(canCommit(entry.state)).toBe(false);
    await commitCard(entry, 'store-1');
    expect(bodies).toEqual([]);
  });

  it('prices with the card key, clears the consent on a new receipt, then commits that receipt', async () => {
    const entry = saleEntry();
    answers = [{ receipt: RECEIPT }, { receipt: { ...RECEIPT, total_amount: 31000 } }, { id: 77 }];
    await previewCard(entry, 'store-1');
    expect(entry.state.receipt).toEqual(RECEIPT);
    updateCard(entry, (state) => ({ ...state, consent: true }));
    await previewCard(entry, 'store-1');
    expect(entry.state).toMatchObject({ consent: false, receipt: { total_amount: 31000 } });
    updateCard(entry, (state) => ({ ...state, consent: true }));
    await commitCard(entry, 'store-1');
    expect(entry.state.savedId).toBe(77);
    expect(bodies.map((b) => [b.path, b.confirmed, b.idempotency_key])).toEqual([
      ['draft-preview', false, entry.state.idempotencyKey],
      ['draft-preview', false, entry.state.idempotencyKey],
      ['draft-commit', true, entry.state.idempotencyKey],
    ]);
    expect(bodies[0].receipt).toBeNull();
    expect(bodies[2].receipt).toEqual({ ...RECEIPT, total_amount: 31000 });
  });

  it('drops the receipt and the consent on an edit, and ignores an edit that leaves no lines', async () => {
    const entry = saleEntry();
    answers = [{ receipt: RECEIPT }];
    await previewCard(entry, 'store-1');
    updateCard(entry, (state) => ({ ...state, consent: true }));
    const priced = entry.state;
    editSale(entry, { items: [] });
    expect(entry.state).toBe(priced);
    editSale(entry, { discount_amount: 500 });
    expect(entry.state).toMatchObject({ receipt: null, consent: false });
    expect(canCommit(entry.state)).toBe(false);
  });

  it.each<[string, unknown]>([
    ['no receipt', {}],
    ['a total as text', { receipt: { total_amount: '30000', items: [] } }],
    ['an infinite total', { receipt: { total_amount: Number.POSITIVE_INFINITY, items: [] } }],
    ['items that are not a list', { receipt: { total_amount: 30000, items: { quantity: 1, price: 1 } } }],
    ['an item without a price', { receipt: { total_amount: 30000, items: [{ quantity: 2 }] } }],
    ['an item price as text', { receipt: { total_amount: 30000, items: [{ quantity: 2, price: '15000' }] } }],
    ['an item that is no object', { receipt: { total_amount: 30000, items: [5] } }],
  ])('refuses a pricing with %s and keeps what it had', async (_, answer) => {
    const entry = saleEntry();
    answers = [answer];
    await previewCard(entry, 'store-1');
    expect(entry.state).toMatchObject({ receipt: null, error: RECEIPT_UNREADABLE_TEXT, busy: false });
  });
});

describe('a product draft card', () => {
  it('is never priced', async () => {
    const [draft] = normalizeAiDrafts([{ kind: 'product', values: { name: 'Kopi', price: 1, cogs: 1, stock: 1 } }]) as AiDraft[];
    await previewCard(cardEntry(draft), 'store-1');
    expect(bodies).toEqual([]);
  });
});
