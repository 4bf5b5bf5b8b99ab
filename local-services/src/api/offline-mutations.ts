// Changes queued on a device while offline, applied once per key like the matching REST request.
import type Database from 'better-sqlite3';
import { HttpError } from '../http/errors.js';
import { createDiscount, deleteDiscount, updateDiscount } from './discounts.js';
import { createExpense, deleteExpense, updateExpense } from './expenses.js';
import { createProduct, deleteProduct, loadProduct, updateProduct } from './products.js';
import { asBody } from './validate.js';

const RESOURCES = ['products', 'discounts', 'expenses'] as const;
const METHODS = ['POST', 'PATCH', 'DELETE'] as const;
type Resource = (typeof RESOURCES)[number];

function currentRow(db: Database.Database, storeId: string, resource: Resource, id: number): Record<string, unknown> | undefined {
  if (resource === 'products') return loadProduct(db, storeId, id);
  const table = resource === 'discounts' ? 'discounts' : 'expenses';
  return db.prepare(`SELECT * FROM ${table} WHERE id = ? AND store_id = ?`).get(id, storeId) as Record<string, unknown> | undefined;
}

function apply(db: Database.Database, storeId: string, resource: Resource, method: string, id: number | null, body: unknown, now: string) {
  const need = () => {
    if (id === null) throw new HttpError(400, 'id wajib untuk perubahan ini.');
    return id;
  };
  switch (`${resource} ${method}`) {
    case 'products POST':
      return createProduct(db, storeId, body, now);
    case 'products PATCH':
      return updateProduct(db, storeId, need(), body, now);
    case 'products DELETE':
      deleteProduct(db, storeId, need());
      return null;
    case 'discounts POST':
      return createDiscount(db, storeId, body);
    case 'discounts PATCH':
      return updateDiscount(db, storeId, need(), body);
    case 'discounts DELETE':
      deleteDiscount(db, storeId, need());
      return null;
    case 'expenses POST':
      return createExpense(db, storeId, body);
    case 'expenses PATCH':
      return updateExpense(db, storeId, need(), body);
    default:
      deleteExpense(db, storeId, need());
      return null;
  }
}

export function applyOfflineMutation(db: Database.Database, storeId: string, raw: unknown, now: string, conflictCheck: boolean) {
  const request = asBody(raw);
  const key = request.key;
  if (typeof key !== 'string' || key.trim() === '' || key.length > 200) throw new HttpError(400, 'Kunci perubahan tidak valid.');
  if (request.organization_id !== storeId) throw new HttpError(403, 'Perubahan ini milik toko lain.');
  const resource = request.resource as Resource;
  const method = request.method as string;
  if (!RESOURCES.includes(resource) || !(METHODS as readonly string[]).includes(method))
    throw new HttpError(400, 'Jenis perubahan tidak dikenal.');
  const id = request.id === undefined || request.id === null ? null : request.id;
  if (id !== null && (typeof id !== 'number' || !Number.isInteger(id) || id <= 0)) throw new HttpError(400, 'id perubahan tidak valid.');
  const body = request.body ?? {};
  const print = JSON.stringify([resource, method, id, body]);

  return db.transaction(() => {
    const done = db.prepare('SELECT fingerprint, result FROM offline_mutations WHERE store_id = ? AND key = ?').get(storeId, key) as
      { fingerprint: string; result: string | null } | undefined;
    if (done) {
      if (done.fingerprint !== print) throw new HttpError(409, 'Kunci perubahan sudah dipakai untuk perubahan lain.');
      return { result: done.result === null ? null : JSON.parse(done.result) };
    }
    if (conflictCheck && id !== null && request.before && typeof request.before === 'object') {
      const current = currentRow(db, storeId, resource, id);
      if (current) {
        for (const [field, value] of Object.entries(request.before as Record<string, unknown>)) {
          if (field in current && JSON.stringify(current[field]) !== JSON.stringify(value)) {
            throw new HttpError(409, 'Data sudah diubah di perangkat lain. Muat ulang lalu coba lagi.');
          }
        }
      }
    }
    const result = apply(db, storeId, resource, method, id as number | null, body, now);
    db.prepare('INSERT INTO offline_mutations (store_id, key, fingerprint, result) VALUES (?, ?, ?, ?)').run(
      storeId,
      key,
      print,
      result === null ? null : JSON.stringify(result),
    );
    return { result };
  })();
}
