// Synthetic sales in bulk for benchmarks: rows written straight into the tables (no checkout, no stock
// movements), spread evenly over the days before "now", each a line of one of the store's products.
import type Database from 'better-sqlite3';
import { PAYMENT_METHODS } from '../api/transactions.js';

export const MAX_BULK_SALES = 200_000;
const DAY_MS = 86_400_000;

export interface BulkSalesRequest {
  storeId: string;
  count: number;
  days: number;
  now: Date;
}

export function readBulkSalesRequest(body: Record<string, unknown>, now: Date): BulkSalesRequest {
  const { store_id: storeId, count, days = 365 } = body;
  if (typeof storeId !== 'string' || storeId === '') throw new Error('store_id must name a store');
  if (typeof count !== 'number' || !Number.isInteger(count) || count < 1 || count > MAX_BULK_SALES) {
    throw new Error(`count must be 1 to ${MAX_BULK_SALES}`);
  }
  if (typeof days !== 'number' || !Number.isInteger(days) || days < 1 || days > 3_650) throw new Error('days must be 1 to 3650');
  return { storeId, count, days, now };
}

export function insertBulkSales(db: Database.Database, { storeId, count, days, now }: BulkSalesRequest): { first: number; last: number } {
  const products = db.prepare('SELECT id, name, price, cogs FROM products WHERE store_id = ? ORDER BY id LIMIT 50').all(storeId) as {
    id: number;
    name: string;
    price: number;
    cogs: number;
  }[];
  if (!db.prepare('SELECT 1 FROM stores WHERE id = ?').get(storeId)) throw new Error('unknown store');
  if (products.length === 0) throw new Error('the store needs at least one product');
  const sale = db.prepare(
    `INSERT INTO transactions (store_id, total_amount, profit, discount, created_at, payment_method, item_count)
     VALUES (?, ?, ?, ?, ?, ?, ?)`,
  );
  const item = db.prepare(
    `INSERT INTO transaction_items (transaction_id, product_id, quantity, price, line_total, unit_cogs, product_name)
     VALUES (?, ?, ?, ?, ?, ?, ?)`,
  );
  const step = (days * DAY_MS) / count;
  return db.transaction(() => {
    let first = 0;
    let last = 0;
    // Oldest first, so ids rise with time as they do in a real shop.
    for (let n = count - 1; n >= 0; n -= 1) {
      const product = products[n % products.length];
      const quantity = 1 + (n % 3);
      const total = product.price * quantity;
      const at = new Date(now.getTime() - n * step).toISOString();
      const method = PAYMENT_METHODS[n % PAYMENT_METHODS.length];
      const id = Number(sale.run(storeId, total, Math.round(total - product.cogs * quantity), null, at, method, quantity).lastInsertRowid);
      item.run(id, product.id, quantity, product.price, total, product.cogs, product.name);
      first ||= id;
      last = id;
    }
    return { first, last };
  })();
}
