// @vitest-environment jsdom
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  ACCOUNT_CHANGED_TEXT,
  activeStoreId,
  setActiveStore,
  updateAccountRecord,
  NOT_READY_FOR_OFFLINE_TEXT,
  currentStoreScope,
  openOfflineAccount,
  closeOfflineAccount,
  openUserId,
  setForceOffline,
} from './account';
import {
  RECORDS_STORE,
  STORAGE_FAILED_TEXT,
  STORAGE_UNAVAILABLE_TEXT,
  STORAGE_WAIT_MS,
  forgetRememberedRecords,
  readOfflineRecord,
  updateOfflineRecord,
  OFFLINE_DB_NAME,
} from './database';
import { withDataLock } from './lock';
import { touchRow } from './storage/rowChanges';
import { localPage } from './reads/localPage';
import { accountKey, freshStoreRecord, type AccountRecord, type StoreRecord } from './records';
import { isWorkingOffline, offlineStatus } from './status';
import { setSessionToken } from '@/lib/session/sessionToken';
import { READY_AT, RECORD_KEY, USER, product, startOfflineWorld, stopOfflineWorld, storedRecord } from './testSupport/offlineWorld';

afterEach(() => {
  vi.restoreAllMocks();
  stopOfflineWorld();
});

const settledWithin = (work: Promise<unknown>, ms: number) =>
  Promise.race([
    work.then(
      () => 'settled',
      () => 'settled',
    ),
    new Promise((resolve) => setTimeout(() => resolve('still waiting'), ms)),
  ]);

// Keeps a transaction open the way the engine keeps one of a page it froze: it never commits by itself,
// only an abort ends it.
function holdOpen(tx: IDBTransaction): void {
  const store = tx.objectStore(tx.objectStoreNames[0]);
  const again = () => {
    try {
      store.get('held').onsuccess = again;
    } catch {
      // Aborted: the hold ends.
    }
  };
  again();
}

// Each transaction the module begins is handed to `begun` as it is made.
function onTransaction(begun: (tx: IDBTransaction) => void): void {
  const make = IDBDatabase.prototype.transaction;
  vi.spyOn(IDBDatabase.prototype, 'transaction').mockImplementation(function (this: IDBDatabase, ...args) {
    const tx = make.apply(this, args);
    begun(tx);
    return tx;
  });
}

const pageHide = (persisted: boolean) => Object.assign(new Event('pagehide'), { persisted });

