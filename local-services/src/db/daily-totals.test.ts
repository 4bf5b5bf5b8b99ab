// The kept daily totals must equal what the sales themselves add up to after every kind of change.
import type Database from 'better-sqlite3';
import { beforeEach, describe, expect, it } from 'vitest';
import { checkout, pageTransactions, updateTransaction, voidTransaction } from '../api/transactions.js';
import { summaryReport } from '../api/summary.js';
import { openDatabase } from './open.js';

const STORE = 'store-1';
const OTHER = 'store-2';
const NOW = '2026-03-10T08:00:00.000Z';
let db: Database.Database;
let products: number[];

function addStore(id: string) {
  db.prepare(`INSERT INTO stores (id, name, slug, created_at) VALUES (?, ?, ?, ?)`).run(id, id, id, NOW);
}

beforeEach(() => {
  db = openDatabase(':memory:');
  addStore(STORE);
  addStore(OTHER);
  const insert = db.prepare('INSERT INTO products (store_id, name, price, cogs, stock) VALUES (?, ?, ?, ?, 100)');
  products = [
    Number(insert.run(STORE, 'Kopi', 10_000, 6_000).lastInsertRowid),
    Number(insert.run(STORE, 'Teh', 4_000, 1_000).lastInsertRowid),
    Number(insert.run(OTHER, 'Gula', 15_000, 9_000).lastInsertRowid),
  ];
});

const sell = (store: string, lines: [number, number][], createdAt: string, extra: Record<string, unknown> = {}) =>
  checkout(
    db,
    store,
    {
      items: lines.map(([p, quantity]) => ({ product_id: products[p], quantity })),
      payment_method: 'cash',
      created_at: createdAt,
      ...extra,
    },
    NOW,
  ).transaction.id as number;

// What the totals must be, added up from the sales; rows left at zero by removals are not figures.
function recomputed() {
  const days = db
    .prepare(
      `SELECT store_id, substr(created_at, 1, 10) AS day, COUNT(*) AS sales_all, SUM(voided_at IS NULL) AS sales,
              COALESCE(SUM(CASE WHEN voided_at IS NULL THEN total_amount END), 0) AS revenue,
              COALESCE(SUM(CASE WHEN voided_at IS NULL THEN profit END), 0) AS profit
       FROM transactions GROUP BY 1, 2 ORDER BY 1, 2`,
    )
    .all();
  const lines = db
    .prepare(
      `SELECT t.store_id, substr(t.created_at, 1, 10) AS day, i.product_id, SUM(i.price * i.quantity) AS revenue, SUM(i.quantity) AS quantity
       FROM transactions t JOIN transaction_items i ON i.transaction_id = t.id WHERE t.voided_at IS NULL
       GROUP BY 1, 2, 3 ORDER BY 1, 2, 3`,
    )
    .all();
  return { days, lines };
}

function kept() {
  return {
    days: db.prepare('SELECT store_id, day, sales_all, sales, revenue, profit FROM daily_sales WHERE sales_all > 0 ORDER BY 1, 2').all(),
    lines: db
      .prepare('SELECT store_id, day, product_id, revenue, quantity FROM daily_product_sales WHERE quantity > 0 ORDER BY 1, 2, 3')
      .all(),
  };
}

