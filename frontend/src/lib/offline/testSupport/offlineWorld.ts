// A signed-in shell edition with an open offline account over a fresh in-memory IndexedDB, for the
// offline store's tests (jsdom environment).
import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { vi } from 'vitest';
import { apiBase } from '@/lib/api/api';
import type { Discount, Expense, Product, Transaction } from '@/lib/api/records';
import { loadProtectedEntries, resetProtectedEntriesForTests } from '@/lib/session/protectedStorage';
import { saveAccount } from '@/lib/session/savedAccounts';
import { enterShellEdition, enterWebEdition, fakeCredentialStore } from '@/lib/session/testSupport';
import { closeOfflineAccount, openOfflineAccount, setActiveStore } from '../account';
import { forgetRememberedRecords, readOfflineRecord, updateOfflineRecord } from '../database';
import { installOfflineStore, uninstallOfflineStore } from '../install';
import { freshStoreRecord, storeKey, type QueueEntry, type StoreRecord, type StoreRows } from '../records';
import { resetOfflineStatusForTests, setOfflineStatus } from '../status';

export const USER = { id: 'u-ana', email: 'ana@toko.id', name: 'Ana' };
export const TOKEN = 'tok-ana';
export const STORE = 'store-1';
export const RECORD_KEY = storeKey(USER.id, STORE);
export const READY_AT = '2025-03-01T00:00:00.000Z';

export const api = (path: string) => `${apiBase()}${path}`;

export interface WorldOptions {
  // The signed-in account and its store; the test account and store when absent.
  account?: { user: { id: string; email: string; name?: string }; token: string; store: string };
  rows?: Partial<StoreRows>;
  ready?: boolean;
  queue?: QueueEntry[];
  activeStore?: string | null;
  record?: Partial<StoreRecord>;
}

// The store holds its own copy: later writes change the stored rows in place, never the test's fixture.
export async function seedStoreRecord(record: StoreRecord, key = RECORD_KEY): Promise<void> {
  await updateOfflineRecord(key, freshStoreRecord, () => structuredClone(record));
}

export function storeRecord(options: WorldOptions = {}): StoreRecord {
  const fresh = freshStoreRecord();
  return {
    ...fresh,
    rows: { ...fresh.rows, ...options.rows },
    queue: options.queue ?? [],
    readyAt: options.ready === false ? null : READY_AT,
    ...options.record,
  };
}

export async function startOfflineWorld(options: WorldOptions = {}): Promise<void> {
  globalThis.indexedDB = new IDBFactory();
  forgetRememberedRecords();
  resetOfflineStatusForTests();
  enterShellEdition();
  resetProtectedEntriesForTests();
  await loadProtectedEntries(fakeCredentialStore());
  const account = options.account ?? { user: USER, token: TOKEN, store: STORE };
  saveAccount(account.user, account.token);
  installOfflineStore();
  await seedStoreRecord(storeRecord(options), storeKey(account.user.id, account.store));
  await openOfflineAccount(account.user.id);
  const active = options.activeStore === undefined ? account.store : options.activeStore;
  if (active) await setActiveStore(active);
}

export function stopOfflineWorld(): void {
  closeOfflineAccount();
  uninstallOfflineStore();
  enterWebEdition();
  vi.useRealTimers();
  vi.unstubAllGlobals();
}

export function goOffline(): void {
  setOfflineStatus({ connected: false });
}

export async function storedRecord(key = RECORD_KEY): Promise<StoreRecord> {
  forgetRememberedRecords();
  return (await readOfflineRecord<StoreRecord>(key)) ?? freshStoreRecord();
}

export function product(id: number, extra: Partial<Product> = {}): Product {
  return {
    id,
    name: `Produk ${id}`,
    price: 10_000,
    cogs: 6_000,
    description: null,
    stock: 10,
    bundle_quantity: null,
    bundle_price: null,
    photo_url: null,
    variations: [],
    ...extra,
  };
}

export function sale(id: number, createdAt: string, lines: { product_id: number; quantity: number; price: number }[], extra: Partial<Transaction> = {}): Transaction {
  const total = lines.reduce((sum, line) => sum + line.price * line.quantity, 0);
  return {
    id,
    items: lines.map((line, i) => ({
      id: id * 100 + i,
      transaction_id: id,
      product_id: line.product_id,
      product_variation_id: null,
      quantity: line.quantity,
      price: line.price,
      product_name: `Produk ${line.product_id}`,
      variation_name: null,
      variation_description: null,
    })),
    total_amount: total,
    profit: Math.round(total * 0.4),
    discount: null,
    created_at: createdAt,
    payment_method: 'cash',
    voided_at: null,
    void_reason: null,
    ...extra,
  };
}

export function expense(id: number, date: string, amount: number, extra: Partial<Expense> = {}): Expense {
  return { id, amount, description: `Biaya ${id}`, date, category: 'operasional', payment_method: 'cash', ...extra };
}

export function discount(id: number, code: string, extra: Partial<Discount> = {}): Discount {
  return { id, name: `Diskon ${code}`, code, type: 'for_all_item', percentage: 10, product_id: null, ...extra };
}
