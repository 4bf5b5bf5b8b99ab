// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ACCOUNT_CHANGED_TEXT, NOT_READY_FOR_OFFLINE_TEXT, currentStoreScope, openOfflineAccount, closeOfflineAccount, openUserId, setForceOffline } from './account';
import { forgetRememberedRecords, readOfflineRecord, updateOfflineRecord } from './database';
import { withDataLock } from './lock';
import { localPage } from './reads/localPage';
import { accountKey, freshStoreRecord, type AccountRecord, type StoreRecord } from './records';
import { isWorkingOffline, offlineStatus } from './status';
import { setSessionToken } from '@/lib/session/sessionToken';
import { RECORD_KEY, USER, product, startOfflineWorld, stopOfflineWorld, storedRecord } from './testSupport/offlineWorld';

afterEach(stopOfflineWorld);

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
    });
    await early;
    expect((await readOfflineRecord<StoreRecord>(RECORD_KEY))?.rows.products[0].stock).toBe(9);
  });

  it('bases a change on what another window stored meanwhile, also before its notice arrives', async () => {
    await startOfflineWorld({ rows: { products: [product(1, { stock: 4 })] } });
    // This window holds the copy in memory.
    await readOfflineRecord(RECORD_KEY);
    // Another window: its own memory, and its notice of the change never reaches this one.
    vi.stubGlobal('BroadcastChannel', undefined);
    vi.resetModules();
    const other = await import('./database');
    await other.updateOfflineRecord<StoreRecord>(RECORD_KEY, freshStoreRecord, (record) => {
      record.rows.products[0].stock = 3;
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
    await Promise.all([withDataLock('store:a', task('one', 20)), withDataLock('store:a', task('two', 1)), withDataLock('store:b', task('other', 1))]);
    expect(order.indexOf('two start')).toBeGreaterThan(order.indexOf('one end'));
    expect(order.indexOf('other end')).toBeLessThan(order.indexOf('one end'));
  });
});

describe('the offline account', () => {
  it('adopts the record of the account opened last, even when an earlier load ends later', async () => {
    await startOfflineWorld();
    await updateOfflineRecord<AccountRecord>(accountKey('u-budi'), () => ({ activeOrganization: null, forceOffline: false, cache: {} }), (r) => {
      r.forceOffline = true;
    });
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
});
