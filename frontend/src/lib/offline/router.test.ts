// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { apiFetch } from '@/lib/api/api';
import { buildSettings } from '@/lib/buildSettings';
import { forgetAccount, readSavedAccounts } from '@/lib/session/savedAccounts';
import { json, scriptNetwork } from '@/lib/session/testSupport';
import { CHOOSE_STORE_TEXT, openOfflineAccount } from './account';
import { LOCAL_HEADER, NETWORK_TIMEOUT_MS, localResponse } from './network';
import { NOT_CACHED_TEXT, NOT_DOWNLOADED_TEXT } from './reads/localRead';
import type { QueueEntry } from './records';
import { ACCOUNT_CHANGED_DURING_TEXT, OFFLINE_DATA_NOT_READY_TEXT, ONLINE_ONLY_TEXT, SALE_EDIT_TEXT, STORE_NOT_OFFLINE_TEXT, VARIATION_ADJUSTMENT_TEXT } from './router';
import { offlineStatus } from './status';
import { api, goOffline, product, sale, startOfflineWorld, stopOfflineWorld, storedRecord, STORE } from './testSupport/offlineWorld';
import { localWrite } from './writes/localWrite';

vi.mock('./writes/localWrite', () => ({
  localWrite: vi.fn(async () => localResponse({ device: 'write' }, 201)),
}));

const QUEUED: QueueEntry = { key: 'k-1', resource: 'expenses', method: 'POST', localId: -1, body: {}, before: {}, result: null };
const ROWS = { products: [product(5), product(7, { photo_url: 'https://foto/7.jpg' })] };

afterEach(() => {
  stopOfflineWorld();
  vi.mocked(localWrite).mockClear();
});

type Outcome =
  | { device: true }
  | { write: [string, string, number | null, unknown] }
  | { network: true; storeHeader: boolean }
  | { rejects: string };

interface Case {
  name: string;
  method?: string;
  path: string;
  body?: unknown;
  ready?: boolean;
  queued?: boolean;
  offline?: boolean;
  noStore?: boolean;
  outcome: Outcome;
}

const cases: Case[] = [
  { name: 'a page read online with an empty queue', path: '/products/page?offset=0&limit=30', outcome: { network: true, storeHeader: true } },
  { name: 'a page read with changes queued', path: '/products/page?offset=0&limit=30', queued: true, outcome: { device: true } },
  { name: 'a page read before the first download', path: '/products/page', ready: false, outcome: { network: true, storeHeader: true } },
  { name: 'a page read offline', path: '/transactions/page', offline: true, outcome: { device: true } },
  { name: 'a page read offline before the download', path: '/products/page', offline: true, ready: false, outcome: { rejects: NOT_DOWNLOADED_TEXT } },
  { name: 'a stock history with changes queued', path: '/inventory/movements?product_id=5', queued: true, outcome: { network: true, storeHeader: true } },
  { name: 'the summary with changes queued', path: '/summary?start_date=2025-03-01', queued: true, outcome: { device: true } },
  { name: 'the store list', path: '/organizations?offset=0&limit=100', queued: true, outcome: { network: true, storeHeader: false } },
  { name: 'a checkout with a ready copy', method: 'POST', path: '/transactions', body: { items: [] }, outcome: { write: ['transactions', 'POST', null, { items: [] }] } },
  { name: 'a checkout offline', method: 'POST', path: '/transactions', body: { a: 1 }, offline: true, outcome: { write: ['transactions', 'POST', null, { a: 1 }] } },
  { name: 'a checkout before the download', method: 'POST', path: '/transactions', ready: false, outcome: { network: true, storeHeader: true } },
  { name: 'a checkout offline before the download', method: 'POST', path: '/transactions', ready: false, offline: true, outcome: { rejects: OFFLINE_DATA_NOT_READY_TEXT } },
  { name: 'a product edit', method: 'PATCH', path: '/products/5/', body: { price: 1 }, outcome: { write: ['products', 'PATCH', 5, { price: 1 }] } },
  { name: 'an edit of a row made offline', method: 'DELETE', path: '/expenses/-2', outcome: { write: ['expenses', 'DELETE', -2, {}] } },
  { name: 'deleting a product with a photo online', method: 'DELETE', path: '/products/7', outcome: { network: true, storeHeader: true } },
  { name: 'deleting a product with a photo offline', method: 'DELETE', path: '/products/7', offline: true, outcome: { rejects: ONLINE_ONLY_TEXT } },
  { name: 'an unknown method on a resource', method: 'PUT', path: '/products/5', outcome: { rejects: ONLINE_ONLY_TEXT } },
  {
    name: 'a stock adjustment',
    method: 'POST',
    path: '/inventory/adjustments',
    body: { product_id: 5, new_stock: 3, reason: 'Stok opname' },
    outcome: { write: ['products', 'PATCH', 5, { stock: 3, stock_reason: 'Stok opname' }] },
  },
  {
    name: 'a variation stock adjustment with changes queued',
    method: 'POST',
    path: '/inventory/adjustments',
    body: { product_id: 5, product_variation_id: 2, new_stock: 3, reason: 'Stok opname' },
    queued: true,
    outcome: { rejects: VARIATION_ADJUSTMENT_TEXT },
  },
  {
    name: 'a variation stock adjustment online',
    method: 'POST',
    path: '/inventory/adjustments',
    body: { product_id: 5, product_variation_id: 2, new_stock: 3, reason: 'Stok opname' },
    outcome: { network: true, storeHeader: true },
  },
  { name: 'a sale edit offline', method: 'PATCH', path: '/transactions/12', offline: true, outcome: { rejects: SALE_EDIT_TEXT } },
  { name: 'a sale edit with changes queued', method: 'PATCH', path: '/transactions/-3/', queued: true, outcome: { rejects: SALE_EDIT_TEXT } },
  { name: 'a sale edit online', method: 'PATCH', path: '/transactions/12', body: { items: [] }, outcome: { network: true, storeHeader: true } },
  { name: 'a void offline', method: 'POST', path: '/transactions/12/void', offline: true, outcome: { rejects: ONLINE_ONLY_TEXT } },
  { name: 'a page read offline without a store', path: '/products/page', offline: true, noStore: true, outcome: { rejects: CHOOSE_STORE_TEXT } },
  { name: 'a page read online without a store', path: '/products/page', noStore: true, outcome: { network: true, storeHeader: false } },
];

