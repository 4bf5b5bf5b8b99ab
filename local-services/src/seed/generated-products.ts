// Many plain products at once, for list tests and benchmarks: rows follow a fixed pattern of their place,
// so a test knows product n without reading it back. Written in one transaction, a batch of rows a statement.
import type Database from 'better-sqlite3';

export const MAX_GENERATED_PRODUCTS = 200_000;
export const INITIAL_STOCK_REASON = 'Stok awal';

// Product n (from 1): "Produk 000042", stock n mod 25 (so every stock status occurs), a description on
// every third, a bundle on every tenth.
export function generatedProduct(n: number) {
  const price = 1_000 + (n % 50) * 500;
  return {
    name: `Produk ${String(n).padStart(6, '0')}`,
    price,
    cogs: Math.round(price * 0.6),
    description: n % 3 === 0 ? `Keterangan produk nomor ${n}` : null,
    stock: n % 25,
    bundle_quantity: n % 10 === 0 ? 3 : null,
    bundle_price: n % 10 === 0 ? Math.round(price * 0.9) : null,
  };
}

// Rows per statement. The search index keeps each statement's new texts in memory and writes them out when
// the statement ends, so a statement per row would write (and later merge) a small index segment per row.
const BATCH = 5_000;

// Answers the first id; the rest follow in order.
export function insertGeneratedProducts(db: Database.Database, storeId: string, count: number, at: string): number | null {
  if (!Number.isInteger(count) || count < 0 || count > MAX_GENERATED_PRODUCTS) {
    throw new Error(`generated_products must be a whole number from 0 to ${MAX_GENERATED_PRODUCTS}`);
  }
  if (count === 0) return null;
  const products = db.prepare(
    `INSERT INTO products (store_id, name, price, cogs, description, stock, bundle_quantity, bundle_price)
     SELECT @store, p ->> 'name', p ->> 'price', p ->> 'cogs', p ->> 'description', p ->> 'stock', p ->> 'bundle_quantity',
            p ->> 'bundle_price'
     FROM (SELECT value AS p FROM json_each(@rows) ORDER BY key)`,
  );
  const movements = db.prepare(
    `INSERT INTO stock_movements (store_id, product_id, created_at, stock_before, stock_after, reason)
     SELECT store_id, id, @at, 0, stock, @reason FROM products WHERE id BETWEEN @first AND @last AND stock > 0 ORDER BY id`,
  );
  return db.transaction(() => {
    let first: number | null = null;
    for (let from = 1; from <= count; from += BATCH) {
      const rows = Array.from({ length: Math.min(BATCH, count - from + 1) }, (_, i) => generatedProduct(from + i));
      const last = Number(products.run({ store: storeId, rows: JSON.stringify(rows) }).lastInsertRowid);
      // One statement takes its ids in a row, the products' order.
      first ??= last - rows.length + 1;
    }
    movements.run({ at, reason: INITIAL_STOCK_REASON, first, last: first! + count - 1 });
    return first;
  })();
}
