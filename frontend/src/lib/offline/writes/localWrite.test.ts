// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { apiFetch } from '@/lib/api/api';
import { createTransaction } from '@/lib/api/transactions';
import { OFFLINE_DATA_NOT_READY_TEXT } from '../router';
import { json, scriptNetwork, type Sent } from '@/lib/session/testSupport';
import { LOCAL_HEADER } from '../network';
import { offlineStatus } from '../status';
import { api, discount, expense, goOffline, product, sale, startOfflineWorld, stopOfflineWorld, storedRecord } from '../testSupport/offlineWorld';
import {
  BAD_DISCOUNT_TEXT,
  BAD_QUANTITY_TEXT,
  BAD_VARIATION_TEXT,
  CODE_NOT_ON_DEVICE_TEXT,
  EMPTY_CART_TEXT,
  ONE_DISCOUNT_TEXT,
  PRODUCT_NOT_ON_DEVICE_TEXT,
  REUSED_KEY_TEXT,
  stockShortText,
} from './checkout';
import { NOT_REACHABLE_TEXT, SALE_BEING_CHECKED_TEXT } from '../sync/failure';
import { BAD_DATE_TEXT, BAD_MONEY_TEXT, BAD_STOCK_TEXT, NOT_READY_TEXT, PRODUCT_IN_USE_TEXT, ROW_NOT_ON_DEVICE_TEXT } from './mutation';

// The request functions build their addresses when they load: in the shell edition's form here.
vi.hoisted(() => {
  (window as unknown as { __LUMARO_DESKTOP__: boolean }).__LUMARO_DESKTOP__ = true;
});

afterEach(stopOfflineWorld);

const KAOS = product(3, {
  name: 'Kaos',
  stock: 0,
  variations: [{ id: 31, name: 'S', description: 'Kecil', price: 40_000, cogs: 25_000, stock: 2, bundle_quantity: null, bundle_price: null }],
});
const ROWS = {
  products: [product(1, { name: 'Teh', stock: 4, price: 1_000, cogs: 600 }), product(2, { name: 'Kopi', photo_url: 'https://foto/2.jpg' }), KAOS],
  discounts: [discount(7, 'TEH10', { type: 'individual_item', percentage: 10, product_id: 1 })],
  expenses: [expense(9, '2025-03-01T00:00:00.000Z', 50_000)],
  transactions: [sale(40, '2025-03-01T02:00:00.000Z', [{ product_id: 2, quantity: 1, price: 10_000 }])],
};

const send = (method: string, path: string, body?: unknown) =>
  apiFetch(api(path), { method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body) });

async function offlineShop() {
  await startOfflineWorld({ rows: structuredClone(ROWS) });
  goOffline();
}

const cart = (lines: unknown[], extra: Record<string, unknown> = {}) => ({ items: lines, payment_method: 'cash', ...extra });