// Each product's totals up to every kept day, added up from the sales, beside the kept ones; products with nothing
// up to a day are left out on both sides. Every day with a live line must be kept.
function toDate() {
  const kept = db
    .prepare(
      `SELECT k.store_id, t.day, t.product_id, t.revenue, t.quantity FROM product_sales_to_date t
       JOIN store_keys k ON k.key = t.store_key WHERE t.quantity <> 0 OR t.revenue <> 0 ORDER BY 1, 2, 3`,
    )
    .all();
  const added = db
    .prepare(
      `SELECT k.store_id, d.day, i.product_id, SUM(i.price * i.quantity) AS revenue, SUM(i.quantity) AS quantity
       FROM (SELECT DISTINCT store_key, day FROM product_sales_to_date) d
       JOIN store_keys k ON k.key = d.store_key
       JOIN transactions t ON t.store_id = k.store_id AND substr(t.created_at, 1, 10) <= d.day AND t.voided_at IS NULL
       JOIN transaction_items i ON i.transaction_id = t.id
       GROUP BY 1, 2, 3 HAVING SUM(i.quantity) <> 0 OR SUM(i.price * i.quantity) <> 0 ORDER BY 1, 2, 3`,
    )
    .all();
  const missing = db
    .prepare(
      `SELECT DISTINCT t.store_id, substr(t.created_at, 1, 10) AS day FROM transactions t
       JOIN transaction_items i ON i.transaction_id = t.id WHERE t.voided_at IS NULL
         AND NOT EXISTS (SELECT 1 FROM product_sales_to_date p JOIN store_keys k ON k.key = p.store_key
                         WHERE k.store_id = t.store_id AND p.day = substr(t.created_at, 1, 10))`,
    )
    .all();
  return { kept, added, missing };
}

