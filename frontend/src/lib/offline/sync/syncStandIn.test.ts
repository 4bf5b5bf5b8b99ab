// @vitest-environment jsdom
// A queue made offline, sent to the stand-in server: device ids become server ids in everything sent after
// them, and a sale whose answer is lost is recorded once.
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { apiBase, apiFetch } from '@/lib/api/api';
import { setConnected } from '../status';
import { fetchThroughStandIn, startStandIn, type StandIn } from '../testSupport/standIn';
import { goOffline, startOfflineWorld, stopOfflineWorld, storedRecord } from '../testSupport/offlineWorld';
import { downloadOfflineData } from './download';
import { SALE_BEING_CHECKED_TEXT } from './failure';
import { syncOfflineQueue } from './runQueue';

vi.hoisted(() => {
  (window as unknown as { __LUMARO_DESKTOP__: boolean }).__LUMARO_DESKTOP__ = true;
});

let server: StandIn;

beforeAll(async () => {
  server = await startStandIn();
}, 120_000);
afterAll(async () => {
  await server?.stop();
});
afterEach(stopOfflineWorld);

async function shop(email: string) {
  const seeded = await server.control('/seed', {
    fixture: {
      users: [{ email, password: 'rahasia-sync-1', name: 'Sync' }],
      stores: [{ name: 'Toko Sync', members: [{ email, role: 'admin' }], products: [{ name: 'Teh', price: 5_000, cogs: 3_000, stock: 10 }] }],
    },
  });
  const user = seeded.users[0];
  const store = seeded.stores[0].id as string;
  await startOfflineWorld({ ready: false, account: { user: { id: user.id, email }, token: user.token, store } });
  vi.stubGlobal('fetch', fetchThroughStandIn(server, apiBase()));
  await downloadOfflineData();
  const send = (method: string, path: string, body?: unknown) =>
    apiFetch(`${apiBase()}${path}`, { method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body) });
  return { email, token: user.token as string, store, send, tehId: seeded.stores[0].products[0] as number };
}

async function serverRows(token: string, store: string, path: string) {
  return (await server.get(path, token, store)).body;
}

describe('a queue sent to the server', () => {
  it('replaces the device id of a new product in the discount, the sale, its receipt and the later change', async () => {
    const s = await shop('ganti-id@toko.test');
    goOffline();
    expect((await s.send('POST', '/products', { name: 'Roti', price: 2_000, cogs: 1_000, stock: 5, description: null })).status).toBe(201);
    await s.send('POST', '/discounts', { name: 'Roti hemat', code: 'ROTI10', type: 'individual_item', percentage: 10, product_id: -1 });
    const sold = await (
      await s.send('POST', '/transactions', { items: [{ product_id: -1, quantity: 2 }], payment_method: 'cash', discount_code: 'ROTI10', idempotency_key: 'k-roti' })
    ).json();
    expect(sold).toMatchObject({ id: -3, total_amount: 3_600, sync_status: 'pending' });
    await s.send('PATCH', '/products/-1', { price: 2_500 });

    setConnected(true);
    expect(await syncOfflineQueue()).toBe(4);

    const product = (await serverRows(s.token, s.store, '/products?offset=0&limit=100')).find((row: { name: string }) => row.name === 'Roti');
    const log = (await server.requests(s.email)).filter((request) => request.method === 'POST' && request.status !== null);
    const sent = log.filter((request) => ['/offline/mutations', '/transactions'].includes(request.path)).map((request) => request.body);
    expect(sent[1].body.product_id).toBe(product.id);
    expect(sent[2].items[0].product_id).toBe(product.id);
    expect(sent[2].offline_receipt.items[0].product_id).toBe(product.id);
    expect(sent[3]).toMatchObject({ method: 'PATCH', id: product.id, body: { price: 2_500 } });
    expect(product).toMatchObject({ price: 2_500, stock: 3 });

    const record = await storedRecord(`store:${(await import('../account')).openUserId()}:${s.store}`);
    expect(record.queue).toEqual([]);
    expect(record.rows.products.map((row) => row.id)).toContain(product.id);
    const saleRow = record.rows.transactions.find((row) => row.id > 0)!;
    expect(saleRow.items![0].product_id).toBe(product.id);
    expect(record.completed['k-roti'].result).toMatchObject({ id: saleRow.id, sync_status: 'synced', total_amount: 3_600 });
    expect(record.rows.discounts[0].product_id).toBe(product.id);
  });

  it.each([
    ['the answer lost after the server recorded the sale', { commit_then_drop: true }, SALE_BEING_CHECKED_TEXT],
    ['a 503', { status: 503, body: { error: 'Server sibuk' } }, 'Server sibuk'],
  ])('records a sale once across %s', async (_name, fault, told) => {
    const s = await shop(`ulang-${Math.random().toString(36).slice(2)}@toko.test`);
    goOffline();
    await s.send('POST', '/transactions', { items: [{ product_id: s.tehId, quantity: 1 }], payment_method: 'cash', idempotency_key: 'k-once' });
    await s.send('POST', '/expenses', { amount: 3_000, description: 'Es batu' });
    await server.control('/faults', { method: 'POST', path: '/transactions', user: s.email, count: 1, ...fault });

    setConnected(true);
    await expect(syncOfflineQueue()).rejects.toThrow();
    const userId = (await import('../account')).openUserId();
    const kept = await storedRecord(`store:${userId}:${s.store}`);
    expect(kept.queue.map((entry) => entry.resource)).toEqual(['transactions', 'expenses']);
    expect(kept.queue[0].error).toBe(told);

    expect(await syncOfflineQueue()).toBe(2);
    const sales = await serverRows(s.token, s.store, '/transactions?offset=0&limit=100');
    expect(sales).toHaveLength(1);
    expect((await serverRows(s.token, s.store, '/expenses?offset=0&limit=100')).map((row: { description: string }) => row.description)).toEqual(['Es batu']);
    expect((await serverRows(s.token, s.store, `/products/${s.tehId}`)).stock).toBe(9);
    const done = await storedRecord(`store:${userId}:${s.store}`);
    expect(done.queue).toEqual([]);
    expect(done.rows.transactions.map((row) => row.id)).toEqual([sales[0].id]);
    expect(done.rows.products[0].stock).toBe(9);
  });
});
