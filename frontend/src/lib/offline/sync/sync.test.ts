// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { json, scriptNetwork, type Sent } from '@/lib/session/testSupport';
import { CHOOSE_STORE_TEXT, setActiveStore } from '../account';
import type { CompletedCheckout, QueueEntry } from '../records';
import { offlineStatus } from '../status';
import { api, expense, goOffline, product, sale, STORE, startOfflineWorld, stopOfflineWorld, storedRecord, storeRecord } from '../testSupport/offlineWorld';
import { applySyncResult, COMPLETED_KEEP_COUNT, pruneCompleted } from './applyResult';
import { discardRefusedChange, exportOfflineBackup, QUEUE_CHANGED_TEXT, refusedChange, refusedChangeView } from './backup';
import { CHANGED_DURING_DOWNLOAD_TEXT, DOWNLOAD_OFFLINE_TEXT, INVALID_SERVER_DATA_TEXT, SYNC_FIRST_TEXT, downloadOfflineData } from './download';
import { probeApi } from './probe';
import { CHOOSE_ONLINE_TEXT, NOT_REACHABLE_TEXT, syncOfflineQueue } from './runQueue';
import { INVALID_SYNC_ANSWER_TEXT, SYNC_SESSION_ENDED_TEXT, SyncError, isRetryableSyncError, sendQueuedMutation, syncHeaders } from './send';

afterEach(stopOfflineWorld);

const GREETING = { message: 'Pelvin API' };
const entry = (over: Partial<QueueEntry>): QueueEntry => ({
  key: 'k',
  resource: 'expenses',
  method: 'POST',
  localId: -1,
  body: {},
  before: {},
  result: null,
  ...over,
});

// Answers a download from the given lists, 100 a page, after the probe.
function server(lists: Partial<Record<string, unknown[]>>, extra: (sent: Sent) => Response | Promise<Response> | undefined = () => undefined) {
  return scriptNetwork((sent) => {
    const url = new URL(sent.url);
    if (url.pathname === '/') return json(GREETING);
    const special = extra(sent);
    if (special) return special;
    const list = lists[url.pathname.slice(1)] ?? [];
    const offset = Number(url.searchParams.get('offset'));
    return json(list.slice(offset, offset + Number(url.searchParams.get('limit'))));
  });
}

describe('sending one change', () => {
  it.each([
    [new SyncError('x', 409), false],
    [new SyncError('x', 401), false],
    [new SyncError('x', 500), true],
    [new SyncError('x'), true],
    [new TypeError('Failed to fetch'), true],
  ])('%o is retryable: %s', (error, retryable) => {
    expect(isRetryableSyncError(error)).toBe(retryable);
  });

  it.each<[string, QueueEntry, () => Response, string | null]>([
    ['a sale answer without an id', entry({ resource: 'transactions' }), () => json({ total_amount: 1 }, 201), INVALID_SYNC_ANSWER_TEXT],
    ['a row with a negative id', entry({}), () => json({ result: { id: -4 } }), INVALID_SYNC_ANSWER_TEXT],
    ['an empty result', entry({}), () => json({ result: {} }), INVALID_SYNC_ANSWER_TEXT],
    ['a deletion answered with a row', entry({ method: 'DELETE', localId: 4 }), () => json({ result: { id: 4 } }), INVALID_SYNC_ANSWER_TEXT],
    ['a deletion answered without result', entry({ method: 'DELETE', localId: 4 }), () => json({}), INVALID_SYNC_ANSWER_TEXT],
    ['a refusal with its text', entry({}), () => json({ error: 'Konflik stok' }, 409), 'Konflik stok'],
    ['a refusal without a body', entry({}), () => new Response('', { status: 502 }), 'Sync gagal (502). Data lokal tetap tersimpan.'],
    ['a deletion answered with null', entry({ method: 'DELETE', localId: 4 }), () => json({ result: null }), null],
  ])('%s', async (_name, queued, answer, failure) => {
    await startOfflineWorld();
    const net = scriptNetwork(answer);
    const sending = sendQueuedMutation(queued, 'store-1', 'tok');
    if (failure === null) await expect(sending).resolves.toBeNull();
    else await expect(sending).rejects.toThrow(failure);
    const body = JSON.parse(net.sent[0].body!);
    if (queued.resource === 'transactions') expect(net.sent[0].url).toBe(api('/transactions'));
    else expect(body).toMatchObject({ key: 'k', organization_id: 'store-1', resource: queued.resource, method: queued.method });
    expect('id' in body).toBe(queued.method !== 'POST' && queued.resource !== 'transactions');
  });

  it('needs a session token', async () => {
    await startOfflineWorld();
    const { setSessionToken, clearSession } = await import('@/lib/session/sessionToken');
    clearSession();
    setSessionToken(null);
    expect(() => syncHeaders('store-1')).toThrow(SYNC_SESSION_ENDED_TEXT);
  });
});

