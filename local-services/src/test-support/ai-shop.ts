// A seeded shop database for the AI layer's tests, without the HTTP services, and its pinned "now".
import Database from 'better-sqlite3';
import { createAuth, migrateAuth } from '../auth/auth.js';
import { openDatabase } from '../db/open.js';
import { loadFixture, type Fixture, type SeededShop } from '../seed/fixture.js';
import { ADMIN, CASHIER, OUTSIDER } from './shop.js';

// Thursday 17 December 2026, 12:00 in Jakarta.
export const AI_NOW = new Date('2026-12-17T05:00:00.000Z');

// Sales placed around Jakarta's midnights, so a period read in UTC days would count them wrongly.
export function aiShopFixture(): Fixture {
  return {
    users: [ADMIN, CASHIER, OUTSIDER],
    stores: [
      {
        name: 'Warung Sari',
        metadata: 'Warung kelontong',
        members: [
          { email: ADMIN.email, role: 'admin' },
          { email: CASHIER.email, role: 'user' },
        ],
        products: [
          { name: 'Kopi Bubuk 165 g', price: 14_500, cogs: 11_900, stock: 40 },
          { name: 'Teh Celup isi 25', price: 8_000, cogs: 6_300, stock: 30 },
          { name: 'Gula Pasir 1 kg', price: 17_500, cogs: 15_000, stock: 3 },
          { name: 'Roti Tawar', price: 16_000, cogs: 13_000, stock: 1 },
          {
            name: 'Kaos Polos',
            price: 45_000,
            cogs: 30_000,
            stock: 0,
            variations: [
              { name: 'S', price: 45_000, cogs: 30_000, stock: 2 },
              { name: 'M', price: 47_000, cogs: 31_000, stock: 3 },
            ],
          },
          { name: 'Air Mineral 600 ml', price: 4_000, cogs: 2_700, stock: 100 },
        ],
        expenses: [
          { amount: 150_000, description: 'Listrik', date: '2026-12-15T00:00:00.000Z', category: 'tagihan', payment_method: 'transfer' },
          { amount: 50_000, description: 'Plastik', date: '2026-12-01T00:00:00.000Z', category: 'operasional', payment_method: 'cash' },
          { amount: 900_000, description: 'Belanja stok', date: '2026-11-20T00:00:00.000Z', category: 'pembelian', payment_method: 'cash' },
        ],
        sales: [
          // Monday 14 Dec 00:30 Jakarta (still Sunday in UTC): this week.
          { items: [{ product: 0, quantity: 2 }], created_at: '2026-12-13T17:30:00.000Z' },
          // Sunday 13 Dec 23:30 Jakarta: last week.
          { items: [{ product: 1, quantity: 1 }], created_at: '2026-12-13T16:30:00.000Z' },
          { items: [{ product: 0, quantity: 1 }, { product: 5, quantity: 3 }], created_at: '2026-12-16T03:00:00.000Z' },
          { items: [{ product: 2, quantity: 2 }], created_at: '2026-12-17T02:00:00.000Z', payment_method: 'qris' },
          // Today 00:10 Jakarta, 16 Dec in UTC.
          { items: [{ product: 4, variation: 1, quantity: 1 }], created_at: '2026-12-16T17:10:00.000Z' },
          { items: [{ product: 1, quantity: 4 }], created_at: '2026-11-25T04:00:00.000Z' },
          { items: [{ product: 0, quantity: 5 }], created_at: '2026-11-30T18:00:00.000Z' },
          { items: [{ product: 3, quantity: 1 }], created_at: '2026-12-10T05:00:00.000Z', void_reason: 'Salah input kasir' },
          { items: [{ product: 5, quantity: 10 }], created_at: '2026-10-01T05:00:00.000Z' },
          { items: [{ product: 1, quantity: 2 }], created_at: '2026-11-05T04:00:00.000Z' },
        ],
      },
      { name: 'Toko Lain', members: [{ email: OUTSIDER.email, role: 'admin' }], products: [{ name: 'Kopi Lain', price: 1, cogs: 1, stock: 1 }] },
    ],
  };
}

export interface AiShop {
  db: Database.Database;
  shop: SeededShop;
  storeId: string;
  adminId: string;
}

async function seedShop(fixture: Fixture): Promise<{ image: Buffer; shop: SeededShop }> {
  const db = openDatabase(':memory:');
  const { auth } = createAuth({ db, origin: 'https://localhost:1', secret: 'uji-'.repeat(10), trustedOrigins: [] });
  await migrateAuth(auth, db);
  const shop = await loadFixture(db, auth, fixture, AI_NOW.toISOString());
  const image = db.serialize();
  db.close();
  return { image, shop };
}

// Seeding hashes passwords (slow on purpose), so the default shop is seeded once and each test gets a copy.
let defaultShop: Promise<{ image: Buffer; shop: SeededShop }> | null = null;

export async function openAiShop(fixture?: Fixture): Promise<AiShop> {
  const seeded = await (fixture ? seedShop(fixture) : (defaultShop ??= seedShop(aiShopFixture())));
  const db = new Database(seeded.image);
  db.pragma('foreign_keys = ON');
  const { shop } = seeded;
  return { db, shop, storeId: shop.stores[0].id, adminId: shop.users[0].id };
}
