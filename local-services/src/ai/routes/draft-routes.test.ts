import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { SeededShop } from '../../seed/fixture.js';
import { AI_NOW, aiShopFixture } from '../../test-support/ai-shop.js';
import { startTestServices, type TestServices } from '../../test-support/services.js';

let s: TestServices;
let shop: SeededShop;
const admin = () => shop.users[0];
const cashier = () => shop.users[1];
const outsider = () => shop.users[2];
const storeId = () => shop.stores[0].id;
const product = (index: number) => shop.stores[0].products[index];

beforeAll(async () => {
  s = await startTestServices();
});
afterAll(async () => {
  await s.close();
});
beforeEach(async () => {
  shop = await s.reset(aiShopFixture());
  await s.control('POST', '/clock', { now: AI_NOW.toISOString() });
});

type Loose = Record<string, unknown>;

const PRODUCT = { kind: 'product', values: { name: 'Kopi Susu', price: 15_000, cogs: 9_000, stock: 12, description: '' } };
const EXPENSE = {
  kind: 'expense',
  values: { description: 'Listrik', amount: 350_000, date: '2026-12-16', category: 'tagihan', payment_method: 'transfer' },
};
const sale = (over: Loose = {}, items: Loose[] = [{ name: 'Kopi', product_id: product(0), product_variation_id: null, quantity: 2 }]) => ({
  kind: 'sale',
  values: { date: '2026-12-17', payment_method: 'cash', discount_amount: 1_000, source_total: null, items, ...over },
});

interface Send {
  draft: unknown;
  key?: string;
  receipt?: unknown;
  user?: { token: string };
  store?: string;
  header?: string;
  confirmed?: boolean;
}

const send = (path: 'draft-preview' | 'draft-commit', o: Send) =>
  s.api('POST', `/ai-chat/${path}`, (o.user ?? admin()).token, {
    store: o.header ?? o.store ?? storeId(),
    body: {
      organization_id: o.store ?? storeId(),
      draft: o.draft,
      confirmed: o.confirmed ?? path === 'draft-commit',
      idempotency_key: o.key ?? 'kunci-1',
      receipt: o.receipt ?? null,
    },
  });
const preview = (o: Send) => send('draft-preview', o);
const commit = (o: Send) => send('draft-commit', o);

const products = async (search: string) =>
  (await s.api('GET', `/products?search=${encodeURIComponent(search)}`, admin().token, { store: storeId() })).json as Loose[];
const stockOf = async (id: number) => ((await s.api('GET', `/products/${id}`, admin().token, { store: storeId() })).json as Loose).stock;
const transactions = async () => (await s.api('GET', '/transactions', admin().token, { store: storeId() })).json as Loose[];

describe('POST /ai-chat/draft-commit', () => {
  it('creates a product once per key: a repeat answers the same id, another key makes another', async () => {
    const first = await commit({ draft: PRODUCT });
    expect(first.status).toBe(200);
    expect(first.json.id).toEqual(expect.any(Number));
    expect((await commit({ draft: PRODUCT })).json).toEqual({ id: first.json.id });
    expect(await products('Kopi Susu')).toMatchObject([{ id: first.json.id, name: 'Kopi Susu', price: 15_000, stock: 12 }]);
    const other = await commit({ draft: PRODUCT, key: 'kunci-2' });
    expect(other.json.id).not.toBe(first.json.id);
  });

  it('creates an expense on its calendar date', async () => {
    const { json } = await commit({ draft: EXPENSE });
    const listed = (await s.api('GET', '/expenses', admin().token, { store: storeId() })).json as Loose[];
    expect(listed.find((e) => e.id === json.id)).toMatchObject({ amount: 350_000, date: '2026-12-16T00:00:00.000Z', category: 'tagihan' });
  });

  it('answers the same id after a commit whose answer was lost, and the record exists once', async () => {
    await s.control('POST', '/faults', { method: 'POST', path: '/ai-chat/draft-commit', commit_then_drop: true, count: 1 });
    await expect(commit({ draft: PRODUCT })).rejects.toThrow();
    const again = await commit({ draft: PRODUCT });
    expect(again.status).toBe(200);
    expect((await products('Kopi Susu')).map((p) => p.id)).toEqual([again.json.id]);
  });

  it.each<[string, Send]>([
    ['a cashier', { draft: PRODUCT, user: { token: '' } }],
    ['a header naming another store', { draft: PRODUCT, header: 'toko-lain' }],
    ['a store the caller is not admin of', { draft: PRODUCT, store: 'toko-lain' }],
  ])('refuses %s with 403 and creates nothing', async (_, o) => {
    const user = o.user ? cashier() : undefined;
    const answer = await commit({ ...o, user, store: o.store === 'toko-lain' ? shop.stores[1].id : undefined, header: o.header });
    expect(answer.status).toBe(403);
    expect(await products('Kopi Susu')).toEqual([]);
  });

  it('refuses an admin of another store who names this one', async () => {
    expect((await commit({ draft: PRODUCT, user: outsider() })).status).toBe(403);
  });

  it.each<[string, Send]>([
    ['a price as text', { draft: { ...PRODUCT, values: { ...PRODUCT.values, price: '15000' } } }],
    ['an empty name', { draft: { ...PRODUCT, values: { ...PRODUCT.values, name: '  ' } } }],
    ['30 February', { draft: { ...EXPENSE, values: { ...EXPENSE.values, date: '2026-02-30' } } }],
    ['a sale method on an expense', { draft: { ...EXPENSE, values: { ...EXPENSE.values, payment_method: 'transfer_bank' } } }],
    ['another kind', { draft: { kind: 'discount', values: {} } }],
    ['no consent', { draft: PRODUCT, confirmed: false }],
    ['an empty key', { draft: PRODUCT, key: ' ' }],
  ])('refuses %s with 400 and creates nothing', async (_, o) => {
    expect((await commit(o)).status).toBe(400);
    expect(await products('Kopi Susu')).toEqual([]);
  });
});