describe('the probe', () => {
  it.each([
    ['the greeting', () => json(GREETING), true],
    ['another greeting', () => json({ message: 'Other' }), false],
    ['a failed answer with the greeting', () => json(GREETING, 503), false],
    ['a body that is no JSON', () => new Response('<html>'), false],
    ['no answer', () => Promise.reject(new TypeError('Failed to fetch')), false],
  ])('%s: reachable %s', async (_name, answer, reachable) => {
    await startOfflineWorld();
    goOffline();
    const net = scriptNetwork(answer);
    expect(await probeApi()).toBe(reachable);
    expect(offlineStatus.snapshot().connected).toBe(reachable);
    expect(net.sent[0].url).toBe(api('/'));
  });
});

describe('the download', () => {
  const products = Array.from({ length: 250 }, (_, i) => product(i + 1));

  it('pages every resource, keeps the first of rows that arrive twice, and becomes ready without sales a cashier may not read', async () => {
    await startOfflineWorld({ ready: false });
    const shifted = [sale(3, '2025-03-03T00:00:00.000Z', []), sale(2, '2025-03-02T00:00:00.000Z', [])];
    const pages = new Map([
      [0, [...Array.from({ length: 99 }, (_, i) => expense(200 - i, '2025-03-01T00:00:00.000Z', 1)), expense(101, '2025-03-01T00:00:00.000Z', 1)]],
      // A row recorded elsewhere moved every row one place: the first row of this page came before.
      [100, [expense(101, '2025-03-01T00:00:00.000Z', 1), expense(100, '2025-03-01T00:00:00.000Z', 1)]],
    ]);
    const net = server({ products, transactions: shifted }, (sent) => {
      const url = new URL(sent.url);
      if (url.pathname === '/expenses') return json(pages.get(Number(url.searchParams.get('offset'))) ?? []);
      if (url.pathname === '/transactions') return json({ error: 'Khusus admin' }, 403);
      return undefined;
    });
    await downloadOfflineData();
    const record = await storedRecord();
    expect(record.rows.products).toHaveLength(250);
    // The copy keeps its rows by id: each distinct row once, whatever order the pages came in.
    expect(record.rows.expenses.map((row) => row.id).sort((x, y) => y - x)).toEqual(Array.from({ length: 101 }, (_, i) => 200 - i));
    expect(record.rows.transactions).toEqual([]);
    expect(record.readyAt).not.toBeNull();
    expect(net.sent.filter((sent) => sent.url.includes('/products')).map((sent) => new URL(sent.url).search)).toEqual([
      '?offset=0&limit=100',
      '?offset=100&limit=100',
      '?offset=200&limit=100',
    ]);
    expect(net.sent.every((sent) => sent.headers['x-lumaro-organization'] === 'store-1')).toBe(true);
  });

  it('ends a download that never ends, and keeps the previous copy', async () => {
    await startOfflineWorld({ rows: { products: [product(1)] } });
    // A server that ignores the offset answers the same full page for ever.
    server({}, (sent) => (sent.url.includes('/products') ? json(products.slice(0, 100)) : undefined));
    await expect(downloadOfflineData()).rejects.toThrow(INVALID_SERVER_DATA_TEXT);
    expect((await storedRecord()).rows.products).toEqual([product(1)]);
  });

  it.each([
    ['a list that is no list', () => json({ rows: [] }), INVALID_SERVER_DATA_TEXT],
    ['a refused list', () => json({ error: 'x' }, 500), 'Data products belum dapat diunduh (500).'],
  ])('fails on %s', async (_name, answer, text) => {
    await startOfflineWorld({ rows: { products: [product(1)] } });
    server({}, (sent) => (sent.url.includes('/products') ? answer() : undefined));
    await expect(downloadOfflineData()).rejects.toThrow(text);
    expect((await storedRecord()).rows.products).toEqual([product(1)]);
  });

  it('is refused offline, with changes queued, and when a change was queued while it ran', async () => {
    await startOfflineWorld({ queue: [entry({})] });
    server({ products });
    await expect(downloadOfflineData()).rejects.toThrow(SYNC_FIRST_TEXT);
    await startOfflineWorld();
    goOffline();
    await expect(downloadOfflineData()).rejects.toThrow(DOWNLOAD_OFFLINE_TEXT);

    await startOfflineWorld();
    const { updateOfflineRecord } = await import('../database');
    const { freshStoreRecord } = await import('../records');
    let queued = false;
    server({ products }, (sent) => {
      if (!queued && sent.url.includes('/discounts')) {
        queued = true;
        void updateOfflineRecord('store:u-ana:store-1', freshStoreRecord, (record) => {
          record.queue.push(entry({}));
        });
      }
      return undefined;
    });
    await expect(downloadOfflineData()).rejects.toThrow(CHANGED_DURING_DOWNLOAD_TEXT);
  });
});