describe('the router', () => {
  it.each(cases)('$name', async (c) => {
    await startOfflineWorld({ rows: ROWS, ready: c.ready ?? true, queue: c.queued ? [QUEUED] : [], activeStore: c.noStore ? null : STORE });
    if (c.offline) goOffline();
    const net = scriptNetwork(() => json({ from: 'server', id: 5 }));
    const init: RequestInit = { method: c.method ?? 'GET', headers: { Accept: 'application/json' } };
    if (c.body !== undefined) init.body = JSON.stringify(c.body);
    const answer = apiFetch(api(c.path), init);

    if ('rejects' in c.outcome) {
      await expect(answer).rejects.toThrow(c.outcome.rejects);
      expect(net.sent).toHaveLength(0);
      return;
    }
    const response = await answer;
    if ('device' in c.outcome) {
      expect(response.headers.get(LOCAL_HEADER)).toBe('1');
      expect(net.sent).toHaveLength(0);
    } else if ('write' in c.outcome) {
      expect(localWrite).toHaveBeenCalledWith(...c.outcome.write);
      expect(net.sent).toHaveLength(0);
    } else {
      expect(localWrite).not.toHaveBeenCalled();
      const request = net.sent.find((sent) => sent.url === api(c.path));
      expect(request?.method).toBe(init.method);
      expect(request?.headers['x-lumaro-organization']).toBe(c.outcome.storeHeader ? STORE : undefined);
    }
  });

  it('sends the requests of an account this device could not save, a change of a ready copy included', async () => {
    await startOfflineWorld();
    // As when the protected storage refused the account list: signed in, but not kept on the device.
    for (const saved of readSavedAccounts()) forgetAccount(saved.token!);
    const net = scriptNetwork(() => json({ from: 'server', id: 5 }));
    const members = await apiFetch(api(`/organizations/${STORE}/members`));
    const sale = await apiFetch(api('/transactions/12'), { method: 'PATCH', body: JSON.stringify({ items: [] }) });
    expect([members.status, sale.status]).toEqual([200, 200]);
    expect(net.sent.map((sent) => [sent.method, new URL(sent.url).pathname])).toEqual([
      ['GET', `/organizations/${STORE}/members`],
      ['PATCH', '/transactions/12'],
    ]);
  });

  it('passes requests outside the API to the network, also offline', async () => {
    await startOfflineWorld();
    goOffline();
    const net = scriptNetwork(() => json({ ok: true }));
    const response = await apiFetch(`http://${buildSettings.printAgentAddress}/v1/status`);
    expect(await response.json()).toEqual({ ok: true });
    expect(net.sent).toHaveLength(1);
  });

  it('answers a failed page read from the device and marks the API unreachable', async () => {
    await startOfflineWorld({ rows: ROWS });
    scriptNetwork(() => Promise.reject(new TypeError('Failed to fetch')));
    const response = await apiFetch(api('/products/page?offset=0&limit=30'));
    expect(response.headers.get(LOCAL_HEADER)).toBe('1');
    expect((await response.json()).total).toBe(2);
    expect(offlineStatus.snapshot().connected).toBe(false);
  });

  // A network that ends on the abort, and one that never does: the engine may lose the abort on the way.
  const hungNetworks = [
    { network: 'a network that ends on the abort', answer: () => undefined },
    { network: 'a network that never ends the request', answer: () => new Promise<Response>(() => {}) },
  ];

  it.each(hungNetworks)('ends a request that carries its own signal after 20 s and answers it from the device ($network)', async ({ answer: route }) => {
    await startOfflineWorld({ rows: ROWS });
    vi.useFakeTimers();
    scriptNetwork(route);
    const caller = new AbortController();
    const answer = apiFetch(api('/products/page?offset=0&limit=30'), { signal: caller.signal });
    await vi.advanceTimersByTimeAsync(NETWORK_TIMEOUT_MS - 1);
    expect(offlineStatus.snapshot().connected).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    const response = await answer;
    expect(response.headers.get(LOCAL_HEADER)).toBe('1');
    expect(offlineStatus.snapshot().connected).toBe(false);
  });

  it("passes the caller's own abort on without falling back", async () => {
    await startOfflineWorld({ rows: ROWS });
    const net = scriptNetwork(() => undefined);
    const caller = new AbortController();
    const answer = apiFetch(api('/products/page'), { signal: caller.signal });
    await vi.waitFor(() => expect(net.sent).toHaveLength(1));
    caller.abort();
    await expect(answer).rejects.toThrow();
    expect(offlineStatus.snapshot().connected).toBe(true);
  });

  it('refuses an answer that arrives after the account changed', async () => {
    await startOfflineWorld({ rows: ROWS });
    let answer!: (value: Response) => void;
    scriptNetwork(() => new Promise<Response>((resolve) => (answer = resolve)));
    const pending = apiFetch(api('/organizations?offset=0&limit=100'));
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    await openOfflineAccount('u-other');
    answer(json([]));
    await expect(pending).rejects.toThrow(ACCOUNT_CHANGED_DURING_TEXT);
  });
});

