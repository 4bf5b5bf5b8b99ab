// Runs in the browser under test: a signed-in shell edition working offline over a large store copy, timing
// a checkout and a product edit from the apiFetch call to the resolved answer, and the parts of one store
// update (the read of the record, the change, the write of the record) in a transaction of its own.
import { apiFetch, apiUrl } from '../../src/lib/api/api';
import { closeOfflineAccount, openOfflineAccount, setActiveStore, setForceOffline } from '../../src/lib/offline/account';
import {
  forgetRememberedRecords,
  OFFLINE_DB_NAME,
  readOfflineRecord,
  RECORDS_STORE,
  updateOfflineRecord,
} from '../../src/lib/offline/database';
import { installOfflineStore } from '../../src/lib/offline/install';
import { freshStoreRecord, storeKey, type StoreRecord } from '../../src/lib/offline/records';
import { applyLocalMutation } from '../../src/lib/offline/writes/mutation';
import { loadProtectedEntries, type CredentialBackend } from '../../src/lib/session/protectedStorage';
import { saveAccount } from '../../src/lib/session/savedAccounts';
import { storeCopy, type CopySize } from './storeCopy';

const USER = { id: 'bench-user', email: 'kasir@toko.test', name: 'Kasir' };
const STORE = 'bench-store';
const KEY = storeKey(USER.id, STORE);
// Products 2 to 6 have no variations; the copy gives them enough stock for every timed sale.
const CART_PRODUCTS = [2, 3, 4, 5, 6];
const EDITED_PRODUCT = 8;

export type Samples = Record<string, number[]>;

// The shell's credential store, in the page's memory.
function memoryCredentials(): CredentialBackend {
  const entries = new Map<string, string>();
  return {
    get: async (name) => entries.get(name) ?? null,
    set: async (name, value) => void entries.set(name, value),
    delete: async (name) => void entries.delete(name),
  };
}

function deleteDatabase(): Promise<void> {
  return new Promise((resolve) => {
    const request = indexedDB.deleteDatabase(OFFLINE_DB_NAME);
    request.onsuccess = request.onerror = request.onblocked = () => resolve();
  });
}

async function timed(runs: number, task: (run: number) => Promise<unknown>): Promise<number[]> {
  const times: number[] = [];
  for (let run = 0; run < runs; run++) {
    const started = performance.now();
    await task(run);
    times.push(performance.now() - started);
  }
  return times;
}

async function send(method: string, path: string, body: unknown): Promise<void> {
  const answer = await apiFetch(apiUrl(path), { method, headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
  if (!answer.ok) throw new Error(`${method} ${path}: ${answer.status} ${await answer.text()}`);
  await answer.json();
}

const checkout = () =>
  send('POST', '/transactions', {
    items: CART_PRODUCTS.map((id, i) => ({ product_id: id, quantity: 1 + (i % 2) })),
    payment_method: 'cash',
    idempotency_key: crypto.randomUUID(),
  });

// What the products form sends for an edit: every field of the form.
const productEdit = (run: number) =>
  send('PATCH', `/products/${EDITED_PRODUCT}`, {
    name: `Produk diubah ${run}`,
    price: 2_000 + run,
    cogs: 900,
    stock: 40 + run,
    description: 'Ubahan dari formulir',
    bundle_quantity: 1,
    bundle_price: 0,
  });

// Builds the copy and signs in offline; the copy is then in the page's memory, as after any read.
async function prepare(size: CopySize): Promise<{ copyBytes: number }> {
  await deleteDatabase();
  forgetRememberedRecords();
  (window as unknown as { __LUMARO_DESKTOP__: boolean }).__LUMARO_DESKTOP__ = true;
  await loadProtectedEntries(memoryCredentials());
  await saveAccount(USER, 'bench-token');
  installOfflineStore();
  const built = storeCopy(size);
  for (const product of built.rows.products) if (CART_PRODUCTS.includes(product.id)) product.stock = 100_000;
  const copyBytes = new Blob([JSON.stringify(built)]).size;
  await updateOfflineRecord(KEY, freshStoreRecord, () => built);
  await openOfflineAccount(USER.id);
  await setActiveStore(STORE);
  await setForceOffline(true);
  return { copyBytes };
}

// The router's answers: each timed run after one untimed.
async function writes(runs: number): Promise<Samples> {
  await checkout();
  const sale = await timed(runs, checkout);
  await productEdit(runs);
  const edit = await timed(runs, productEdit);
  return { checkout_5_lines: sale, product_edit: edit };
}

// One store update as it was made before the copy in memory could be changed, taken apart in a transaction
// of its own: the record read, then decoded, a sale made on it by the device's own function, the record
// encoded (the put call itself, on the page's thread) and stored until the commit; and, for scale, a copy
// of the record made in the page.
async function parts(runs: number): Promise<Samples> {
  const samples: Samples = {
    read_record: [],
    decode_record: [],
    change: [],
    encode_record: [],
    store_record: [],
    write_record: [],
    clone_in_page: [],
  };
  const db = await new Promise<IDBDatabase>((resolve, reject) => {
    const request = indexedDB.open(OFFLINE_DB_NAME);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  try {
    for (let run = 0; run < runs; run++) {
      await new Promise<void>((resolve, reject) => {
        const tx = db.transaction(RECORDS_STORE, 'readwrite');
        const store = tx.objectStore(RECORDS_STORE);
        const started = performance.now();
        let written = 0;
        let encodedAt = 0;
        const request = store.get(KEY);
        request.onsuccess = () => {
          const read = performance.now();
          // The engines decode the value when the result is first asked for.
          const record = request.result as StoreRecord;
          const decoded = performance.now();
          applyLocalMutation(record, 'transactions', 'POST', null, {
            items: CART_PRODUCTS.map((id) => ({ product_id: id, quantity: 1 })),
            payment_method: 'cash',
          });
          const changed = performance.now();
          store.put(record, KEY);
          const encoded = performance.now();
          samples.read_record.push(read - started);
          samples.decode_record.push(decoded - read);
          samples.change.push(changed - decoded);
          samples.encode_record.push(encoded - changed);
          written = changed;
          encodedAt = encoded;
        };
        tx.oncomplete = () => {
          const done = performance.now();
          samples.store_record.push(done - encodedAt);
          samples.write_record.push(done - written);
          resolve();
        };
        tx.onabort = () => reject(tx.error);
      });
    }
  } finally {
    db.close();
  }
  forgetRememberedRecords();
  const record = (await readOfflineRecord<StoreRecord>(KEY))!;
  samples.clone_in_page = await timed(Math.min(runs, 3), async () => structuredClone(record));
  return samples;
}

async function cleanup(): Promise<void> {
  closeOfflineAccount();
  forgetRememberedRecords();
  await deleteDatabase();
}

(window as unknown as { offlineWritesBench: unknown }).offlineWritesBench = { prepare, writes, parts, cleanup };