describe('a queue run', () => {
  it('stops at a refusal with the server text; the refused change and all after it stay in order', async () => {
    const queue = [1, 2, 3].map((n) => entry({ key: `k${n}`, localId: -n, body: { amount: n } }));
    await startOfflineWorld({ queue, record: { nextId: -4 } });
    let mutations = 0;
    const net = server({}, (sent) =>
      sent.url.endsWith('/offline/mutations') ? (++mutations === 2 ? json({ error: 'Konflik stok' }, 409) : json({ result: { id: 100 + mutations } })) : undefined,
    );
    await expect(syncOfflineQueue()).rejects.toThrow('Konflik stok');
    let record = await storedRecord();
    expect(record.queue.map((queued) => queued.key)).toEqual(['k2', 'k3']);
    expect(record.queue[0]).toMatchObject({ error: 'Konflik stok', errorStatus: 409 });
    expect(offlineStatus.snapshot()).toMatchObject({ pending: 2, error: 'Konflik stok', syncing: false });
    expect(refusedChange(record)?.key).toBe('k2');

    net.sent.length = 0;
    mutations = 2;
    expect(await syncOfflineQueue()).toBe(2);
    expect(net.sent.filter((sent) => sent.url.endsWith('/offline/mutations')).map((sent) => JSON.parse(sent.body!).key)).toEqual(['k2', 'k3']);
    record = await storedRecord();
    expect(record.queue).toEqual([]);
    expect(record.lastSync).not.toBeNull();
  });

  it.each([
    ['no connection', () => Promise.reject(new TypeError('Load failed'))],
    ['the time limit', () => Promise.reject(new DOMException('The request timed out.', 'TimeoutError'))],
  ])('keeps the change after %s and tells it in the shop language, not the engine text', async (_name, lost) => {
    await startOfflineWorld({ queue: [entry({ key: 'k1' })] });
    server({}, (sent) => (sent.url.endsWith('/offline/mutations') ? lost() : undefined));
    await expect(syncOfflineQueue()).rejects.toThrow(NOT_REACHABLE_TEXT);
    const record = await storedRecord();
    expect(record.queue.map((queued) => [queued.key, queued.error, queued.errorStatus])).toEqual([['k1', NOT_REACHABLE_TEXT, undefined]]);
    expect(offlineStatus.snapshot().error).toBe(NOT_REACHABLE_TEXT);
  });

  it('joins a run in progress instead of starting another', async () => {
    await startOfflineWorld({ queue: [entry({})] });
    const net = server({}, (sent) => (sent.url.endsWith('/offline/mutations') ? json({ result: { id: 9 } }) : undefined));
    const [one, two] = await Promise.all([syncOfflineQueue(), syncOfflineQueue()]);
    expect([one, two]).toEqual([1, 1]);
    expect(net.sent.filter((sent) => sent.url.endsWith('/offline/mutations'))).toHaveLength(1);
  });

  it.each([
    ['forced offline', async () => (await import('../account')).setForceOffline(true), CHOOSE_ONLINE_TEXT],
    ['unreachable', async () => undefined, NOT_REACHABLE_TEXT],
  ])('is refused while %s', async (_name, prepare, text) => {
    await startOfflineWorld({ queue: [entry({})] });
    await prepare();
    scriptNetwork(() => json({ message: 'Maintenance' }));
    await expect(syncOfflineQueue()).rejects.toThrow(text);
    expect((await storedRecord()).queue).toHaveLength(1);
  });
});