describe('the offline database', () => {
  it('aborts a change that throws: the record stays as it was and the change error reaches the caller', async () => {
    await startOfflineWorld({ rows: { products: [product(1, { stock: 4 })] } });
    const before = JSON.stringify(await storedRecord());
    const change = updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => {
      record.rows.products[0].stock = 0;
      record.nextId -= 1;
      throw new Error('Stok lokal Produk 1 tidak cukup.');
    });
    await expect(change).rejects.toThrow('Stok lokal Produk 1 tidak cukup.');
    expect(JSON.stringify(await readOfflineRecord(RECORD_KEY))).toBe(before);
    expect(JSON.stringify(await storedRecord())).toBe(before);
  });

  it('never lets a read that began before a write put the older value back', async () => {
    await startOfflineWorld({ rows: { products: [product(1, { stock: 4 })] } });
    forgetRememberedRecords();
    const early = readOfflineRecord<StoreRecord>(RECORD_KEY);
    await updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => {
      record.rows.products[0].stock = 9;
      touchRow(record, 'products', record.rows.products[0]);
    });
    await early;
    expect((await readOfflineRecord<StoreRecord>(RECORD_KEY))?.rows.products[0].stock).toBe(9);
  });

  // The window froze the previous page into its back/forward cache in the middle of a read; the next page's
  // first change waited behind that read for ever, and the window stayed on "Menyiapkan ruang kerja Anda".
  it.each([
    ['a read', () => readOfflineRecord(RECORD_KEY), STORAGE_UNAVAILABLE_TEXT],
    [
      'a change',
      () => updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => void (record.nextId -= 1)),
      STORAGE_FAILED_TEXT,
    ],
  ])('ends %s of a page kept for going back, so the next page can change the records', async (_name, operation, text) => {
    await startOfflineWorld();
    const before = JSON.stringify(await storedRecord());
    forgetRememberedRecords();
    onTransaction((tx) => {
      holdOpen(tx);
      queueMicrotask(() => window.dispatchEvent(pageHide(true)));
    });
    const frozen = operation();
    await expect(frozen).rejects.toThrow(text);
    vi.restoreAllMocks();

    const next = updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => void (record.lastSync = READY_AT));
    expect(await settledWithin(next, 2_000)).toBe('settled');
    expect(await storedRecord()).toEqual({ ...JSON.parse(before), lastSync: READY_AT });
  });

  it('ends the creation of the database by a page kept for going back, so the next page can open it', async () => {
    await startOfflineWorld();
    globalThis.indexedDB = new IDBFactory();
    forgetRememberedRecords();
    const open = IDBFactory.prototype.open;
    vi.spyOn(IDBFactory.prototype, 'open').mockImplementation(function (this: IDBFactory, ...args) {
      const request = open.apply(this, args);
      request.addEventListener('upgradeneeded', () => {
        if (!request.result.objectStoreNames.contains(RECORDS_STORE)) request.result.createObjectStore(RECORDS_STORE);
        holdOpen(request.transaction!);
        queueMicrotask(() => window.dispatchEvent(pageHide(true)));
      });
      return request;
    });
    await expect(readOfflineRecord(RECORD_KEY)).rejects.toThrow(STORAGE_UNAVAILABLE_TEXT);
    vi.restoreAllMocks();

    expect(await settledWithin(readOfflineRecord(RECORD_KEY), 2_000)).toBe('settled');
  });

  it.each([
    ['a read', () => readOfflineRecord(RECORD_KEY), STORAGE_UNAVAILABLE_TEXT],
    ['a change', () => updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, () => undefined), STORAGE_FAILED_TEXT],
  ])('gives up %s that the database never takes up, with the storage text', async (_name, operation, text) => {
    await startOfflineWorld();
    forgetRememberedRecords();
    // Another holder of the records that never lets go: a page this one cannot end.
    const holder = await new Promise<IDBDatabase>((resolve) => {
      const open = indexedDB.open(OFFLINE_DB_NAME);
      open.onsuccess = () => resolve(open.result);
    });
    holdOpen(holder.transaction([...holder.objectStoreNames], 'readwrite'));
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    let begun!: () => void;
    const waiting = new Promise<void>((resolve) => (begun = resolve));
    onTransaction(() => begun());
    const stuck = operation();
    const outcome = stuck.then(
      () => 'answered',
      (error: Error) => error.message,
    );
    await waiting;
    await vi.advanceTimersByTimeAsync(STORAGE_WAIT_MS - 1);
    expect(await Promise.race([outcome, Promise.resolve('still waiting')])).toBe('still waiting');
    await vi.advanceTimersByTimeAsync(1);
    expect(await outcome).toBe(text);
  });

  it('opens the database once for the operations that follow each other', async () => {
    await startOfflineWorld();
    const open = vi.spyOn(IDBFactory.prototype, 'open');
    forgetRememberedRecords();
    await readOfflineRecord(RECORD_KEY);
    await updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => void (record.nextId -= 1));
    await updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => void (record.nextId -= 1));
    expect(open).not.toHaveBeenCalled();
    expect((await storedRecord()).nextId).toBe(freshStoreRecord().nextId - 2);
  });

  it.each([
    ['a deletion of the database', () => indexedDB.deleteDatabase(OFFLINE_DB_NAME)],
    ['a newer version', () => indexedDB.open(OFFLINE_DB_NAME, 1_000)],
  ])('lets its connection go for %s asked elsewhere', async (_name, ask) => {
    await startOfflineWorld();
    const request = ask();
    const outcome = await new Promise((resolve) => {
      request.onsuccess = () => resolve('done');
      request.onblocked = () => resolve('blocked');
    });
    expect(outcome).toBe('done');
    (request.result as IDBDatabase | undefined)?.close();
  });

  it('opens the database again after a deletion elsewhere let its connection go', async () => {
    await startOfflineWorld();
    await new Promise((resolve) => (indexedDB.deleteDatabase(OFFLINE_DB_NAME).onsuccess = resolve));
    await updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => void (record.nextId = -7));
    expect((await storedRecord()).nextId).toBe(-7);
  });

  it('does not time the reading of a large record once the database took the read up', async () => {
    await startOfflineWorld();
    forgetRememberedRecords();
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const getAll = IDBObjectStore.prototype.getAll;
    vi.spyOn(IDBObjectStore.prototype, 'getAll').mockImplementation(function (
      this: IDBObjectStore,
      query?: IDBValidKey | IDBKeyRange | null,
      count?: number,
    ) {
      const request = getAll.call(this, query, count);
      // The record's rows take the whole wait to arrive.
      request.addEventListener('success', () => vi.advanceTimersByTime(STORAGE_WAIT_MS));
      return request;
    });
    expect((await readOfflineRecord<StoreRecord>(RECORD_KEY))?.readyAt).toBe(READY_AT);
  });

  it('bases a change on what another window stored meanwhile, also before its notice arrives', async () => {
    await startOfflineWorld({ rows: { products: [product(1, { stock: 4 })] } });
    // This window holds the copy in memory.
    await readOfflineRecord(RECORD_KEY);
    // Another window: its own memory, and its notice of the change never reaches this one.
    vi.stubGlobal('BroadcastChannel', undefined);
    vi.resetModules();
    const other = await import('./database');
    const otherChanges = await import('./storage/rowChanges');
    await other.updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => {
      record.rows.products[0].stock = 3;
      otherChanges.touchRow(record, 'products', record.rows.products[0]);
      record.nextId -= 1;
    });
    await updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => {
      record.nextId -= 1;
    });
    const stored = await storedRecord();
    expect([stored.rows.products[0].stock, stored.nextId]).toEqual([3, -3]);
  });

  it('answers a read that comes while a change is written with what is stored once the change ends', async () => {
    await startOfflineWorld({ rows: { products: [product(1, { stock: 4 })] } });
    await readOfflineRecord(RECORD_KEY);
    let during: Promise<StoreRecord | undefined> | null = null;
    await updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => {
      record.rows.products[0].stock = 3;
      touchRow(record, 'products', record.rows.products[0]);
      during = readOfflineRecord<StoreRecord>(RECORD_KEY);
    });
    expect((await during!)!.rows.products[0].stock).toBe(3);
    const failing = updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => {
      record.rows.products[0].stock = 0;
      during = readOfflineRecord<StoreRecord>(RECORD_KEY);
      throw new Error('Stok lokal Produk 1 tidak cukup.');
    });
    await expect(failing).rejects.toThrow('Stok lokal Produk 1 tidak cukup.');
    expect((await during!)!.rows.products[0].stock).toBe(3);
  });

  it('shows a change made in place to the next page read', async () => {
    // Out of id order, so the page's sorted view is a list of its own.
    await startOfflineWorld({ rows: { products: [product(2), product(1)] } });
    const names = async () => {
      const record = (await readOfflineRecord<StoreRecord>(RECORD_KEY))!;
      return (localPage(record, 'products', new URLSearchParams('offset=0&limit=10'))!.data as { name: string }[]).map((row) => row.name);
    };
    expect(await names()).toEqual(['Produk 1', 'Produk 2']);
    await updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => {
      record.rows.products.unshift(product(-1, { name: 'Baru' }));
    });
    expect(await names()).toEqual(['Baru', 'Produk 1', 'Produk 2']);
  });

  it('runs the tasks of one store one after another', async () => {
    const order: string[] = [];
    const task = (name: string, ms: number) => () =>
      new Promise<void>((resolve) => {
        order.push(`${name} start`);
        setTimeout(() => {
          order.push(`${name} end`);
          resolve();
        }, ms);
      });
    await Promise.all([
      withDataLock('store:a', task('one', 20)),
      withDataLock('store:a', task('two', 1)),
      withDataLock('store:b', task('other', 1)),
    ]);
    expect(order.indexOf('two start')).toBeGreaterThan(order.indexOf('one end'));
    expect(order.indexOf('other end')).toBeLessThan(order.indexOf('one end'));
  });
});

