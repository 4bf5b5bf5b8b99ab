// Runs in the browser under test: writes a large store copy into IndexedDB and times the device's reads.
import type { Product, Transaction } from '../../src/lib/api/records';
import { forgetRememberedRecords, readOfflineRecord, updateOfflineRecord } from '../../src/lib/offline/database';
import { freshStoreRecord, type StoreRecord } from '../../src/lib/offline/records';
import { localPage } from '../../src/lib/offline/reads/localPage';
import { localSummary } from '../../src/lib/offline/reads/localSummary';

const KEY = 'store:bench:bench';
const DAY_MS = 86_400_000;

function buildRecord(productCount: number, saleCount: number, days: number): StoreRecord {
  const record = freshStoreRecord();
  const products: Product[] = Array.from({ length: productCount }, (_, i) => ({
    id: i + 1,
    name: `Produk ${String(i + 1).padStart(5, '0')}`,
    price: 1_000 + (i % 50) * 500,
    cogs: 800,
    description: i % 3 === 0 ? `Keterangan produk nomor ${i + 1}` : null,
    stock: i % 7,
    bundle_quantity: null,
    bundle_price: null,
    photo_url: null,
    variations: [],
  }));
  const end = Date.UTC(2025, 5, 30);
  const sales: Transaction[] = Array.from({ length: saleCount }, (_, i) => {
    const id = saleCount - i;
    const lines = 1 + (i % 3);
    const items = Array.from({ length: lines }, (_, j) => {
      const product = products[(i * 7 + j * 13) % productCount];
      return {
        id: id * 10 + j,
        transaction_id: id,
        product_id: product.id,
        product_variation_id: null,
        quantity: 1 + (j % 2),
        price: product.price,
        product_name: product.name,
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
      discount: null,
      created_at: new Date(end - Math.floor((i / saleCount) * days * DAY_MS)).toISOString(),
      payment_method: 'cash',
      voided_at: i % 97 === 0 ? new Date(end).toISOString() : null,
      void_reason: null,
    };
  });
  record.rows.products = products;
  record.rows.transactions = sales;
  record.readyAt = new Date(end).toISOString();
  return record;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function timed(runs: number, task: () => unknown | Promise<unknown>): Promise<number> {
  const times: number[] = [];
  for (let i = 0; i < runs; i++) {
    const started = performance.now();
    await task();
    times.push(performance.now() - started);
  }
  return median(times);
}

export async function runOfflineReadsBench(options: { products: number; sales: number; runs: number }) {
  const started = performance.now();
  const built = buildRecord(options.products, options.sales, 365);
  const buildMs = performance.now() - started;
  const writeMs = await timed(1, () => updateOfflineRecord(KEY, freshStoreRecord, () => built));
  const read = async () => (await readOfflineRecord<StoreRecord>(KEY))!;
  const query = (text: string) => new URLSearchParams(text);
  const period = 'start_date=2025-04-02&end_date=2025-06-30';

  const figures: Record<string, number> = { build_ms: buildMs, write_ms: writeMs };
  figures.cold_read_ms = await timed(Math.min(5, options.runs), async () => {
    forgetRememberedRecords();
    await read();
  });
  await read();
  // The first read after a change builds the record's sorted views; later reads reuse them.
  figures.first_page_after_change_ms = await timed(Math.min(5, options.runs), async () => {
    const record = await read();
    localPage({ ...record }, 'transactions', query(`offset=0&limit=40&${period}`));
  });
  figures.products_page_40_ms = await timed(options.runs, async () =>
    localPage(await read(), 'products', query('offset=0&limit=40&view=catalog')),
  );
  figures.products_search_ms = await timed(options.runs, async () =>
    localPage(await read(), 'products', query('offset=0&limit=12&view=catalog&search=produk%2009')),
  );
  figures.sales_page_40_90_days_ms = await timed(options.runs, async () =>
    localPage(await read(), 'transactions', query(`offset=40&limit=40&${period}`)),
  );
  figures.sales_search_ms = await timed(options.runs, async () =>
    localPage(await read(), 'transactions', query('offset=0&limit=40&search=777')),
  );
  figures.summary_90_days_ms = await timed(options.runs, async () => localSummary(await read(), query(period)));
  figures.summary_whole_year_ms = await timed(options.runs, async () => localSummary(await read(), query('')));
  figures.cold_page_40_ms = await timed(Math.min(5, options.runs), async () => {
    forgetRememberedRecords();
    localPage(await read(), 'products', query('offset=0&limit=40&view=catalog'));
  });
  forgetRememberedRecords();
  await new Promise<void>((resolve) => {
    const request = indexedDB.deleteDatabase('lumaro.offline.v1');
    request.onsuccess = request.onerror = request.onblocked = () => resolve();
  });
  return figures;
}

(window as unknown as { runOfflineReadsBench: typeof runOfflineReadsBench }).runOfflineReadsBench = runOfflineReadsBench;
