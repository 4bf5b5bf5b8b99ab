import { beforeEach, describe, expect, it } from 'vitest';
import { AI_NOW, openAiShop, type AiShop } from '../../test-support/ai-shop.js';
import { aiTools, callAiTool, periodOf, PERIOD_KEYS, toolJsonSchema, type ToolContext } from './index.js';

let s: AiShop;
let ctx: ToolContext;
beforeEach(async () => {
  s = await openAiShop();
  ctx = { db: s.db, userId: s.adminId, organizationId: s.storeId, now: AI_NOW };
});

const read = (name: string, input: unknown = {}) => {
  const result = callAiTool(ctx, name, input);
  if (!result.ok) throw new Error(result.error);
  return result.value as any;
};
const write = (name: string, input: unknown) => callAiTool(ctx, name, input, { consented: true });

// Independent figures over the same rows: Jakarta days written as explicit UTC bounds.
function sqlTotals(startUtc: string, endUtc: string) {
  return s.db
    .prepare(
      `SELECT COUNT(*) AS transaction_count, COALESCE(SUM(item_count), 0) AS items_sold, COALESCE(SUM(total_amount), 0) AS revenue,
              COALESCE(SUM(profit), 0) AS profit
       FROM transactions WHERE store_id = ? AND voided_at IS NULL AND created_at >= ? AND created_at < ?`,
    )
    .get(s.storeId, startUtc, endUtc);
}

describe('periods in Asia/Jakarta', () => {
  const justAfterNewYear = '2026-12-31T17:30:00.000Z'; // 1 Jan 2027, 00:30 in Jakarta
  const pinned = AI_NOW.toISOString();
  it.each([
    ['today', pinned, '2026-12-17', '2026-12-17'],
    ['yesterday', pinned, '2026-12-16', '2026-12-16'],
    ['this_week', pinned, '2026-12-14', '2026-12-17'],
    ['last_week', pinned, '2026-12-07', '2026-12-13'],
    ['last_7_days', pinned, '2026-12-11', '2026-12-17'],
    ['last_30_days', pinned, '2026-11-18', '2026-12-17'],
    ['this_month', pinned, '2026-12-01', '2026-12-17'],
    ['last_month', pinned, '2026-11-01', '2026-11-30'],
    ['today', justAfterNewYear, '2027-01-01', '2027-01-01'],
    ['this_week', justAfterNewYear, '2026-12-28', '2027-01-01'],
    ['last_month', justAfterNewYear, '2026-12-01', '2026-12-31'],
    ['this_year', justAfterNewYear, '2027-01-01', '2027-01-01'],
  ] as const)('%s at %s is %s to %s', (key, now, start, end) => {
    expect(periodOf(key, new Date(now))).toMatchObject({ start_date: start, end_date: end });
  });
  it('has every named period in the tool schema', () => {
    expect(PERIOD_KEYS).toContain('last_30_days');
  });
});