describe('daily totals', () => {
  const steps: [string, () => void][] = [
    [
      'two sales on one day, one on the next, one in another store',
      () => {
        sell(STORE, [[0, 2]], '2026-03-01T09:00:00.000Z');
        sell(
          STORE,
          [
            [0, 1],
            [1, 3],
          ],
          '2026-03-01T23:59:59.999Z',
          { discount_percent: 10 },
        );
        sell(STORE, [[1, 1]], '2026-03-02T00:00:00.000Z');
        sell(OTHER, [[2, 1]], '2026-03-01T10:00:00.000Z');
      },
    ],
    [
      'an edit that moves a sale to another day with other lines',
      () => {
        const id = sell(STORE, [[0, 1]], '2026-03-03T12:00:00.000Z');
        updateTransaction(
          db,
          STORE,
          id,
          { items: [{ product_id: products[1], quantity: 2 }], created_at: '2026-03-01T08:00:00.000Z' },
          NOW,
        );
      },
    ],
    [
      'a void, then an edit of another sale on the same day',
      () => {
        const voided = sell(STORE, [[0, 4]], '2026-03-04T12:00:00.000Z');
        const edited = sell(STORE, [[0, 1]], '2026-03-04T13:00:00.000Z');
        voidTransaction(db, STORE, voided, { reason: 'Salah input' }, NOW);
        updateTransaction(db, STORE, edited, { items: [{ product_id: products[0], quantity: 3 }] }, NOW);
      },
    ],
    [
      'a sale removed outright, and a store removed with its sales',
      () => {
        const id = sell(
          STORE,
          [
            [0, 1],
            [1, 1],
          ],
          '2026-03-05T12:00:00.000Z',
        );
        sell(OTHER, [[2, 2]], '2026-03-05T12:00:00.000Z');
        db.prepare('DELETE FROM transactions WHERE id = ?').run(id);
        db.prepare('DELETE FROM stores WHERE id = ?').run(OTHER);
      },
    ],
  ];

  it.each(steps)('follow %s', (_name, step) => {
    sell(STORE, [[1, 1]], '2026-03-01T07:00:00.000Z');
    step();
    expect(kept()).toEqual(recomputed());
    const { kept: keptToDate, added, missing } = toDate();
    expect(keptToDate).toEqual(added);
    expect(missing).toEqual([]);
  });

  // Sales out of day order, so that days open between kept ones and changes reach later days.
  it('keep the totals to date when sales arrive out of order and change afterwards', () => {
    const late = sell(STORE, [[0, 2]], '2026-03-09T10:00:00.000Z');
    sell(STORE, [[1, 1]], '2026-03-03T10:00:00.000Z');
    const early = sell(STORE, [[0, 1]], '2026-03-01T10:00:00.000Z');
    sell(STORE, [[1, 4]], '2026-03-06T10:00:00.000Z');
    updateTransaction(db, STORE, early, { items: [{ product_id: products[1], quantity: 5 }] }, NOW);
    updateTransaction(db, STORE, late, { items: [{ product_id: products[0], quantity: 3 }], created_at: '2026-03-02T10:00:00.000Z' }, NOW);
    voidTransaction(db, STORE, early, { reason: 'Salah input' }, NOW);
    const { kept: keptToDate, added, missing } = toDate();
    expect(added.length).toBeGreaterThan(4);
    expect(keptToDate).toEqual(added);
    expect(missing).toEqual([]);
  });

  // The ranked products of a period, from the totals at its ends, must be what its sales add up to: ranges that
  // begin before the first sale, end after the last, and begin or end on days without sales.
  it.each([
    ['no range', ''],
    ['the whole month', 'start_date=2026-03-01&end_date=2026-03-31'],
    ['from a day without sales', 'start_date=2026-03-03&end_date=2026-03-05'],
    ['one day', 'start_date=2026-03-04&end_date=2026-03-04'],
    ['up to a day without sales', 'end_date=2026-03-03'],
    ['from a day on', 'start_date=2026-03-05'],
    ['before every sale', 'start_date=2026-02-01&end_date=2026-02-20'],
  ])('rank products over %s as their sales do', (_name, range) => {
    const insert = db.prepare('INSERT INTO products (store_id, name, price, cogs, stock) VALUES (?, ?, ?, 1000, 100)');
    for (let n = 0; n < 6; n++) products.push(Number(insert.run(STORE, `Barang ${n}`, 2_000 + n * 1_500).lastInsertRowid));
    for (const step of steps) step[1]();
    for (let n = 0; n < 20; n++) sell(STORE, [[3 + (n % 6), 1 + (n % 4)]], new Date(Date.UTC(2026, 2, 1 + ((n * 3) % 8), 9)).toISOString());
    const query = new URLSearchParams(range);
    const summary = summaryReport(db, STORE, query);
    const direct = db
      .prepare(
        `SELECT i.product_id, SUM(i.price * i.quantity) AS total_revenue, SUM(i.quantity) AS quantity_sold
         FROM transactions t JOIN transaction_items i ON i.transaction_id = t.id
         WHERE t.store_id = @store AND t.voided_at IS NULL
           AND (@start IS NULL OR substr(t.created_at, 1, 10) >= @start) AND (@end IS NULL OR substr(t.created_at, 1, 10) <= @end)
         GROUP BY 1 HAVING SUM(i.quantity) > 0 ORDER BY total_revenue DESC, i.product_id ASC`,
      )
      .all({ store: STORE, start: query.get('start_date'), end: query.get('end_date') }) as { product_id: number; total_revenue: number }[];
    const figures = (rows: { product_id: number; total_revenue: number; quantity_sold?: number }[]) =>
      rows.map(({ product_id, total_revenue, quantity_sold }) => ({ product_id, total_revenue, quantity_sold }));
    expect(figures(summary.top_5_products)).toEqual(figures(direct.slice(0, 5)));
    expect(figures(summary.underperforming_products)).toEqual(
      figures(
        direct
          .filter((p) => p.total_revenue > 0)
          .reverse()
          .slice(0, 5),
      ),
    );
    if (range.includes('02-20')) expect(direct).toEqual([]);
    else expect(direct.length).toBeGreaterThan(2);
  });

  it('answer a month summary from one row a day', () => {
    for (const step of steps) step[1]();
    const summary = summaryReport(db, STORE, new URLSearchParams('start_date=2026-03-01&end_date=2026-03-31'));
    const { days } = recomputed() as { days: { store_id: string; revenue: number }[] };
    const revenue = days.filter((d) => d.store_id === STORE).reduce((sum, d) => sum + d.revenue, 0);
    expect(summary.total_revenue).toBe(revenue);
    expect(summary.chart_data.map((d) => d.date)).toEqual(['2026-03-01', '2026-03-02', '2026-03-04']);
    const plan = db
      .prepare(`EXPLAIN QUERY PLAN SELECT day FROM daily_sales WHERE store_id = ? AND day >= ? AND day <= ?`)
      .all(STORE, '2026-03-01', '2026-03-31') as { detail: string }[];
    expect(plan.map((p) => p.detail).join()).toMatch(/SEARCH daily_sales USING PRIMARY KEY/);
  });

  // Whole days come from the totals, cut days at either end from the sales: every kind of range must count alike.
  it.each([
    ['no range', ''],
    ['whole days', 'start_date=2026-03-01&end_date=2026-03-04'],
    ['cut at both ends', 'start_date=2026-03-01T09:00:00.000Z&end_date=2026-03-04T12:30:00.000Z'],
    ['within one day', 'start_date=2026-03-01T08:30:00.000Z&end_date=2026-03-01T23:00:00.000Z'],
    ['from a cut day on', 'start_date=2026-03-02T00:00:00.001Z'],
    ['up to a cut day', 'end_date=2026-03-04T12:59:59.000Z'],
    ['whole first day, cut last day', 'start_date=2026-03-01&end_date=2026-03-02T00:00:00.000Z'],
  ])('count a sales page over %s as the sales do', (_name, range) => {
    for (const step of steps) step[1]();
    const page = pageTransactions(db, STORE, new URLSearchParams(range));
    const query = new URLSearchParams(range);
    const start = query.get('start_date');
    const end = query.get('end_date');
    const bound = (value: string | null, suffix: string) => (value && value.length === 10 ? `${value}${suffix}` : value);
    const direct = db
      .prepare(
        `SELECT COUNT(*) AS rows, COALESCE(SUM(voided_at IS NULL), 0) AS total,
                COALESCE(SUM(CASE WHEN voided_at IS NULL THEN total_amount END), 0) AS amount
         FROM transactions WHERE store_id = @store AND (@start IS NULL OR created_at >= @start) AND (@end IS NULL OR created_at <= @end)`,
      )
      .get({ store: STORE, start: bound(start, 'T00:00:00.000Z'), end: bound(end, 'T23:59:59.999Z') }) as {
      rows: number;
      total: number;
      amount: number;
    };
    expect(direct.rows).toBeGreaterThan(0);
    expect({ rows: page.total, total: page.summary.total, amount: page.summary.totalAmount }).toEqual(direct);
  });

  // A deep page starts from the day its offset falls in: it must hold the rows plain OFFSET gives.
  it.each([
    ['no range', ''],
    ['whole days', 'start_date=2026-03-02&end_date=2026-03-06'],
    ['cut at both ends', 'start_date=2026-03-02T05:00:00.000Z&end_date=2026-03-06T13:00:00.000Z'],
  ])('page deep sales over %s as OFFSET does', (_name, range) => {
    for (let n = 0; n < 48; n++) {
      const at = new Date(Date.UTC(2026, 2, 1 + (n % 7), (n * 5) % 24, n % 60)).toISOString();
      const id = sell(STORE, [[n % 2, 1]], at);
      if (n % 9 === 0) voidTransaction(db, STORE, id, { reason: 'Salah input' }, NOW);
    }
    const query = new URLSearchParams(range);
    const bound = (value: string | null, suffix: string) => (value && value.length === 10 ? `${value}${suffix}` : value);
    const plain = db
      .prepare(
        `SELECT id FROM transactions WHERE store_id = @store AND (@start IS NULL OR created_at >= @start)
           AND (@end IS NULL OR created_at <= @end) ORDER BY created_at DESC, id DESC LIMIT 7 OFFSET @offset`,
      )
      .pluck();
    for (const offset of [0, 1, 6, 7, 13, 20, 31, 40, 47, 60]) {
      query.set('offset', String(offset));
      query.set('limit', '7');
      const page = pageTransactions(db, STORE, query);
      const expected = plain.all({
        store: STORE,
        start: bound(query.get('start_date'), 'T00:00:00.000Z'),
        end: bound(query.get('end_date'), 'T23:59:59.999Z'),
        offset,
      });
      expect([offset, (page.data as { id: number }[]).map((r) => r.id)]).toEqual([offset, expected]);
    }
  });
});
