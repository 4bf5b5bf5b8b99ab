// The demo shop that the run command loads, so a new user can sign in and work at once.
// These accounts exist only in the local demo database.
import type Database from 'better-sqlite3';
import type { Auth } from '../auth/auth.js';
import { loadFixture, type Fixture, type FixtureSale } from './fixture.js';

export const DEMO_ADMIN = { email: 'admin@demo.lumaro.test', password: 'demo-admin-123', name: 'Admin Demo' } as const;
export const DEMO_CASHIER = { email: 'kasir@demo.lumaro.test', password: 'demo-kasir-123', name: 'Kasir Demo' } as const;
export const DEMO_STORE_NAME = 'Toko Demo Lumaro';
const SALE_DAYS = 30;
const MAX_SALES_PER_DAY = 9;

const PRODUCTS: [name: string, price: number, cogs: number, stock: number][] = [
  ['Beras Pandan Wangi 5 kg', 78_000, 68_000, 40],
  ['Minyak Goreng 2 L', 36_000, 31_500, 60],
  ['Gula Pasir 1 kg', 17_500, 15_000, 80],
  ['Telur Ayam 1 kg', 29_000, 25_500, 50],
  ['Tepung Terigu 1 kg', 13_000, 10_800, 45],
  ['Mi Instan Goreng', 3_500, 2_800, 300],
  ['Mi Instan Kuah Soto', 3_300, 2_650, 280],
  ['Kopi Bubuk 165 g', 14_500, 11_900, 70],
  ['Teh Celup isi 25', 8_000, 6_300, 90],
  ['Susu Kental Manis', 12_500, 10_400, 75],
  ['Air Mineral 600 ml', 4_000, 2_700, 400],
  ['Air Mineral Galon', 21_000, 17_000, 25],
  ['Kecap Manis 520 ml', 23_000, 19_500, 40],
  ['Saus Sambal 340 ml', 14_000, 11_200, 35],
  ['Garam Dapur 250 g', 4_500, 3_100, 60],
  ['Sabun Mandi Batang', 5_000, 3_800, 120],
  ['Sampo Sachet', 1_000, 700, 500],
  ['Pasta Gigi 190 g', 15_500, 12_600, 40],
  ['Deterjen Bubuk 800 g', 24_000, 20_000, 30],
  ['Sabun Cuci Piring 780 ml', 16_000, 13_100, 35],
  ['Roti Tawar', 16_000, 13_000, 20],
  ['Biskuit Kelapa', 9_500, 7_600, 60],
  ['Keripik Singkong', 7_000, 5_000, 55],
  ['Cokelat Batang', 11_000, 8_700, 45],
  ['Permen Mint', 2_000, 1_300, 200],
  ['Minuman Teh Botol', 5_500, 4_100, 150],
  ['Minuman Soda 390 ml', 8_000, 6_200, 90],
  ['Kacang Tanah 250 g', 12_000, 9_500, 30],
  ['Sarden Kaleng', 19_500, 16_400, 40],
  ['Korek Api', 1_500, 900, 150],
  ['Tisu Wajah', 11_500, 9_000, 50],
  ['Baterai AA isi 2', 10_000, 7_500, 35],
  ['Obat Nyamuk Bakar', 6_500, 5_000, 45],
];

// Deterministic so every fresh demo shop looks the same.
function random(seed: number) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

