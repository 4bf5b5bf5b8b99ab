// The IndexedDB database of the offline copy: one transaction per operation, and a decoded copy of the
// latest records in memory, so device reads do not deserialise a whole store for every answer.
import { RecordMemory } from './recordMemory';

export const OFFLINE_DB_NAME = 'lumaro.offline.v1';
export const OFFLINE_DB_VERSION = 1;
export const RECORDS_STORE = 'records';

export const STORAGE_UNAVAILABLE_TEXT = 'Penyimpanan lokal tidak tersedia. Data belum disimpan.';
export const STORAGE_BLOCKED_TEXT = 'Tutup jendela Lumaro lain untuk membuka penyimpanan lokal.';
export const STORAGE_FAILED_TEXT = 'Penyimpanan lokal penuh atau gagal. Data belum disimpan.';

// How long an open or a transaction may wait for the database to take it up. Its own work is not timed
// (a large copy takes long to write); a wait this long means something else holds the records.
export const STORAGE_WAIT_MS = 20_000;

const memory = new RecordMemory();

// The transactions of this page still running. A page frozen into the back/forward cache would keep
// them open for ever (the engine commits a transaction only when its page goes on running), and every
// change of the next page, whose records overlap, would wait behind them: they end when the page hides.
const running = new Set<IDBTransaction>();

function tracked(tx: IDBTransaction): IDBTransaction {
  running.add(tx);
  const done = () => running.delete(tx);
  tx.addEventListener('complete', done);
  tx.addEventListener('abort', done);
  return tx;
}

function abortQuietly(tx: IDBTransaction): void {
  try {
    tx.abort();
  } catch {
    // Finished meanwhile.
  }
}

function abortRunning(): void {
  for (const tx of [...running]) {
    running.delete(tx);
    abortQuietly(tx);
  }
}

if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', (event) => {
    // A page that is unloaded has its transactions ended by the engine; one kept for going back has not.
    if ((event as PageTransitionEvent).persisted) abortRunning();
  });
}

// Rejects with `text` and calls `expired` unless `settle` was called within the wait.
function waitLimit(text: string, reject: (error: Error) => void, expired: () => void): () => void {
  const timer = setTimeout(() => {
    expired();
    reject(new Error(text));
  }, STORAGE_WAIT_MS);
  return () => clearTimeout(timer);
}

function openDatabase(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      request = indexedDB.open(OFFLINE_DB_NAME, OFFLINE_DB_VERSION);
    } catch {
      reject(new Error(STORAGE_UNAVAILABLE_TEXT));
      return;
    }
    let late = false;
    const settle = waitLimit(STORAGE_UNAVAILABLE_TEXT, reject, () => {
      late = true;
    });
    request.onupgradeneeded = () => {
      // The creation of the database is a transaction too: frozen, it would hold every later open.
      if (request.transaction) tracked(request.transaction);
      if (!request.result.objectStoreNames.contains(RECORDS_STORE)) request.result.createObjectStore(RECORDS_STORE);
    };
    request.onsuccess = () => {
      settle();
      const db = request.result;
      // Opened after its caller gave up: nobody will close it.
      if (late) {
        db.close();
        return;
      }
      // A newer version opened elsewhere must not wait on this connection.
      db.onversionchange = () => db.close();
      resolve(db);
    };
    request.onerror = () => {
      settle();
      reject(new Error(STORAGE_UNAVAILABLE_TEXT));
    };
    request.onblocked = () => {
      settle();
      reject(new Error(STORAGE_BLOCKED_TEXT));
    };
  });
}

// The stored value (nothing when absent). The answer may be the shared in-memory copy: never change it.
export async function readOfflineRecord<T>(key: string): Promise<T | undefined> {
  const remembered = memory.get<T>(key);
  if (remembered.found) return remembered.value;
  const stamp = memory.stamp(key);
  const db = await openDatabase();
  try {
    const value = await new Promise<T | undefined>((resolve, reject) => {
      const tx = tracked(db.transaction(RECORDS_STORE, 'readonly'));
      const request = tx.objectStore(RECORDS_STORE).get(key);
      const started = waitLimit(STORAGE_UNAVAILABLE_TEXT, reject, () => abortQuietly(tx));
      request.onsuccess = started;
      tx.oncomplete = () => resolve(request.result as T | undefined);
      tx.onerror = () => reject(new Error(STORAGE_UNAVAILABLE_TEXT));
      tx.onabort = () => {
        started();
        reject(new Error(STORAGE_UNAVAILABLE_TEXT));
      };
    });
    memory.remember(key, value, stamp);
    return value;
  } finally {
    db.close();
  }
}

// Answered by a change that leaves the record as it is: nothing is written.
export const UNCHANGED = Symbol('unchanged');

// Read, change and store one record in one read-write transaction. `change` runs inside the transaction,
// so it must be synchronous; it may edit the record in place or answer a replacement. When it throws, the
// transaction is aborted and its error passed on.
export async function updateOfflineRecord<T>(
  key: string,
  fresh: () => T,
  change: (record: T) => T | void | typeof UNCHANGED,
): Promise<T> {
  const db = await openDatabase();
  try {
    const written = await new Promise<T>((resolve, reject) => {
      let changeError: unknown = null;
      let next: T;
      const tx = tracked(db.transaction(RECORDS_STORE, 'readwrite'));
      const store = tx.objectStore(RECORDS_STORE);
      const request = store.get(key);
      const started = waitLimit(STORAGE_FAILED_TEXT, reject, () => abortQuietly(tx));
      request.onsuccess = () => {
        started();
        try {
          const current = (request.result as T | undefined) ?? fresh();
          const changed = change(current);
          if (changed === UNCHANGED) {
            next = current;
            return;
          }
          next = changed ?? current;
          store.put(next, key);
        } catch (error) {
          changeError = error;
          tx.abort();
        }
      };
      tx.oncomplete = () => resolve(next);
      tx.onabort = () => {
        started();
        reject(changeError ?? new Error(STORAGE_FAILED_TEXT));
      };
      tx.onerror = (event) => {
        // The abort that follows reports it; stop the error from reaching the window as well.
        event.preventDefault();
      };
    });
    memory.written(key, written);
    return written;
  } catch (error) {
    // A failed change may have edited the value it was given; the next read comes from the database.
    memory.forget(key);
    throw error;
  } finally {
    db.close();
  }
}

export function forgetRememberedRecords(): void {
  memory.clear();
}