describe('checks before anything is stored', () => {
  const refusals: [string, string, string, unknown, string][] = [
    ['an empty cart', 'POST', '/transactions', cart([]), EMPTY_CART_TEXT],
    ['a code the device does not hold', 'POST', '/transactions', cart([{ product_id: 1, quantity: 1 }], { discount_code: 'X' }), CODE_NOT_ON_DEVICE_TEXT],
    ['two discount kinds', 'POST', '/transactions', cart([{ product_id: 1, quantity: 1 }], { discount_code: 'TEH10', discount_amount: null }), ONE_DISCOUNT_TEXT],
    ['a quantity of 1.5', 'POST', '/transactions', cart([{ product_id: 1, quantity: 1.5 }]), BAD_QUANTITY_TEXT],
    ['a product the device does not hold', 'POST', '/transactions', cart([{ product_id: 99, quantity: 1 }]), PRODUCT_NOT_ON_DEVICE_TEXT],
    ['a product with variations sold without one', 'POST', '/transactions', cart([{ product_id: 3, quantity: 1 }]), BAD_VARIATION_TEXT],
    ['a variation on a product without any', 'POST', '/transactions', cart([{ product_id: 1, quantity: 1, product_variation_id: 31 }]), BAD_VARIATION_TEXT],
    ['two lines of 2 and 3 on a stock of 4', 'POST', '/transactions', cart([{ product_id: 1, quantity: 2 }, { product_id: 1, quantity: 3 }]), stockShortText('Teh')],
    ['three of a variation with two left', 'POST', '/transactions', cart([{ product_id: 3, quantity: 3, product_variation_id: 31 }]), stockShortText('Kaos')],
    ['a percentage above 100', 'POST', '/transactions', cart([{ product_id: 1, quantity: 1 }], { discount_percent: 120 }), BAD_DISCOUNT_TEXT],
    ['a negative amount', 'POST', '/transactions', cart([{ product_id: 1, quantity: 1 }], { discount_amount: -1 }), BAD_DISCOUNT_TEXT],
    ['a price of null', 'PATCH', '/products/1', { price: null }, BAD_MONEY_TEXT],
    ['a cost of null', 'POST', '/products', { name: 'Baru', price: 1, cogs: null, stock: 1 }, BAD_MONEY_TEXT],
    ['an amount of null', 'PATCH', '/expenses/9', { amount: null }, BAD_MONEY_TEXT],
    ['a percentage of null', 'PATCH', '/discounts/7', { percentage: null }, BAD_MONEY_TEXT],
    ['a price as text', 'PATCH', '/products/1', { price: '1000' }, BAD_MONEY_TEXT],
    ['a price above the limit', 'PATCH', '/products/1', { price: 100_000_000 }, BAD_MONEY_TEXT],
    ['a bundle size of 1.5', 'PATCH', '/products/1', { bundle_quantity: 1.5 }, BAD_MONEY_TEXT],
    ['a percentage of 101', 'POST', '/discounts', { name: 'D', code: 'D', type: 'for_all_item', percentage: 101 }, BAD_MONEY_TEXT],
    ['a negative stock', 'POST', '/inventory/adjustments', { product_id: 1, new_stock: -1, reason: 'Stok opname' }, BAD_STOCK_TEXT],
    ['an expense date that is no date', 'POST', '/expenses', { amount: 1, date: '01/03/2025' }, BAD_DATE_TEXT],
    ['a row the device does not hold', 'PATCH', '/products/55', { price: 1 }, ROW_NOT_ON_DEVICE_TEXT],
    ['deleting a product a discount names', 'DELETE', '/products/1', undefined, PRODUCT_IN_USE_TEXT],
    ['a void of a device sale', 'DELETE', '/transactions/40', undefined, 'Pembatalan transaksi membutuhkan koneksi online.'],
  ];

  it.each(refusals)('%s', async (_name, method, path, body, text) => {
    await offlineShop();
    const before = JSON.stringify(await storedRecord());
    await expect(send(method, path, body)).rejects.toThrow(text);
    expect(JSON.stringify(await storedRecord())).toBe(before);
  });

  it('refuses changes before the first download', async () => {
    await startOfflineWorld({ rows: structuredClone(ROWS), record: { readyAt: null } });
    goOffline();
    // A copy that is not ready sends changes to the network; offline the router refuses, naming the copy.
    await expect(send('POST', '/expenses', { amount: 1 })).rejects.toThrow(OFFLINE_DATA_NOT_READY_TEXT);
    const { applyLocalMutation } = await import('./mutation');
    const record = await storedRecord();
    expect(() => applyLocalMutation(record, 'expenses', 'POST', null, { amount: 1 })).toThrow(NOT_READY_TEXT);
  });
});

