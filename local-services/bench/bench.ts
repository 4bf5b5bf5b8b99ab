// Seeds a large shop (10,000 products, 100,000 sales) and reports the median latency of a product search
// page, a sales page and a month's summary over HTTP, each as a ratio of its budget and of the probe.
//   npm exec -w local-services -- tsx bench/bench.ts [--runs N]
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import Database from 'better-sqlite3';
import { startServices } from '../src/services.js';
import { request } from '../src/test-support/http.js';

const PRODUCTS = 10_000;
const SALES = 100_000;
const DAYS = 365;
// Median budgets on the reference machine (2 cores).
const BUDGET_MS = { probe: 5, productSearch: 40, transactionPage: 60, monthSummary: 150 };

const { values } = parseArgs({ options: { runs: { type: 'string', default: '60' } } });
const runs = Number(values.runs);

function random(seed: number) {
  let state = seed >>> 0;
  return () => (state = (state * 1664525 + 1013904223) >>> 0) / 2 ** 32;
}

const WORDS = ['Kopi', 'Teh', 'Gula', 'Beras', 'Minyak', 'Sabun', 'Sampo', 'Roti', 'Susu', 'Mi', 'Kecap', 'Saus', 'Air', 'Biskuit'];

function seed(file: string, storeId: string, now: Date): void {
  const db = new Database(file);
  const rand = random(7);
  db.pragma('journal_mode = WAL');
  db.transaction(() => {
    const product = db.prepare(
      'INSERT INTO products (store_id, name, price, cogs, description, stock, bundle_quantity, bundle_price) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
    );
    const prices: number[] = [];
    for (let i = 0; i < PRODUCTS; i++) {
      const price = 1_000 * (1 + Math.floor(rand() * 100));
      prices.push(price);
      product.run(
        storeId,
        `${WORDS[i % WORDS.length]} ${i}`,
        price,
        Math.round(price * 0.7),
        i % 3 ? null : 'Barang kebutuhan harian',
        Math.floor(rand() * 200),
        i % 10 === 0 ? 3 : null,
        i % 10 === 0 ? price * 0.9 : null,
      );
    }
    const sale = db.prepare(
      `INSERT INTO transactions (store_id, total_amount, profit, discount, created_at, payment_method, item_count)
       VALUES (?, ?, ?, NULL, ?, 'cash', ?)`,
    );
    const item = db.prepare(
      `INSERT INTO transaction_items (transaction_id, product_id, quantity, price, line_total, unit_cogs, product_name)
       VALUES (?, ?, ?, ?, ?, ?, ?)`,
    );
    const firstProduct = (db.prepare('SELECT MIN(id) AS id FROM products').get() as { id: number }).id;
    for (let n = 0; n < SALES; n++) {
      const at = new Date(now.getTime() - rand() * DAYS * 86_400_000).toISOString();
      const lines = 1 + Math.floor(rand() * 4);
      const picked = Array.from({ length: lines }, () => {
        const index = Math.floor(rand() * PRODUCTS);
        return { id: firstProduct + index, price: prices[index], quantity: 1 + Math.floor(rand() * 3) };
      });
      const total = picked.reduce((sum, p) => sum + p.price * p.quantity, 0);
      const result = sale.run(
        storeId,
        total,
        Math.round(total * 0.3),
        at,
        picked.reduce((s, p) => s + p.quantity, 0),
      );
      for (const p of picked) {
        item.run(result.lastInsertRowid, p.id, p.quantity, p.price, p.price * p.quantity, Math.round(p.price * 0.7), `Produk ${p.id}`);
      }
    }
  })();
  db.pragma('wal_checkpoint(TRUNCATE)');
  db.close();
}

async function median(label: string, url: string, token: string | null, budget: number, baseline?: number) {
  const headers: Record<string, string> = token ? { authorization: `Bearer ${token}` } : {};
  for (let i = 0; i < 5; i++) await request('GET', url, { headers });
  const times: number[] = [];
  for (let i = 0; i < runs; i++) {
    const started = performance.now();
    const answer = await request('GET', url, { headers });
    times.push(performance.now() - started);
    if (answer.status !== 200) throw new Error(`${label}: ${answer.status} ${answer.text}`);
  }
  times.sort((a, b) => a - b);
  const mid = times[Math.floor(times.length / 2)];
  const p95 = times[Math.floor(times.length * 0.95)];
  const vsProbe = baseline ? `  ${(mid / baseline).toFixed(1)}× probe` : '';
  console.log(
    `${label.padEnd(18)} median ${mid.toFixed(2).padStart(7)} ms  p95 ${p95.toFixed(2).padStart(7)} ms  ` +
      `${(mid / budget).toFixed(2)} of budget (${budget} ms)${vsProbe}`,
  );
  return mid;
}

async function main() {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'lumaro-bench-'));
  const database = path.join(dataDir, 'bench.sqlite');
  const services = await startServices({
    apiPort: 0,
    authPort: 0,
    webPort: 0,
    webHttpsPort: 0,
    dataDir,
    database,
    webRoot: dataDir,
    seedDemo: false,
    testControl: true,
  });
  try {
    const api = services.urls.api;
    const reset = await request('POST', `${api}/__control/reset`, {
      body: {
        fixture: {
          users: [{ email: 'bench@lumaro.test', password: 'bench-password-1' }],
          stores: [{ name: 'Toko Besar', members: [{ email: 'bench@lumaro.test', role: 'admin' }] }],
        },
      },
    });
    const { users, stores } = reset.json.seeded;
    const now = new Date();
    const seeding = performance.now();
    seed(database, stores[0].id, now);
    console.log(`seeded ${PRODUCTS} products and ${SALES} sales in ${((performance.now() - seeding) / 1000).toFixed(1)} s`);

    const token = users[0].token;
    const end = now.toISOString().slice(0, 10);
    const start = new Date(now.getTime() - 30 * 86_400_000).toISOString().slice(0, 10);
    const probe = await median('probe GET /', `${api}/`, null, BUDGET_MS.probe);
    await median(
      'product search',
      `${api}/products/page?offset=0&limit=12&search=kopi&view=catalog`,
      token,
      BUDGET_MS.productSearch,
      probe,
    );
    await median(
      'transaction page',
      `${api}/transactions/page?offset=60&limit=30&start_date=${start}T00:00:00.000Z&end_date=${end}T23:59:59.999Z`,
      token,
      BUDGET_MS.transactionPage,
      probe,
    );
    await median('summary, a month', `${api}/summary?start_date=${start}&end_date=${end}`, token, BUDGET_MS.monthSummary, probe);
  } finally {
    await services.close();
    rmSync(dataDir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