describe('a change the server refuses for good', () => {
  it('can be discarded with the later changes that name its row, and only then', async () => {
    const refused = entry({ key: 'p', resource: 'products', localId: -1, error: 'Nama wajib', errorStatus: 400 });
    const queue = [
      refused,
      entry({ key: 'd', resource: 'discounts', localId: -2, body: { product_id: -1 } }),
      entry({ key: 's', resource: 'transactions', localId: -3, body: { items: [{ product_id: -1, quantity: 1 }] } }),
      entry({ key: 'e', resource: 'expenses', localId: -4 }),
      entry({ key: 'pp', resource: 'products', method: 'PATCH', localId: -1 }),
    ];
    await startOfflineWorld({ queue });
    const backup = await exportOfflineBackup();
    expect(backup.fileName).toBe('lumaro-offline-store-1.json');
    expect(JSON.parse(backup.text)).toMatchObject({ user_id: 'u-ana', organization_id: 'store-1', data: { queue: queue.map((q) => ({ key: q.key })) } });
    expect(backup.text).not.toContain('tok-ana');
    expect(backup.text).toContain('\n  "user_id"');

    await expect(discardRefusedChange('e', ['e'])).rejects.toThrow();
    expect(await discardRefusedChange('p', ['p', 'd', 's', 'pp'])).toBe(4);
    expect((await storedRecord()).queue.map((q) => q.key)).toEqual(['e']);
    expect(offlineStatus.snapshot().pending).toBe(1);
  });

  it('is a change refused with a passing status on five tries over a day, shown with the sales that leave with it', async () => {
    const start = Date.parse('2025-03-01T08:00:00.000Z');
    vi.useFakeTimers({ toFake: ['Date'], now: start });
    const lines = [{ product_id: -1, quantity: 1 }];
    const queue = [
      entry({ key: 'p', resource: 'products', localId: -1 }),
      entry({ key: 's1', resource: 'transactions', localId: -2, body: { items: lines }, result: { id: -2, total_amount: 25_000 } }),
      entry({ key: 's2', resource: 'transactions', localId: -3, body: { items: lines }, result: { id: -3, total_amount: 15_000 } }),
      entry({ key: 'e', localId: -4 }),
    ];
    await startOfflineWorld({ queue });
    let lost = false;
    server({}, (sent) => (sent.url.endsWith('/offline/mutations') ? (lost ? Promise.reject(new TypeError('Load failed')) : json({ error: 'Server sibuk' }, 503)) : undefined));
    const tryAt = async (hours: number) => {
      vi.setSystemTime(start + hours * 3_600_000);
      await expect(syncOfflineQueue()).rejects.toThrow();
      return refusedChangeView(await storedRecord());
    };
    // Five answered tries within the day are not enough.
    for (const hours of [0, 1, 2, 3, 23]) expect(await tryAt(hours)).toBeNull();
    // A request that never arrived is no answer and no try.
    lost = true;
    expect(await tryAt(25)).toBeNull();
    lost = false;
    const view = await tryAt(26);
    expect(view).toMatchObject({ entry: { key: 'p', errorStatus: 503, refusals: 6 }, leaving: ['p', 's1', 's2'], sales: 2, salesTotal: 40_000 });

    // A sale the user did not see leave stays.
    await expect(discardRefusedChange('p', ['p', 's1'])).rejects.toThrow(QUEUE_CHANGED_TEXT);
    expect(await discardRefusedChange('p', view!.leaving)).toBe(3);
    expect((await storedRecord()).queue.map((queued) => queued.key)).toEqual(['e']);
  });

  it.each([401, 403, 408, 429, 500, undefined])('is not offered for a failure with status %s', async (status) => {
    await startOfflineWorld({ queue: [entry({ error: 'x', errorStatus: status })] });
    expect(refusedChange(await storedRecord())).toBeNull();
  });
});