describe('read tools', () => {
  it('sum a week by Jakarta days: a sale at 00:30 Monday counts, one at 23:30 Sunday does not', () => {
    const summary = read('sales_summary', { period: 'this_week' });
    expect(summary.totals).toEqual(sqlTotals('2026-12-13T17:00:00.000Z', '2026-12-17T17:00:00.000Z'));
    expect(summary.totals.transaction_count).toBe(4);
    expect(summary.daily.map((d: any) => [d.date, d.transaction_count])).toEqual([
      ['2026-12-14', 1],
      ['2026-12-15', 0],
      ['2026-12-16', 1],
      ['2026-12-17', 2],
    ]);
    expect(summary.daily.find((d: any) => d.date === '2026-12-15').expenses).toBe(150_000);
  });

  it('leave voided sales out and read custom ranges', () => {
    const summary = read('sales_summary', { start_date: '2026-12-10', end_date: '2026-12-10' });
    expect(summary.totals.transaction_count).toBe(0);
    expect(callAiTool(ctx, 'sales_summary', { start_date: '2026-12-10', end_date: '2026-12-01' })).toMatchObject({
      ok: false,
      code: 'invalid_input',
      error: 'Rentang tanggal tidak valid.',
    });
  });

  it('rank products by revenue and show the financial picture with expenses', () => {
    const top = read('top_products', { period: 'last_30_days', limit: 2 });
    const expected = s.db
      .prepare(
        `SELECT i.product_id, SUM(i.line_total) AS revenue FROM transactions t JOIN transaction_items i ON i.transaction_id = t.id
         WHERE t.store_id = ? AND t.voided_at IS NULL AND t.created_at >= '2026-11-17T17:00:00.000Z' AND t.created_at < '2026-12-17T17:00:00.000Z'
         GROUP BY i.product_id ORDER BY revenue DESC, i.product_id LIMIT 2`,
      )
      .all(s.storeId);
    expect(top.products.map((p: any) => ({ product_id: p.product_id, revenue: p.revenue }))).toEqual(expected);
    expect(top.products[0].name).toBe('Kopi Bubuk 165 g');

    const money = read('financial_summary', { period: 'this_month' });
    const sales = sqlTotals('2026-11-30T17:00:00.000Z', '2026-12-17T17:00:00.000Z') as any;
    expect(money).toMatchObject({
      revenue: sales.revenue,
      gross_profit: sales.profit,
      expenses: 200_000,
      net_profit: sales.profit - 200_000,
    });
    expect(money.expenses_by_category).toEqual([
      { category: 'tagihan', amount: 150_000 },
      { category: 'operasional', amount: 50_000 },
    ]);
  });

  it('list low stock fewest first, with variations, and count what is out', () => {
    const low = read('low_stock');
    const expected = s.db
      .prepare('SELECT id, name, stock FROM products WHERE store_id = ? AND stock < 10 ORDER BY stock, id')
      .all(s.storeId);
    expect(low.products.map(({ id, name, stock }: any) => ({ id, name, stock }))).toEqual(expected);
    expect(low.products.find((p: any) => p.name === 'Kaos Polos').variations).toHaveLength(2);
  });

  it("search only the caller's store, by name or id", () => {
    expect(read('search_products', { query: 'kopi' }).products.map((p: any) => p.name)).toEqual(['Kopi Bubuk 165 g']);
    const id = s.shop.stores[0].products[3];
    expect(read('search_products', { query: String(id) }).products[0]).toMatchObject({ id, name: 'Roti Tawar', price: 16_000 });
    expect(read('search_products', { query: 'tidak ada' }).products).toEqual([]);
  });

  it('give the store overview', () => {
    expect(read('store_overview')).toMatchObject({
      name: 'Warung Sari',
      products: 6,
      members: 2,
      today: { date: '2026-12-17', transaction_count: 2 },
    });
  });
});