export function demoFixture(now: Date): Fixture {
  const rand = random(20_250_101);
  const products: Record<string, unknown>[] = PRODUCTS.map(([name, price, cogs, stock], i) => ({
    name,
    price,
    cogs,
    stock: stock * 3,
    description: null,
    bundle_quantity: i === 5 ? 5 : i === 16 ? 10 : null,
    bundle_price: i === 5 ? 3_200 : i === 16 ? 900 : null,
  }));
  products.push({
    name: 'Kaos Polos',
    price: 45_000,
    cogs: 30_000,
    stock: 0,
    description: 'Kaos katun',
    bundle_quantity: null,
    bundle_price: null,
    variations: ['S', 'M', 'L'].map((size) => ({
      name: size,
      description: `Ukuran ${size}`,
      price: 45_000,
      cogs: 30_000,
      stock: 25,
      bundle_quantity: null,
      bundle_price: null,
    })),
  });
  const sales: FixtureSale[] = [];
  const methods = ['cash', 'cash', 'cash', 'qris', 'transfer_bank', 'kredit'];
  for (let day = SALE_DAYS; day >= 1; day--) {
    const count = 3 + Math.floor(rand() * (MAX_SALES_PER_DAY - 2));
    for (let n = 0; n < count; n++) {
      const at = new Date(now);
      at.setUTCDate(at.getUTCDate() - day);
      at.setUTCHours(1 + Math.floor(rand() * 12), Math.floor(rand() * 60), Math.floor(rand() * 60), 0);
      const lines = 1 + Math.floor(rand() * 3);
      const used = new Set<number>();
      const items: FixtureSale['items'] = [];
      for (let l = 0; l < lines; l++) {
        const product = Math.floor(rand() * PRODUCTS.length);
        if (used.has(product)) continue;
        used.add(product);
        items.push({ product, quantity: 1 + Math.floor(rand() * 3) });
      }
      const roll = rand();
      sales.push({
        items,
        payment_method: methods[Math.floor(rand() * methods.length)],
        created_at: at.toISOString(),
        ...(roll < 0.08 ? { discount_code: 'HEMAT10' } : roll < 0.12 ? { discount_percent: 5 } : {}),
        ...(day === 12 && n === 0 ? { void_reason: 'Pelanggan membatalkan pesanan' } : {}),
      });
    }
  }
  const expenses = Array.from({ length: 12 }, (_, i) => {
    const date = new Date(now);
    date.setUTCDate(date.getUTCDate() - ((i * 5 + 2) % SALE_DAYS));
    return {
      amount: [150_000, 75_000, 1_200_000, 2_500_000, 50_000][i % 5],
      description: ['Listrik', 'Plastik belanja', 'Belanja stok', 'Gaji karyawan', 'Kebersihan'][i % 5],
      date: `${date.toISOString().slice(0, 10)}T00:00:00.000Z`,
      category: ['tagihan', 'operasional', 'pembelian', 'gaji', 'lainnya'][i % 5],
      payment_method: ['cash', 'transfer', 'qris', 'kartu'][i % 4],
    };
  });
  return {
    users: [{ ...DEMO_ADMIN }, { ...DEMO_CASHIER }],
    stores: [
      {
        name: DEMO_STORE_NAME,
        metadata: 'Toko kelontong contoh untuk mencoba Lumaro.',
        members: [
          { email: DEMO_ADMIN.email, role: 'admin' },
          { email: DEMO_CASHIER.email, role: 'user' },
        ],
        products,
        discounts: [
          { name: 'Hemat 10%', code: 'HEMAT10', type: 'for_all_item', percentage: 10 },
          { name: 'Promo Kopi', code: 'KOPI15', type: 'individual_item', percentage: 15, product_index: 7 },
          { name: 'Akhir Pekan', code: 'WEEKEND5', type: 'for_all_item', percentage: 5 },
          { name: 'Promo Beras', code: 'BERAS20', type: 'individual_item', percentage: 20, product_index: 0 },
        ],
        expenses,
        sales,
      },
    ],
  };
}

// Loads the demo shop unless its admin already exists (a kept data folder).
export async function seedDemo(db: Database.Database, auth: Auth, now: Date): Promise<boolean> {
  const exists = db.prepare(`SELECT 1 FROM "user" WHERE email = ?`).get(DEMO_ADMIN.email);
  if (exists) return false;
  await loadFixture(db, auth, demoFixture(now), now.toISOString());
  return true;
}

export function demoAccountsText(): string {
  return [
    'Akun demo (hanya untuk toko demo lokal):',
    `  admin: ${DEMO_ADMIN.email} / ${DEMO_ADMIN.password}`,
    `  kasir: ${DEMO_CASHIER.email} / ${DEMO_CASHIER.password}`,
  ].join('\n');
}
