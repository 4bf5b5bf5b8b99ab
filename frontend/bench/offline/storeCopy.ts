// A large store copy as the download leaves it: products, a year of sales newest first, and expenses.
import type { Expense, Product, Transaction } from '../../src/lib/api/records';
import { freshStoreRecord, type StoreRecord } from '../../src/lib/offline/records';

export interface CopySize {
  products: number;
  sales: number;
  expenses: number;
}

const DAY_MS = 86_400_000;
// The last day of the copy; the timed periods end on it.
export const COPY_END = Date.UTC(2025, 5, 30, 23, 59, 59, 999);
const DAYS = 365;
const WITH_VARIATIONS_EVERY = 10;
const VOIDED_EVERY = 97;

function product(i: number): Product {
  const id = i + 1;
  const variations =
    i % WITH_VARIATIONS_EVERY === 0
      ? ['S', 'M', 'L'].map((name, v) => ({
          id: id * 10 + v,
          name,
          description: null,
          price: 20_000 + v * 5_000,
          cogs: 12_000,
          stock: v * 4,
          bundle_quantity: null,
          bundle_price: null,
        }))
      : [];
  return {
    id,
    name: `Produk ${String(id).padStart(5, '0')}`,
    price: 1_000 + (i % 50) * 500,
    cogs: 800,
    description: i % 3 === 0 ? `Keterangan produk nomor ${id}` : null,
    stock: i % 17,
    bundle_quantity: i % 20 === 0 ? 3 : null,
    bundle_price: i % 20 === 0 ? 2_500 : null,
    photo_url: null,
    variations,
  };
}

function sale(i: number, count: number, products: Product[]): Transaction {
  const id = count - i;
  const items = Array.from({ length: 1 + (i % 3) }, (_, j) => {
    const chosen = products[(i * 7 + j * 13) % products.length];
    return {
      id: id * 10 + j,
      transaction_id: id,
      product_id: chosen.id,
      product_variation_id: null,
      quantity: 1 + (j % 2),
      price: chosen.price,
      product_name: chosen.name,
      variation_name: null,
      variation_description: null,
    };
  });
  const total = items.reduce((sum, line) => sum + line.price * line.quantity, 0);
  return {
    id,
    items,
    total_amount: total,
    profit: Math.round(total * 0.3),
    discount: i % 11 === 0 ? 'direct:10%' : null,
    created_at: new Date(COPY_END - Math.floor((i / count) * DAYS * DAY_MS)).toISOString(),
    payment_method: i % 4 === 0 ? 'qris' : 'cash',
    voided_at: i % VOIDED_EVERY === 0 ? new Date(COPY_END).toISOString() : null,
    void_reason: i % VOIDED_EVERY === 0 ? 'Salah input' : null,
  };
}

function expense(i: number, count: number): Expense {
  return {
    id: count - i,
    amount: 25_000 + (i % 40) * 1_000,
    description: `Pengeluaran ${i + 1}`,
    date: new Date(COPY_END - Math.floor((i / count) * DAYS * DAY_MS)).toISOString(),
    category: i % 2 ? 'operasional' : 'tagihan',
    payment_method: 'cash',
  } as Expense;
}

export function storeCopy(size: CopySize): StoreRecord {
  const record = freshStoreRecord();
  record.rows.products = Array.from({ length: size.products }, (_, i) => product(i));
  record.rows.transactions = Array.from({ length: size.sales }, (_, i) => sale(i, size.sales, record.rows.products));
  record.rows.expenses = Array.from({ length: size.expenses }, (_, i) => expense(i, size.expenses));
  record.readyAt = new Date(COPY_END).toISOString();
  return record;
}