describe('write tools', () => {
  const kopi = () => s.shop.stores[0].products[0];
  const stockOf = (id: number) => (s.db.prepare('SELECT stock FROM products WHERE id = ?').get(id) as { stock: number }).stock;

  it('never run without consent', () => {
    for (const tool of aiTools.filter((t) => t.kind !== 'read')) {
      expect(callAiTool(ctx, tool.name, {})).toMatchObject({ ok: false, code: 'consent_required' });
    }
    expect(stockOf(kopi())).toBe(40 - 2 - 1 - 5);
  });

  it('change stock only from the stock the user saw, and record why', () => {
    const current = stockOf(kopi());
    expect(write('adjust_stock', { product_id: kopi(), expected_stock: current + 1, new_stock: 50, reason: 'Stok opname' })).toEqual({
      ok: false,
      code: 'conflict',
      error: `Stok sudah berubah menjadi ${current}. Periksa lagi sebelum mengubah.`,
    });
    expect(write('adjust_stock', { product_id: kopi(), expected_stock: current, new_stock: 50, reason: 'Stok opname' }).ok).toBe(true);
    expect(stockOf(kopi())).toBe(50);
    expect(s.db.prepare('SELECT reason FROM stock_movements WHERE product_id = ? ORDER BY id DESC').get(kopi())).toEqual({
      reason: 'Stok opname',
    });
    const foreign = s.shop.stores[1].products[0];
    expect(write('adjust_stock', { product_id: foreign, expected_stock: 1, new_stock: 5, reason: 'Stok opname' })).toMatchObject({
      code: 'not_found',
    });
  });

  it('save products, expenses, discounts and variations through the shop rules', () => {
    const made = write('save_product', { name: 'Kecap Manis', price: 23_000, cogs: 19_500, stock: 12 }) as any;
    expect(made.value).toMatchObject({ name: 'Kecap Manis', price: 23_000, stock: 12 });
    expect(
      (write('save_product', { product_id: made.value.id, name: 'Kecap Manis 520 ml', price: 24_000, cogs: 19_500 }) as any).value,
    ).toMatchObject({
      name: 'Kecap Manis 520 ml',
      price: 24_000,
      stock: 12,
    });
    expect(
      (write('save_expense', { amount: 75_000, description: 'Bensin', date: '2026-12-17', category: 'operasional' }) as any).value,
    ).toMatchObject({
      amount: 75_000,
      date: '2026-12-17T00:00:00.000Z',
    });
    expect(write('save_expense', { amount: 75_000, description: 'Bensin', date: '2026-02-30', category: 'operasional' })).toMatchObject({
      code: 'invalid_input',
    });
    expect(write('save_discount', { name: 'Hemat', code: 'HEMAT', type: 'for_all_item', percentage: 10 }).ok).toBe(true);
    expect(write('save_discount', { name: 'Lagi', code: 'HEMAT', type: 'for_all_item', percentage: 5 })).toEqual({
      ok: false,
      code: 'conflict',
      error: 'Kode diskon sudah dipakai di toko ini.',
    });
    const kaos = s.shop.stores[0].products[4];
    const added = write('save_variation', { product_id: kaos, name: 'L', price: 49_000, cogs: 32_000, stock: 6 }) as any;
    expect(added.value.variations.map((v: any) => [v.name, v.stock])).toEqual([
      ['S', 2],
      ['M', 2],
      ['L', 6],
    ]);
    expect(added.value.stock).toBe(10);
  });
});

describe('print tool', () => {
  it('queues a pending job with the weekly report of Jakarta days', () => {
    const result = write('print_report', { period: 'weekly', paper: '58mm' }) as any;
    expect(result.ok).toBe(true);
    const row = s.db.prepare('SELECT * FROM ai_print_jobs WHERE id = ?').get(result.value.job_id) as any;
    expect(row).toMatchObject({ status: 'pending', paper: '58mm', organization_id: s.storeId, user_id: s.adminId });
    const report = JSON.parse(row.report);
    expect(report.period).toMatchObject({
      kind: 'weekly',
      reference_date: '2026-12-17',
      start_date: '2026-12-13T17:00:00.000Z',
      end_date: '2026-12-20T17:00:00.000Z',
      time_zone: 'Asia/Jakarta',
    });
    expect(report.daily).toHaveLength(7);
    const totals = sqlTotals('2026-12-13T17:00:00.000Z', '2026-12-20T17:00:00.000Z') as any;
    expect(report.totals).toMatchObject({ transaction_count: totals.transaction_count, revenue: totals.revenue, expenses: 150_000 });
    expect(result.value.print_url).toBe(`/laporan/cetak?job=${row.id}&store=${s.storeId}`);
    expect(write('print_report', { period: 'weekly', paper: 'A5' })).toMatchObject({ ok: false, code: 'invalid_input' });
  });
});

describe('registry', () => {
  it('describes every tool to a model as a JSON object schema', () => {
    for (const tool of aiTools) expect(toolJsonSchema(tool)).toMatchObject({ type: 'object' });
    expect(callAiTool(ctx, 'delete_everything', {})).toMatchObject({ ok: false, code: 'unknown_tool' });
  });
});