describe('changes made offline', () => {
  it('queues them in order with their keys and device ids, and normalises their bodies', async () => {
    await offlineShop();
    const made = await send('POST', '/products', { id: 500, name: 'Roti', price: 2_500.456, cogs: 1_200.6, stock: 3, description: null });
    expect(made.status).toBe(201);
    expect(made.headers.get(LOCAL_HEADER)).toBe('1');
    expect(await made.json()).toMatchObject({ id: -1, price: 2_500.46, cogs: 1_201, bundle_quantity: null, bundle_price: null, photo_url: null });
    await send('PATCH', '/products/-1', { id: 77, price: 3_000 });
    await send('POST', '/inventory/adjustments', { product_id: 1, new_stock: 9, reason: 'Stok opname' });
    const spent = await send('POST', '/expenses', { amount: 1_000.005, description: 'Plastik', date: '2025-03-02' });
    expect(await spent.json()).toMatchObject({ id: -2, amount: 1_000.01, date: '2025-03-02T00:00:00.000Z', category: null });
    const sold = await createTransaction({ items: [{ product_id: -1, quantity: 2 }], payment_method: 'cash', idempotency_key: 'key-sale' });
    expect(sold).toMatchObject({ id: -3, total_amount: 6_000, sync_status: 'pending' });
    const removed = await send('DELETE', '/expenses/-2');
    expect(removed.status).toBe(204);

    const record = await storedRecord();
    expect(record.queue.map((entry) => [entry.resource, entry.method, entry.localId])).toEqual([
      ['products', 'POST', -1],
      ['products', 'PATCH', -1],
      ['products', 'PATCH', 1],
      ['expenses', 'POST', -2],
      ['transactions', 'POST', -3],
      ['expenses', 'DELETE', -2],
    ]);
    expect(new Set(record.queue.map((entry) => entry.key)).size).toBe(6);
    expect(record.queue[4].key).toBe('key-sale');
    expect(record.queue[1].body).toEqual({ price: 3_000 });
    expect(record.queue[1].before).toEqual({ price: 2_500.46 });
    // The reason travels to the server; the row keeps its own keys.
    expect(record.queue[2].body).toEqual({ stock: 9, stock_reason: 'Stok opname' });
    const teh = record.rows.products.find((row) => row.id === 1)!;
    expect(teh.stock).toBe(9);
    expect('stock_reason' in teh).toBe(false);
    expect(record.rows.products.find((row) => row.id === -1)!.stock).toBe(1);
    expect(record.nextId).toBe(-4);
    expect(offlineStatus.snapshot().pending).toBe(6);
  });

  it('dates an expense made without a date at the moment it is made', async () => {
    await offlineShop();
    vi.useFakeTimers({ now: new Date('2025-03-04T05:06:07.000Z'), toFake: ['Date'] });
    const made = await send('POST', '/expenses', { amount: 2_000, description: 'Plastik' });
    expect(await made.json()).toMatchObject({ id: -1, date: '2025-03-04T05:06:07.000Z', category: null, payment_method: null });
    expect((await storedRecord()).rows.expenses[0].date).toBe('2025-03-04T05:06:07.000Z');
  });

  it('prices a sale with a per-item code and records what it printed', async () => {
    await offlineShop();
    const sold = await createTransaction({
      items: [{ product_id: 1, quantity: 3 }, { product_id: 3, quantity: 1, product_variation_id: 31 }],
      payment_method: 'qris',
      discount_code: 'TEH10',
      idempotency_key: 'k-teh',
      created_at: '2025-03-02T09:00:00.000Z',
    });
    expect(sold.items!.map((line) => [line.id, line.price, line.variation_name])).toEqual([
      [-1, 900, null],
      [-2, 40_000, 'S'],
    ]);
    expect(sold).toMatchObject({ total_amount: 42_700, profit: 42_700 - 1_800 - 25_000, discount: 'TEH10', created_at: '2025-03-02T09:00:00.000Z' });
    const record = await storedRecord();
    expect(record.queue[0].body.offline_receipt).toEqual({
      total_amount: 42_700,
      profit: sold.profit,
      items: [
        { product_id: 1, product_variation_id: null, quantity: 3, price: 900 },
        { product_id: 3, product_variation_id: 31, quantity: 1, price: 40_000 },
      ],
    });
    expect(record.rows.products.find((row) => row.id === 3)!.variations![0].stock).toBe(1);
  });

  it('answers a retried checkout with the sale it recorded, and refuses the key for another cart', async () => {
    await offlineShop();
    const body = { items: [{ product_id: 1, quantity: 1 }], payment_method: 'cash' as const, idempotency_key: 'k-1', created_at: '2025-03-02T01:00:00.000Z' };
    const first = await createTransaction(body);
    const again = await createTransaction(body);
    expect(again.id).toBe(first.id);
    await expect(createTransaction({ ...body, payment_method: 'qris' })).rejects.toThrow(REUSED_KEY_TEXT);
    await expect(createTransaction({ ...body, created_at: '2025-03-02T02:00:00.000Z' })).rejects.toThrow(REUSED_KEY_TEXT);
    const record = await storedRecord();
    expect(record.queue).toHaveLength(1);
    expect(record.rows.products.find((row) => row.id === 1)!.stock).toBe(3);
  });

  it('answers a checkout the server already confirmed with the confirmed sale, creating nothing', async () => {
    const confirmedSale = sale(900, '2025-03-02T01:00:00.000Z', [{ product_id: 1, quantity: 1, price: 1_000 }], { sync_status: 'synced' });
    const request = { items: [{ product_id: 1, quantity: 1 }], payment_method: 'cash', idempotency_key: 'k-done', created_at: '2025-03-02T01:00:00.000Z' };
    await startOfflineWorld({ rows: structuredClone(ROWS), record: { completed: { 'k-done': { request, result: confirmedSale } } } });
    goOffline();
    const answer = await send('POST', '/transactions', request);
    expect(answer.status).toBe(201);
    expect((await answer.json()).id).toBe(900);
    expect((await storedRecord()).queue).toHaveLength(0);
    await expect(send('POST', '/transactions', { ...request, items: [{ product_id: 1, quantity: 2 }] })).rejects.toThrow(REUSED_KEY_TEXT);
  });

  it('sells the last unit once when two checkouts race', async () => {
    await offlineShop();
    const one = (key: string) => createTransaction({ items: [{ product_id: 3, quantity: 2, product_variation_id: 31 }], payment_method: 'cash', idempotency_key: key });
    const results = await Promise.allSettled([one('a'), one('b')]);
    expect(results.map((result) => result.status).sort()).toEqual(['fulfilled', 'rejected']);
    const record = await storedRecord();
    expect(record.rows.products.find((row) => row.id === 3)!.variations![0].stock).toBe(0);
    expect(record.nextId).toBe(-2);
  });

  it('leaves a create and a delete of a product made offline and never sent', async () => {
    await offlineShop();
    await send('POST', '/products', { name: 'Sementara', price: 1, cogs: 1, stock: 1 });
    await send('DELETE', '/products/-1');
    const record = await storedRecord();
    expect(record.queue.map((entry) => entry.method)).toEqual(['POST', 'DELETE']);
    expect(record.queue[1].before).toMatchObject({ id: -1, name: 'Sementara' });
    expect(record.rows.products.some((row) => row.id === -1)).toBe(false);
  });
});