describe('answers of other GET requests', () => {
  const STORES = [{ id: STORE, name: 'Toko Satu' }, { id: 'store-2', name: 'Toko Dua' }];

  it('keeps them for offline use and answers pages never opened with the not-available text', async () => {
    await startOfflineWorld();
    scriptNetwork((sent) => (sent.url.includes('/organizations') ? json(STORES) : json([{ id: 1, reason: 'Opname' }])));
    await (await apiFetch(api('/organizations?offset=0&limit=100'))).json();
    await apiFetch(api('/inventory/movements?product_id=5'));

    scriptNetwork(() => Promise.reject(new TypeError('Failed to fetch')));
    const stores = await apiFetch(api('/organizations?offset=0&limit=100'));
    expect(stores.headers.get(LOCAL_HEADER)).toBe('1');
    expect(await stores.json()).toEqual(STORES);
    const history = await apiFetch(api('/inventory/movements?product_id=5'));
    expect(await history.json()).toEqual([{ id: 1, reason: 'Opname' }]);
    await expect(apiFetch(api('/inventory/movements?product_id=6'))).rejects.toThrow(NOT_CACHED_TEXT);
  });

  it('switches offline only to a store that a kept store list holds', async () => {
    await startOfflineWorld();
    scriptNetwork(() => json(STORES));
    await apiFetch(api('/organizations?offset=0&limit=100'));
    goOffline();
    const body = (id: string) => ({ method: 'PATCH', body: JSON.stringify({ organizationId: id }) });

    const switched = await apiFetch(api('/organizations/active'), body('store-2'));
    expect(switched.status).toBe(200);
    expect(await switched.json()).toBeNull();
    const active = await apiFetch(api('/organizations/active'));
    expect(await active.json()).toEqual({ organizationId: 'store-2' });
    await expect(apiFetch(api('/organizations/active'), body('store-9'))).rejects.toThrow(STORE_NOT_OFFLINE_TEXT);
  });

  it("keeps the device's choice of store over the server's", async () => {
    await startOfflineWorld({ activeStore: null });
    scriptNetwork(() => json({ organizationId: 'store-2' }));
    expect(await (await apiFetch(api('/organizations/active'))).json()).toEqual({ organizationId: 'store-2' });
    scriptNetwork(() => json({ organizationId: 'store-3' }));
    expect(await (await apiFetch(api('/organizations/active'))).json()).toEqual({ organizationId: 'store-2' });
  });
});

