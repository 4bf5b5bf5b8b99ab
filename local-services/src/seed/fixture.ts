// Loads a shop described as plain data: accounts, stores with members, products, discounts, expenses and sales.
// Sales go through the real checkout, so their figures and stock follow the shop's rules.
import type Database from 'better-sqlite3';
import type { Auth } from '../auth/auth.js';
import { createDiscount } from '../api/discounts.js';
import { createExpense } from '../api/expenses.js';
import { createProduct } from '../api/products.js';
import { createStore } from '../api/stores.js';
import { checkout, voidTransaction } from '../api/transactions.js';
import { insertGeneratedProducts } from './generated-products.js';

export interface FixtureUser {
  email: string;
  password: string;
  name?: string;
  role?: string;
}

export interface FixtureSale {
  // Lines name products by their place in the store's product list (and a variation by its place).
  items: { product: number; variation?: number; quantity: number }[];
  payment_method?: string;
  created_at?: string;
  discount_code?: string;
  discount_percent?: number;
  discount_amount?: number;
  idempotency_key?: string;
  void_reason?: string;
}

export interface FixtureStore {
  name: string;
  metadata?: unknown;
  members: { email: string; role: 'admin' | 'user' }[];
  products?: Record<string, unknown>[];
  // This many products more after `products`, made by the pattern of generated-products.ts.
  generated_products?: number;
  // A discount's product_index names its product by place.
  discounts?: (Record<string, unknown> & { product_index?: number })[];
  expenses?: Record<string, unknown>[];
  sales?: FixtureSale[];
}

export interface Fixture {
  users?: FixtureUser[];
  stores?: FixtureStore[];
}

export interface SeededShop {
  users: { email: string; id: string; token: string; sessionId: string }[];
  stores: {
    id: string;
    products: number[];
    // The generated products' ids run from first_id for count products.
    generated_products: { first_id: number; count: number } | null;
    discounts: number[];
    expenses: number[];
    sales: number[];
  }[];
}

export async function loadFixture(db: Database.Database, auth: Auth, fixture: Fixture, now: string): Promise<SeededShop> {
  // Password hashing is slow on purpose: accounts kept from an earlier load get a new session instead.
  const context = await auth.$context;
  const users: SeededShop['users'] = await Promise.all(
    (fixture.users ?? []).map(async (user) => {
      const email = user.email.toLowerCase();
      const existing = db.prepare(`SELECT id FROM "user" WHERE email = ?`).get(email) as { id: string } | undefined;
      let userId: string;
      let token: string;
      if (existing) {
        userId = existing.id;
        token = (await context.internalAdapter.createSession(userId)).token;
      } else {
        const signedUp = await auth.api.signUpEmail({
          body: { email, password: user.password, name: user.name ?? email.split('@')[0] },
        });
        userId = signedUp.user.id;
        token = signedUp.token!;
      }
      if (user.role) db.prepare(`UPDATE "user" SET role = ? WHERE id = ?`).run(user.role, userId);
      const session = db.prepare('SELECT id FROM session WHERE token = ?').get(token) as { id: string };
      return { email, id: userId, token, sessionId: session.id };
    }),
  );
  const byEmail = new Map(users.map((u) => [u.email, u]));
  // Every store in one transaction: row by row, each write would be a transaction (and a commit) of its own.
  const stores = db.transaction(() => (fixture.stores ?? []).map((store) => loadStore(db, store, byEmail, now)))();
  return { users, stores };
}

function loadStore(
  db: Database.Database,
  store: FixtureStore,
  byEmail: Map<string, SeededShop['users'][number]>,
  now: string,
): SeededShop['stores'][number] {
  const admin = store.members.find((m) => m.role === 'admin') ?? store.members[0];
  const owner = byEmail.get(admin.email.toLowerCase());
  if (!owner) throw new Error(`fixture member ${admin.email} is not among the users`);
  const record = createStore(db, owner.id, { name: store.name, metadata: store.metadata ?? null }, now);
  for (const member of store.members) {
    const user = byEmail.get(member.email.toLowerCase());
    if (!user) throw new Error(`fixture member ${member.email} is not among the users`);
    if (user !== owner) {
      db.prepare('INSERT INTO members (store_id, user_id, role, created_at) VALUES (?, ?, ?, ?)').run(record.id, user.id, member.role, now);
    }
    db.prepare('INSERT OR IGNORE INTO active_stores (session_id, store_id) VALUES (?, ?)').run(user.sessionId, record.id);
  }
  const products = (store.products ?? []).map((p) => createProduct(db, record.id, p, now));
  const generatedCount = store.generated_products ?? 0;
  const firstGenerated = insertGeneratedProducts(db, record.id, generatedCount, now);
  const discounts = (store.discounts ?? []).map(
    ({ product_index, ...d }) =>
      createDiscount(db, record.id, {
        ...d,
        product_id: product_index === undefined ? (d.product_id ?? null) : products[product_index].id,
      }).id,
  );
  const expenses = (store.expenses ?? []).map((e) => createExpense(db, record.id, e).id);
  const sales = (store.sales ?? []).map((sale) => {
    const { transaction } = checkout(
      db,
      record.id,
      {
        items: sale.items.map((line) => ({
          product_id: products[line.product].id,
          quantity: line.quantity,
          ...(line.variation !== undefined ? { product_variation_id: products[line.product].variations[line.variation].id } : {}),
        })),
        payment_method: sale.payment_method ?? 'cash',
        created_at: sale.created_at,
        discount_code: sale.discount_code,
        discount_percent: sale.discount_percent,
        discount_amount: sale.discount_amount,
        idempotency_key: sale.idempotency_key,
      },
      sale.created_at ?? now,
    );
    if (sale.void_reason) voidTransaction(db, record.id, transaction.id, { reason: sale.void_reason }, sale.created_at ?? now);
    return transaction.id;
  });
  return {
    id: record.id,
    products: products.map((p) => p.id),
    generated_products: firstGenerated === null ? null : { first_id: firstGenerated, count: generatedCount },
    discounts,
    expenses,
    sales,
  };
}