describe('a confirmed change of a row made on the device', () => {
  it('names the server id in the later changes of that row, and keeps the device values until the last of them is confirmed', () => {
    const made = '2025-03-01T00:00:00.000Z';
    const record = storeRecord({
      rows: { expenses: [expense(-2, made, 5_000, { description: 'Es batu besar' }), expense(-3, made, 1_000)] },
      queue: [
        entry({ key: 'new', localId: -2, body: { amount: 5_000, description: 'Es batu' }, result: { id: -2, description: 'Es batu' } }),
        entry({ key: 'other', localId: -3, result: { id: -3 } }),
        entry({
          key: 'edit',
          method: 'PATCH',
          localId: -2,
          body: { description: 'Es batu besar' },
          before: { id: -2, description: 'Es batu' },
          result: { id: -2, description: 'Es batu besar' },
        }),
      ],
    });
    applySyncResult(record, record.queue[0], { ...expense(50, made, 5_000), description: 'Es batu' });
    expect(record.queue.map((queued) => [queued.key, queued.localId, (queued.before as { id?: number }).id, (queued.result as { id: number }).id])).toEqual([
      ['other', -3, undefined, -3],
      ['edit', 50, 50, 50],
    ]);
    // The server row is older than the edit still waiting, so the device's row stays as the user left it.
    expect(record.rows.expenses.map((row) => [row.id, row.description])).toEqual([
      [50, 'Es batu besar'],
      [-3, 'Biaya -3'],
    ]);

    applySyncResult(record, record.queue[1], { ...expense(50, made, 5_000), description: 'Es batu besar', category: 'pembelian' });
    expect(record.rows.expenses[0]).toMatchObject({ id: 50, description: 'Es batu besar', category: 'pembelian' });
    expect(record.queue.map((queued) => queued.key)).toEqual(['other']);
    expect(record.lastSync).not.toBeNull();
  });
});

describe('confirmed checkouts', () => {
  it('keeps the newest 1,000 and none older than 30 days', () => {
    const now = Date.parse('2025-03-31T00:00:00.000Z');
    const completed: Record<string, CompletedCheckout> = {};
    for (let i = 0; i < 1_005; i++) {
      completed[`k${i}`] = { request: {}, result: sale(i, '2025-03-01T00:00:00.000Z', []), completedAt: new Date(now - i * 60_000).toISOString() };
    }
    completed.old = { request: {}, result: sale(9_999, '2025-01-01T00:00:00.000Z', []), completedAt: '2025-02-28T23:59:59.000Z' };
    const kept = pruneCompleted(completed, now);
    expect(Object.keys(kept)).toHaveLength(COMPLETED_KEEP_COUNT);
    expect(kept.k0).toBeDefined();
    expect(kept.k999).toBeDefined();
    expect(kept.k1000).toBeUndefined();
    expect(kept.old).toBeUndefined();
  });
  it('ages a confirmation without a date from the first time it is seen', () => {
    const first = Date.parse('2025-03-01T00:00:00.000Z');
    const undated: Record<string, CompletedCheckout> = { legacy: { request: {}, result: sale(7, '2025-01-01T00:00:00.000Z', []) } };
    const seen = pruneCompleted(undated, first);
    expect(Object.keys(seen)).toEqual(['legacy']);
    expect(Object.keys(pruneCompleted(seen, first + 29 * 86_400_000))).toEqual(['legacy']);
    expect(pruneCompleted(seen, first + 31 * 86_400_000)).toEqual({});
  });
});

describe('a run whose store fails at once', () => {
  it.each([
    ['sync', () => syncOfflineQueue()],
    ['download', () => downloadOfflineData()],
  ])('leaves the next %s free to start', async (_name, start) => {
    await startOfflineWorld({ activeStore: null, ready: false });
    server({ products: [product(1)] });
    await expect(start()).rejects.toThrow(CHOOSE_STORE_TEXT);
    await setActiveStore(STORE);
    await start();
    expect((await storedRecord()).rows.products.map((row) => row.id)).toEqual([1]);
  });
});