describe('the copy after a change made online', () => {
  const voidable = () => sale(12, '2025-03-02T03:00:00.000Z', [{ product_id: 5, quantity: 3, price: 10_000 }]);

  it('gives a voided sale its units back on the device', async () => {
    await startOfflineWorld({ rows: { products: [product(5, { stock: 7 })], transactions: [voidable()] } });
    const net = scriptNetwork((sent) =>
      sent.method === 'POST' ? json({}) : json({ ...voidable(), voided_at: '2025-03-02T05:00:00.000Z', void_reason: 'Salah input' }),
    );
    await apiFetch(api('/transactions/12/void'), { method: 'POST', body: JSON.stringify({ reason: 'Salah input' }) });

    expect(net.sent.map((sent) => `${sent.method} ${sent.url}`)).toEqual([`POST ${api('/transactions/12/void')}`, `GET ${api('/transactions/12')}`]);
    const record = await storedRecord();
    expect(record.rows.products[0].stock).toBe(10);
    expect(record.rows.transactions[0].voided_at).toBe('2025-03-02T05:00:00.000Z');
  });

  it('applies an edited sale: the old units come back and the new ones are taken', async () => {
    await startOfflineWorld({ rows: { products: [product(5, { stock: 7 })], transactions: [voidable()] } });
    const edited = sale(12, '2025-03-02T03:00:00.000Z', [{ product_id: 5, quantity: 1, price: 10_000 }]);
    scriptNetwork((sent) => json(sent.method === 'PATCH' ? edited : edited));
    await apiFetch(api('/transactions/12'), { method: 'PATCH', body: JSON.stringify({ items: [{ product_id: 5, quantity: 1 }] }) });
    expect((await storedRecord()).rows.products[0].stock).toBe(9);
  });

  it('adds a photo to the product row and leaves the copy alone when the refresh is refused', async () => {
    await startOfflineWorld({ rows: { products: [product(5)] } });
    scriptNetwork((sent) => (sent.method === 'POST' ? json({ url: 'u' }) : json(product(5, { photo_url: 'https://foto/5.jpg' }))));
    await apiFetch(api('/products/5/photo/upload-url'), { method: 'POST' });
    expect((await storedRecord()).rows.products[0].photo_url).toBe('https://foto/5.jpg');

    scriptNetwork((sent) => (sent.method === 'POST' ? json({ url: 'u' }) : json({ error: 'x' }, 404)));
    await apiFetch(api('/products/5/photo/upload-url'), { method: 'POST' });
    expect((await storedRecord()).rows.products[0].photo_url).toBe('https://foto/5.jpg');
  });

  it('reports a refresh that fails and keeps the copy', async () => {
    await startOfflineWorld({ rows: { products: [product(5, { stock: 7 })], transactions: [voidable()] } });
    scriptNetwork((sent) => (sent.method === 'POST' ? json({}) : Promise.reject(new TypeError('Failed to fetch'))));
    const response = await apiFetch(api('/transactions/12/void'), { method: 'POST', body: '{"reason":"Salah input"}' });
    expect(response.ok).toBe(true);
    expect(offlineStatus.snapshot().error).toBe('Perubahan berhasil disimpan. Gunakan Sync manual untuk memperbarui data offline.');
    expect((await storedRecord()).rows.products[0].stock).toBe(7);
  });
});