// Web Locks as the engine keeps them: a lock is held until the promise of its task settles, also while the page
// is frozen; a request waits its turn unless its signal withdraws it first.
function engineLocks(): LockManager {
  const tails = new Map<string, Promise<void>>();
  const request = (name: string, options: LockOptions, task: () => Promise<unknown>) => {
    const before = tails.get(name) ?? Promise.resolve();
    let done = () => {};
    const mine = new Promise<void>((resolve) => (done = resolve));
    tails.set(name, before.then(() => mine));
    return new Promise((resolve, reject) => {
      let granted = false;
      options.signal?.addEventListener('abort', () => {
        if (granted) return;
        done();
        reject(options.signal!.reason);
      });
      void before.then(() => {
        if (options.signal?.aborted) return;
        granted = true;
        Promise.resolve().then(task).then(resolve, reject).finally(done);
      });
    });
  };
  return { request, query: async () => ({}) } as unknown as LockManager;
}

describe('the lock of a record', () => {
  // A page frozen while it held the lock kept it; the next page's sale or sync waited behind it without end.
  it.each([
    ['kept for going back', true, 'settled'],
    ['unloaded, whose locks the engine ends itself', false, 'still waiting'],
  ])('lets the held and waiting locks go when the page hides %s', async (_name, persisted, next) => {
    vi.stubGlobal('navigator', { ...navigator, locks: engineLocks() });
    try {
      const frozen = withDataLock('store:a', () => new Promise<never>(() => undefined));
      const waiting = withDataLock('store:a', async () => 'ran');
      frozen.catch(() => undefined);
      waiting.catch(() => undefined);
      expect(await settledWithin(waiting, 20)).toBe('still waiting');
      window.dispatchEvent(pageHide(persisted));
      if (persisted) {
        await expect(frozen).rejects.toThrow(STORAGE_FAILED_TEXT);
        await expect(waiting).rejects.toThrow(STORAGE_FAILED_TEXT);
      }
      expect(await settledWithin(withDataLock('store:a', async () => 'later'), 200)).toBe(next);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});

describe('the offline account', () => {
  it('adopts the record of the account opened last, even when an earlier load ends later', async () => {
    await startOfflineWorld();
    await updateOfflineRecord<AccountRecord>(
      accountKey('u-budi'),
      () => ({ activeOrganization: null, forceOffline: false, cache: {} }),
      (r) => {
        r.forceOffline = true;
      },
    );
    closeOfflineAccount();
    forgetRememberedRecords();
    const first = openOfflineAccount(USER.id);
    const second = openOfflineAccount('u-budi');
    await Promise.all([first, second]);
    expect(openUserId()).toBe('u-budi');
    expect(offlineStatus.snapshot().forceOffline).toBe(true);

    const third = openOfflineAccount(USER.id);
    closeOfflineAccount();
    await third;
    expect(openUserId()).toBeNull();
    expect(offlineStatus.snapshot().forceOffline).toBe(false);
  });

  it('refuses a store scope once the session token belongs to another account', async () => {
    await startOfflineWorld();
    expect(currentStoreScope().recordKey).toBe(RECORD_KEY);
    setSessionToken('tok-someone-else');
    expect(() => currentStoreScope()).toThrow(ACCOUNT_CHANGED_TEXT);
  });

  it('switches to offline mode only with a ready copy', async () => {
    await startOfflineWorld({ ready: false });
    await expect(setForceOffline(true)).rejects.toThrow(NOT_READY_FOR_OFFLINE_TEXT);
    await startOfflineWorld();
    await setForceOffline(true);
    expect(isWorkingOffline()).toBe(true);
    expect((await readOfflineRecord<AccountRecord>(accountKey(USER.id)))?.forceOffline).toBe(true);
  });

  it.each([
    ['a switch begun after the write', false],
    ['a switch begun before the write', true],
  ])('keeps both the cached answer and %s', async (_name, switchFirst) => {
    await startOfflineWorld();
    const cacheIt = () =>
      updateAccountRecord((record) => {
        record.cache['/users/me'] = { id: USER.id };
      });
    const switchIt = () => setActiveStore('store-2');
    await Promise.all(switchFirst ? [switchIt(), cacheIt()] : [cacheIt(), switchIt()]);
    expect(activeStoreId()).toBe('store-2');
    forgetRememberedRecords();
    const stored = await readOfflineRecord<AccountRecord>(accountKey(USER.id));
    expect([stored?.activeOrganization, stored?.cache['/users/me']]).toEqual(['store-2', { id: USER.id }]);
  });
});
