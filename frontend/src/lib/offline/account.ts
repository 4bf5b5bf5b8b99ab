// Which account and store the offline copy belongs to, the account record, and the per-store status.
import { readSavedAccounts } from '@/lib/session/savedAccounts';
import { getSessionToken } from '@/lib/session/sessionToken';
import { closeOfflineDatabase, readOfflineRecord, readStoreParts, rememberedStore, updateOfflineRecord } from './database';
import { withDataLock } from './lock';
import {
  accountKey,
  freshAccountRecord,
  freshStoreRecord,
  storeKey,
  type AccountRecord,
  type QueueEntry,
  type StoreRecord,
} from './records';
import { QUEUE_STORE, storeRange } from './storage/stores';
import { offlineStatus, setOfflineStatus } from './status';

export const SIGN_IN_FIRST_TEXT = 'Masuk terlebih dahulu.';
export const WAIT_FOR_SYNC_TEXT = 'Tunggu sinkronisasi selesai sebelum mengganti toko.';
export const WAIT_FOR_DATA_TEXT = 'Tunggu proses data selesai.';
export const NOT_READY_FOR_OFFLINE_TEXT = 'Data offline belum siap. Unduh data saat online terlebih dahulu.';
export const CHOOSE_STORE_TEXT = 'Pilih toko untuk menggunakan data offline.';
export const ACCOUNT_CHANGED_TEXT = 'Akun berubah. Buka ulang toko sebelum menyimpan atau sync.';

export interface StoreScope {
  userId: string;
  storeId: string;
  token: string;
  recordKey: string;
}

let openUser: string | null = null;
let account: AccountRecord = freshAccountRecord();
let generation = 0;
let loading: Promise<void> | null = null;

export function openUserId(): string | null {
  return openUser;
}

export function activeStoreId(): string | null {
  return openUser ? account.activeOrganization : null;
}

export function accountCopy(): AccountRecord {
  return account;
}

const resetStoreStatus = () => setOfflineStatus({ pending: 0, readyAt: null, lastSync: null, error: null });

export async function openOfflineAccount(userId: string): Promise<void> {
  if (userId === openUser) {
    if (loading) await loading;
    return;
  }
  generation += 1;
  const mine = generation;
  openUser = userId;
  account = freshAccountRecord();
  const load = (async () => {
    const stored = await readOfflineRecord<AccountRecord>(accountKey(userId));
    if (mine !== generation) return;
    account = stored ?? freshAccountRecord();
    setOfflineStatus({ forceOffline: account.forceOffline });
    resetStoreStatus();
    await refreshOfflineStatus();
  })();
  loading = load;
  try {
    await load;
  } catch (error) {
    if (mine === generation) {
      openUser = null;
      account = freshAccountRecord();
    }
    throw error;
  } finally {
    if (loading === load) loading = null;
  }
}

export function closeOfflineAccount(): void {
  closeOfflineDatabase();
  generation += 1;
  loading = null;
  openUser = null;
  account = freshAccountRecord();
  setOfflineStatus({ forceOffline: false });
  resetStoreStatus();
}

// Read, changed and stored under the account's lock, so overlapping updates land one after another; the
// window's store is taken from memory when the write lands, not when it began, so no update undoes a switch.
export async function updateAccountRecord(change: (record: AccountRecord) => void, whole = false): Promise<AccountRecord> {
  const user = openUser;
  if (!user) throw new Error(SIGN_IN_FIRST_TEXT);
  const key = accountKey(user);
  return withDataLock(key, async () => {
    const written = await updateOfflineRecord(key, freshAccountRecord, change);
    if (openUser === user) account = whole ? written : { ...written, activeOrganization: account.activeOrganization };
    return written;
  });
}

function busyWithData(): boolean {
  const { syncing, preparing } = offlineStatus.snapshot();
  return syncing || preparing;
}

export async function setActiveStore(storeId: string | null): Promise<void> {
  if (busyWithData()) throw new Error(WAIT_FOR_SYNC_TEXT);
  await updateAccountRecord((record) => {
    record.activeOrganization = storeId;
  }, true);
  resetStoreStatus();
  await refreshOfflineStatus();
}

export async function setForceOffline(flag: boolean): Promise<void> {
  if (busyWithData()) throw new Error(WAIT_FOR_DATA_TEXT);
  if (flag && offlineStatus.snapshot().readyAt === null) throw new Error(NOT_READY_FOR_OFFLINE_TEXT);
  await updateAccountRecord((record) => {
    record.forceOffline = flag;
  });
  setOfflineStatus({ forceOffline: flag });
}

export function currentStoreScope(): StoreScope {
  const userId = openUser;
  const storeId = activeStoreId();
  if (!userId || !storeId) throw new Error(CHOOSE_STORE_TEXT);
  const token = getSessionToken();
  const saved = token ? readSavedAccounts().some((entry) => entry.id === userId && entry.token === token) : false;
  if (!token || !saved) throw new Error(ACCOUNT_CHANGED_TEXT);
  return { userId, storeId, token, recordKey: storeKey(userId, storeId) };
}

// The active store's record key, without the session checks of a scope (reads and routing decisions).
export function activeStoreKey(): string | null {
  const storeId = activeStoreId();
  return openUser && storeId ? storeKey(openUser, storeId) : null;
}

export async function readStoreRecord(recordKey: string): Promise<StoreRecord> {
  return (await readOfflineRecord<StoreRecord>(recordKey)) ?? freshStoreRecord();
}

// What routing and the status need of a store's copy: its counters and queue, never its rows.
export type StoreHead = Pick<StoreRecord, 'queue' | 'nextId' | 'readyAt' | 'lastSync'>;

// Read from the copy in memory when it is there, else from the counters and the queue alone, so that
// opening the window or routing a request never waits for a year of sales to be decoded.
export async function readStoreHead(recordKey: string): Promise<StoreHead> {
  const remembered = rememberedStore(recordKey);
  if (remembered) return remembered;
  return readStoreParts<StoreHead>(recordKey, (tx, meta, done) => {
    if (!meta) return done(freshStoreRecord());
    const request = tx.objectStore(QUEUE_STORE).getAll(storeRange(recordKey));
    request.onsuccess = () =>
      done({ queue: request.result as QueueEntry[], nextId: meta.nextId, readyAt: meta.readyAt, lastSync: meta.lastSync });
  });
}

export function statusOfRecord(record: StoreHead) {
  return {
    pending: record.queue.length,
    readyAt: record.readyAt,
    lastSync: record.lastSync,
    error: record.queue.find((entry) => entry.error)?.error ?? null,
  };
}

export async function refreshOfflineStatus(): Promise<void> {
  const user = openUser;
  const store = activeStoreId();
  if (!user || !store) return;
  const record = await readStoreHead(storeKey(user, store));
  if (openUser === user && activeStoreId() === store) setOfflineStatus(statusOfRecord(record));
}

export function resetOfflineAccountForTests(): void {
  closeOfflineAccount();
}
