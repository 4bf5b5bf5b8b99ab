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
// Writes that took a record's copy out of memory to change it; each ends once the copy is back or forgotten.
const writesInFlight = new Map<string, Promise<void>>();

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

// Beside each record, under this prefix, the version it was last written under: a new random text on every
// write, so a write can tell from this small value alone whether the record in memory is the stored one.
// Records written before versions were kept have none and are read whole.
const VERSION_PREFIX = 'version:';
const versionKey = (key: string) => VERSION_PREFIX + key;
const versionOf = (value: unknown) => (typeof value === 'string' ? value : undefined);

// The stored value (nothing when absent). The answer may be the shared in-memory copy: never change it.
export async function readOfflineRecord<T>(key: string): Promise<T | undefined> {
  // The database would answer only after that write anyway; its end brings the new copy into memory.
  for (let writing = writesInFlight.get(key); writing; writing = writesInFlight.get(key)) await writing;
  const remembered = memory.get<T>(key);
  if (remembered.found) return remembered.value;
  const stamp = memory.stamp(key);
  const db = await openDatabase();
  try {
    const { value, version } = await new Promise<{ value: T | undefined; version: string | undefined }>((resolve, reject) => {
      const tx = tracked(db.transaction(RECORDS_STORE, 'readonly'));
      const store = tx.objectStore(RECORDS_STORE);
      // The small version is asked first: its answer shows the database took the read up, and the record's
      // own decoding, however long, is not timed.
      const versionRequest = store.get(versionKey(key));
      const request = store.get(key);
      const started = waitLimit(STORAGE_UNAVAILABLE_TEXT, reject, () => abortQuietly(tx));
      versionRequest.onsuccess = started;
      tx.oncomplete = () => resolve({ value: request.result as T | undefined, version: versionOf(versionRequest.result) });
      tx.onerror = () => reject(new Error(STORAGE_UNAVAILABLE_TEXT));
      tx.onabort = () => {
        started();
        reject(new Error(STORAGE_UNAVAILABLE_TEXT));
      };
    });
    memory.remember(key, value, stamp, version);
    return value;
  } finally {
    db.close();
  }
}

// Answered by a change that leaves the record as it is: nothing is written.
export const UNCHANGED = Symbol('unchanged');

interface Outcome<T> {
  value: T;
  version: string | undefined;
  written: boolean;
}

// Read, change and store one record in one read-write transaction. `change` runs inside the transaction,
// so it must be synchronous; it may edit the record in place or answer a replacement. When it throws, the
// transaction is aborted and its error passed on.
// The record is decoded from the database only when the copy in memory is not the stored version: decoding
// a large store costs as much as writing it, and the version is read in the same transaction.
export async function updateOfflineRecord<T>(key: string, fresh: () => T, change: (record: T) => T | void | typeof UNCHANGED): Promise<T> {
  const db = await openDatabase();
  let ended: Promise<void> | null = null;
  let end = () => {};
  try {
    const outcome = await new Promise<Outcome<T>>((resolve, reject) => {
      let changeError: unknown = null;
      let result: Outcome<T>;
      const tx = tracked(db.transaction(RECORDS_STORE, 'readwrite'));
      const store = tx.objectStore(RECORDS_STORE);
      const started = waitLimit(STORAGE_FAILED_TEXT, reject, () => abortQuietly(tx));
      const apply = (current: T, version: string | undefined, fromMemory: boolean) => {
        try {
          const changed = change(current);
          if (changed === UNCHANGED) {
            result = { value: current, version, written: false };
            return;
          }
          let next = changed ?? current;
          // A record changed in place is answered as a new object, so views built for the old one are not reused.
          if (fromMemory && next === current && typeof next === 'object' && next !== null) next = { ...next };
          const nextVersion = crypto.randomUUID();
          store.put(next, key);
          store.put(nextVersion, versionKey(key));
          result = { value: next, version: nextVersion, written: true };
        } catch (error) {
          changeError = error;
          tx.abort();
        }
      };
      const versionRequest = store.get(versionKey(key));
      versionRequest.onsuccess = () => {
        started();
        const version = versionOf(versionRequest.result);
        const kept = memory.take<T>(key, version);
        if (kept.found && kept.value !== undefined) {
          ended = new Promise<void>((resolve) => (end = resolve));
          writesInFlight.set(key, ended);
          apply(kept.value, version, true);
          return;
        }
        const request = store.get(key);
        request.onsuccess = () => apply((request.result as T | undefined) ?? fresh(), version, false);
      };
      tx.oncomplete = () => resolve(result);
      tx.onabort = () => {
        started();
        reject(changeError ?? new Error(STORAGE_FAILED_TEXT));
      };
      tx.onerror = (event) => {
        // The abort that follows reports it; stop the error from reaching the window as well.
        event.preventDefault();
      };
    });
    if (outcome.written) memory.written(key, outcome.value, outcome.version);
    else memory.remember(key, outcome.value, memory.stamp(key), outcome.version);
    return outcome.value;
  } catch (error) {
    // A failed change may have edited the value it was given; the next read comes from the database.
    memory.forget(key);
    throw error;
  } finally {
    if (writesInFlight.get(key) === ended) writesInFlight.delete(key);
    end();
    db.close();
  }
}

export function forgetRememberedRecords(): void {
  memory.clear();
}
