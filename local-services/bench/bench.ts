// Seeds a shop of 10,000 products and 10k, 100k and 1M sales, each size in a database of its own, and reports the median latency of product
// search pages (a word, a two-character piece), a sales page and a month's summary over HTTP at each size, with
// the probe beside them; at the largest size each figure is a table row against the same figure at 100k in the
// same run, judged by its goal in milliseconds.
//   npm exec -w local-services -- tsx bench/bench.ts [--runs N] [--sizes 10000,100000,1000000]
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import Database from 'better-sqlite3';
import { startServices } from '../src/services.js';
import { request } from '../src/test-support/http.js';

const PRODUCTS = 10_000;
const DAYS = 365;
// Goals at the largest size, medians in milliseconds.
const GOAL_MS: Record<string, number> = {
  'summary, a month': 100,
  'sales page': 50,
  'product search "kopi"': 50,
  'product search "09"': 50,
};

const { values } = parseArgs({
  options: { runs: { type: 'string', default: '40' }, sizes: { type: 'string', default: '10000,100000,1000000' } },
});
const runs = Number(values.runs);
const SIZES = values.sizes.split(',').map(Number);

function random(seed: number) {
  let state = seed >>> 0;
  return () => (state = (state * 1664525 + 1013904223) >>> 0) / 2 ** 32;
}

const WORDS = ['Kopi', 'Teh', 'Gula', 'Beras', 'Minyak', 'Sabun', 'Sampo', 'Roti', 'Susu', 'Mi', 'Kecap', 'Saus', 'Air', 'Biskuit'];

// Adds the products and `sales` sales over the last year, oldest first as a shop makes them.
function seed(file: string, storeId: string, now: Date, sales: number): void {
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
    const times = Array.from({ length: sales }, () => now.getTime() - rand() * DAYS * 86_400_000).sort((a, b) => a - b);
    for (const time of times) {
      const at = new Date(time).toISOString();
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

async function median(url: string, token: string | null) {
  const headers: Record<string, string> = token ? { authorization: `Bearer ${token}` } : {};
  for (let i = 0; i < 5; i++) await request('GET', url, { headers });
  const times: number[] = [];
  for (let i = 0; i < runs; i++) {
    const started = performance.now();
    const answer = await request('GET', url, { headers });
    times.push(performance.now() - started);
    if (answer.status !== 200) throw new Error(`${url}: ${answer.status} ${answer.text}`);
  }
  times.sort((a, b) => a - b);
  return { mid: times[Math.floor(times.length / 2)], p95: times[Math.floor(times.length * 0.95)] };
}

const benchRow = (row: Record<string, unknown>) =>
  console.log(`bench-row ${JSON.stringify({ ...row, n: runs, load: os.loadavg()[0].toFixed(1) })}`);

// A fresh set of services on a database of its own, with the benchmark's account and store.
async function freshServices() {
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
  const reset = await request('POST', `${services.urls.api}/__control/reset`, {
    body: {
      fixture: {
        users: [{ email: 'bench@lumaro.test', password: 'bench-password-1' }],
        stores: [{ name: 'Toko Besar', members: [{ email: 'bench@lumaro.test', role: 'admin' }] }],
      },
    },
  });
  const { users, stores } = reset.json.seeded;
  const close = async () => {
    await services.close();
    rmSync(dataDir, { recursive: true, force: true });
  };
  return { api: services.urls.api, database, token: users[0].token as string, storeId: stores[0].id as string, close };
}

async function main() {
  const now = new Date();
  const end = now.toISOString().slice(0, 10);
  const start = new Date(now.getTime() - 30 * 86_400_000).toISOString().slice(0, 10);
  const paths = {
    'product search "kopi"': `/products/page?offset=0&limit=12&search=kopi&view=catalog`,
    'product search "09"': `/products/page?offset=0&limit=12&search=09&view=catalog`,
    'sales page': `/transactions/page?offset=60&limit=30&start_date=${start}T00:00:00.000Z&end_date=${end}T23:59:59.999Z`,
    'summary, a month': `/summary?start_date=${start}&end_date=${end}`,
  };
  const results = new Map<number, Map<string, { mid: number; p95: number }>>();
  for (const size of SIZES) {
    const shop = await freshServices();
    try {
      const seeding = performance.now();
      seed(shop.database, shop.storeId, now, size);
      console.log(
        `\n${size.toLocaleString('en-US')} sales (${PRODUCTS} products), seeded in ${((performance.now() - seeding) / 1000).toFixed(1)} s, load ${os
          .loadavg()
          .map((l) => l.toFixed(1))
          .join(' ')}`,
      );
      const probe = await median(`${shop.api}/`, null);
      console.log(`  ${'probe GET /'.padEnd(24)} median ${probe.mid.toFixed(2).padStart(8)} ms`);
      const measured = new Map<string, { mid: number; p95: number }>();
      for (const [label, url] of Object.entries(paths)) {
        const figure = await median(`${shop.api}${url}`, shop.token);
        measured.set(label, figure);
        console.log(
          `  ${label.padEnd(24)} median ${figure.mid.toFixed(2).padStart(8)} ms  p95 ${figure.p95.toFixed(2).padStart(8)} ms  ${(figure.mid / probe.mid).toFixed(1)}x probe`,
        );
      }
      results.set(size, measured);
    } finally {
      await shop.close();
    }
  }
  const largest = SIZES[SIZES.length - 1];
  const reference = SIZES.length > 1 ? SIZES[SIZES.length - 2] : largest;
  for (const label of Object.keys(paths)) {
    const at = results.get(largest)!.get(label)!;
    const before = results.get(reference)!.get(label)!;
    benchRow({
      figure: `API stand-in ${label} at ${largest.toLocaleString('en-US')} sales (median)`,
      value: `${at.mid.toFixed(1)} ms (p95 ${at.p95.toFixed(1)})`,
      reference: `${before.mid.toFixed(1)} ms at ${reference.toLocaleString('en-US')} sales, same run`,
      ratio: Math.round((at.mid / before.mid) * 100) / 100,
      goal: `≤ ${GOAL_MS[label]} ms`,
      met: at.mid <= GOAL_MS[label],
    });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