describe('a sale draft', () => {
  it('is priced as the checkout prices it, and the preview takes no stock', async () => {
    const before = await stockOf(product(0));
    const sales = (await transactions()).length;
    const answer = await preview({ draft: sale() });
    expect(answer.status).toBe(200);
    expect(answer.json).toEqual({ receipt: { total_amount: 28_000, items: [{ quantity: 2, price: 14_500 }] } });
    expect(await stockOf(product(0))).toBe(before);
    expect(await transactions()).toHaveLength(sales);
  });

  it('is saved once with the receipt it was priced with, its stock taken once', async () => {
    const before = (await stockOf(product(0))) as number;
    const { receipt } = (await preview({ draft: sale() })).json;
    const first = await commit({ draft: sale(), receipt });
    expect(first.status).toBe(200);
    expect((await commit({ draft: sale(), receipt })).json).toEqual({ id: first.json.id });
    expect(await stockOf(product(0))).toBe(before - 2);
    const saved = await s.api('GET', `/transactions/${first.json.id}`, admin().token, { store: storeId() });
    expect(saved.json).toMatchObject({ total_amount: 28_000, payment_method: 'cash' });
  });

  it('records a sale of an earlier day at noon of that day in Jakarta', async () => {
    const draft = sale({ date: '2026-12-15' });
    const { receipt } = (await preview({ draft })).json;
    const { json } = await commit({ draft, receipt });
    const saved = await s.api('GET', `/transactions/${json.id}`, admin().token, { store: storeId() });
    expect(saved.json.created_at).toBe('2026-12-15T05:00:00.000Z');
  });

  it.each<[string, (receipt: Loose) => Loose | null]>([
    ['no receipt', () => null],
    ['a receipt of another total', (receipt) => ({ ...receipt, total_amount: 27_000 })],
    ['a receipt of another unit price', (receipt) => ({ ...receipt, items: [{ quantity: 2, price: 14_000 }] })],
  ])('is refused with 409 on commit with %s, nothing taken', async (_, change) => {
    const before = await stockOf(product(0));
    const { receipt } = (await preview({ draft: sale() })).json;
    expect((await commit({ draft: sale(), receipt: change(receipt) })).status).toBe(409);
    expect(await stockOf(product(0))).toBe(before);
  });

  it('is refused with 409 when the price changed since its preview', async () => {
    const { receipt } = (await preview({ draft: sale() })).json;
    await s.api('PATCH', `/products/${product(0)}`, admin().token, { store: storeId(), body: { price: 15_000 } });
    expect((await commit({ draft: sale(), receipt })).status).toBe(409);
  });

  // A line names a product of this store by its place in the fixture, or "other" for the other store's.
  it.each<[string, { product: number | 'other'; quantity: number }, number]>([
    ['more than the stock', { product: 2, quantity: 4 }, 409],
    ['a product without its variation', { product: 4, quantity: 1 }, 400],
    ['a product of another store', { product: 'other', quantity: 1 }, 400],
  ])('is refused on preview for %s', async (_, line, status) => {
    const id = line.product === 'other' ? shop.stores[1].products[0] : product(line.product);
    const items = [{ name: '', product_id: id, product_variation_id: null, quantity: line.quantity }];
    expect((await preview({ draft: sale({}, items) })).status).toBe(status);
  });

  it('prices only sale drafts', async () => {
    expect((await preview({ draft: PRODUCT })).status).toBe(400);
  });
});