describe('a change sent at once', () => {
  const served = (sent: Sent) => {
    const body = JSON.parse(sent.body ?? '{}');
    return json({ ...sale(501, body.created_at, [{ product_id: 1, quantity: 1, price: 1_000 }]), total_amount: 1_000 }, 201);
  };

  it('is checked on the device, then answered with the server sale, which replaces the device sale', async () => {
    await startOfflineWorld({ rows: structuredClone(ROWS) });
    const net = scriptNetwork(served);
    await expect(createTransaction({ items: [{ product_id: 1, quantity: 5 }], payment_method: 'cash', idempotency_key: 'k-big' })).rejects.toThrow(
      stockShortText('Teh'),
    );
    expect(net.sent).toHaveLength(0);

    const sold = await createTransaction({ items: [{ product_id: 1, quantity: 1 }], payment_method: 'cash', idempotency_key: 'k-ok' });
    expect(sold).toMatchObject({ id: 501, sync_status: 'synced' });
    expect(net.sent).toHaveLength(1);
    const sentBody = JSON.parse(net.sent[0].body!);
    expect(sentBody).toMatchObject({ idempotency_key: 'k-ok', offline_receipt: { total_amount: 1_000 } });
    expect(net.sent[0].headers['x-lumaro-organization']).toBe('store-1');
    const record = await storedRecord();
    expect(record.queue).toHaveLength(0);
    expect(record.rows.transactions.find((row) => row.id === 501)?.sync_status).toBe('synced');
    expect(record.rows.transactions.some((row) => row.id < 0)).toBe(false);
    expect(record.completed['k-ok'].result.id).toBe(501);
    expect(record.rows.products.find((row) => row.id === 1)!.stock).toBe(3);
  });

  const keptQueued: [string, () => Response | Promise<Response>, boolean][] = [
    ['a 500', () => json({ error: 'Server sibuk' }, 500), false],
    ['a 503 without a body', () => new Response('', { status: 503 }), false],
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch')), false],
    ['a 401', () => json({ error: 'Sesi tidak valid.' }, 401), true],
    ['a 403', () => json({ error: 'Bukan anggota.' }, 403), true],
    ['a 408', () => json({ error: 'Terlalu lama.' }, 408), true],
    ['a 429', () => json({ error: 'Terlalu sering.' }, 429), true],
  ];
  it.each(keptQueued)('keeps the change queued on %s', async (_name, answer, announced) => {
    await startOfflineWorld({ rows: structuredClone(ROWS) });
    scriptNetwork(answer);
    const response = await send('PATCH', '/expenses/9', { amount: 70_000 });
    expect(response.status).toBe(200);
    expect((await response.json()).amount).toBe(70_000);
    const record = await storedRecord();
    expect(record.queue).toHaveLength(1);
    expect(record.queue[0].error).toBeTruthy();
    expect(record.rows.expenses[0].amount).toBe(70_000);
    const status = offlineStatus.snapshot();
    expect(status.pending).toBe(1);
    if (announced) expect(status.error).toBe(`Perubahan disimpan lokal. ${record.queue[0].error}`);
    else expect(status.error).toBe(record.queue[0].error);
  });

  it.each([
    ['an expense', () => send('PATCH', '/expenses/9', { amount: 70_000 }), NOT_REACHABLE_TEXT],
    ['a sale', () => send('POST', '/transactions', { items: [{ product_id: 1, quantity: 1 }], payment_method: 'cash', idempotency_key: 'k-lost' }), SALE_BEING_CHECKED_TEXT],
  ])('tells %s whose answer never came in the shop language, not the engine text', async (_name, change, text) => {
    await startOfflineWorld({ rows: structuredClone(ROWS) });
    scriptNetwork(() => Promise.reject(new TypeError('Load failed')));
    expect((await change()).ok).toBe(true);
    expect((await storedRecord()).queue.map((entry) => [entry.error, entry.errorStatus])).toEqual([[text, undefined]]);
    expect(offlineStatus.snapshot().error).toBe(text);
  });

  it.each([400, 404, 409, 410, 422])('takes the change back on a %i and answers with the server text', async (refusal) => {
    await startOfflineWorld({ rows: structuredClone(ROWS) });
    scriptNetwork(() => json({ error: 'Ditolak server.' }, refusal));
    const before = JSON.stringify((await storedRecord()).rows);

    const edit = await send('PATCH', '/expenses/9', { amount: 70_000, category: 'gaji' });
    expect(edit.status).toBe(refusal);
    expect(await edit.json()).toEqual({ error: 'Ditolak server.' });
    await expect(createTransaction({ items: [{ product_id: 1, quantity: 2 }], payment_method: 'cash', idempotency_key: `k-${refusal}` })).rejects.toThrow(
      'Ditolak server.',
    );
    const removal = await send('DELETE', '/discounts/7');
    expect(removal.status).toBe(refusal);

    const record = await storedRecord();
    expect(record.queue).toHaveLength(0);
    expect(JSON.stringify(record.rows)).toBe(before);
    expect(offlineStatus.snapshot().pending).toBe(0);
  });

  it('is not taken back when other changes wait behind it', async () => {
    await offlineShop();
    await send('POST', '/expenses', { amount: 1 });
    const { setConnected } = await import('../status');
    setConnected(true);
    scriptNetwork(() => json({ error: 'Ditolak server.' }, 409));
    const response = await send('PATCH', '/expenses/9', { amount: 2 });
    expect(response.status).toBe(200);
    expect((await storedRecord()).queue).toHaveLength(2);
  });
});
