// The read tools: figures and records of the caller's store, never a change.
import { z } from 'zod';
import { variationsOf, type ProductRow } from '../../api/products.js';
import { productMatch } from '../../api/product-search.js';
import { loadStore } from '../../api/stores.js';
import { periodInput, resolvePeriod } from './period-input.js';
import { localDate } from './periods.js';
import { dailyRows, expensesByCategory, expenseTotal, firstSaleDate, productSales, productsSold, salesTotals } from './sales-figures.js';
import type { AiTool, ToolContext } from './tool.js';

// The shop's own stock bands (the product list counts the same way): below 10 is low, 0 is out of stock.
export const LOW_STOCK_BELOW = 10;
export const MAX_LIST = 50;
const DEFAULT_TOP = 5;
const DEFAULT_SEARCH = 10;
const DEFAULT_LOW = 20;

const limit = (fallback: number) => z.number().int().min(1).max(MAX_LIST).default(fallback);

function stockCounts(ctx: ToolContext) {
  return ctx.db
    .prepare(
      `SELECT (SELECT COUNT(*) FROM products WHERE store_id = @store) AS products,
              (SELECT COUNT(*) FROM products WHERE store_id = @store AND stock BETWEEN 1 AND ${LOW_STOCK_BELOW - 1}) AS low_stock,
              (SELECT COUNT(*) FROM products WHERE store_id = @store AND stock <= 0) AS out_of_stock`,
    )
    .get({ store: ctx.organizationId }) as { products: number; low_stock: number; out_of_stock: number };
}

const noInput = z.object({}).strict();
export const storeOverview: AiTool<z.infer<typeof noInput>> = {
  name: 'store_overview',
  description: 'Nama dan deskripsi toko, jumlah produk, produk stok menipis dan habis, serta penjualan hari ini.',
  kind: 'read',
  input: noInput,
  run(ctx) {
    const store = loadStore(ctx.db, ctx.organizationId);
    const members = ctx.db.prepare('SELECT COUNT(*) AS n FROM members WHERE store_id = ?').get(ctx.organizationId) as { n: number };
    const today = localDate(ctx.now);
    return {
      store_id: store.id,
      name: store.name,
      description: store.metadata,
      members: members.n,
      ...stockCounts(ctx),
      today: { date: today, ...salesTotals(ctx.db, ctx.organizationId, { start_date: today, end_date: today, label: '' }) },
      generated_at: ctx.now.toISOString(),
    };
  },
};

export const salesSummary: AiTool<z.infer<typeof periodInput>> = {
  name: 'sales_summary',
  description: 'Ringkasan penjualan satu periode (transaksi, barang terjual, pendapatan, laba) dengan baris per hari.',
  kind: 'read',
  input: periodInput,
  run(ctx, input) {
    const period = resolvePeriod(input, ctx.now);
    return {
      period,
      totals: salesTotals(ctx.db, ctx.organizationId, period),
      daily: dailyRows(ctx.db, ctx.organizationId, period),
      first_sale_date: firstSaleDate(ctx.db, ctx.organizationId),
      generated_at: ctx.now.toISOString(),
    };
  },
};

const topInput = periodInput.extend({ limit: limit(DEFAULT_TOP) });
export const topProducts: AiTool<z.infer<typeof topInput>> = {
  name: 'top_products',
  description: 'Produk terlaris satu periode menurut pendapatan, dengan jumlah terjual.',
  kind: 'read',
  input: topInput,
  run(ctx, input) {
    const period = resolvePeriod(input, ctx.now);
    return {
      period,
      products: productSales(ctx.db, ctx.organizationId, period, input.limit),
      products_sold: productsSold(ctx.db, ctx.organizationId, period),
    };
  },
};

const lowInput = z.object({ limit: limit(DEFAULT_LOW) });
export const lowStock: AiTool<z.infer<typeof lowInput>> = {
  name: 'low_stock',
  description: `Produk dengan stok di bawah ${LOW_STOCK_BELOW}, yang paling sedikit lebih dulu (stok 0 berarti habis).`,
  kind: 'read',
  input: lowInput,
  run(ctx, input) {
    const rows = ctx.db
      .prepare(
        `SELECT id, name, stock, price FROM products INDEXED BY products_store_stock
         WHERE store_id = ? AND stock < ? ORDER BY stock ASC, id ASC LIMIT ?`,
      )
      .all(ctx.organizationId, LOW_STOCK_BELOW, input.limit) as { id: number; name: string; stock: number; price: number }[];
    const variations = variationsOf(
      ctx.db,
      rows.map((r) => r.id),
    );
    const counts = stockCounts(ctx);
    return {
      threshold: LOW_STOCK_BELOW,
      low_stock: counts.low_stock,
      out_of_stock: counts.out_of_stock,
      products: rows.map((r) => ({
        ...r,
        variations: (variations.get(r.id) ?? []).map((v) => ({ id: v.id, name: v.name, stock: v.stock })),
      })),
    };
  },
};

const searchInput = z.object({ query: z.string().trim().min(1).max(200), limit: limit(DEFAULT_SEARCH) });
export const searchProducts: AiTool<z.infer<typeof searchInput>> = {
  name: 'search_products',
  description: 'Cari produk toko menurut nama, deskripsi atau ID; memberi harga, harga bundel, stok dan variasinya.',
  kind: 'read',
  input: searchInput,
  run(ctx, input) {
    const id = /^\d{1,15}$/.test(input.query) ? Number(input.query) : null;
    // The shop's own product search: the same matching rules and index as the product list.
    const match = productMatch(ctx.organizationId, input.query.toLowerCase(), null);
    const rows = ctx.db
      .prepare(`SELECT p.* FROM ${match.from} WHERE ${match.where} ORDER BY ${match.order} LIMIT ?`)
      .all(...match.args, input.limit) as ProductRow[];
    if (id !== null && !rows.some((r) => r.id === id)) {
      const exact = ctx.db.prepare('SELECT * FROM products WHERE id = ? AND store_id = ?').get(id, ctx.organizationId) as
        ProductRow | undefined;
      if (exact) rows.unshift(exact);
    }
    const variations = variationsOf(
      ctx.db,
      rows.map((r) => r.id),
    );
    return {
      query: input.query,
      products: rows.slice(0, input.limit).map((r) => ({
        id: r.id,
        name: r.name,
        price: r.price,
        cogs: r.cogs,
        stock: r.stock,
        bundle_quantity: r.bundle_quantity,
        bundle_price: r.bundle_price,
        description: r.description,
        variations: (variations.get(r.id) ?? []).map((v) => ({ id: v.id, name: v.name, price: v.price, cogs: v.cogs, stock: v.stock })),
      })),
    };
  },
};

export const financialSummary: AiTool<z.infer<typeof periodInput>> = {
  name: 'financial_summary',
  description: 'Keuangan satu periode: pendapatan, modal barang, laba kotor, pengeluaran per kategori dan laba bersih.',
  kind: 'read',
  input: periodInput,
  run(ctx, input) {
    const period = resolvePeriod(input, ctx.now);
    const sales = salesTotals(ctx.db, ctx.organizationId, period);
    const expenses = expenseTotal(ctx.db, ctx.organizationId, period);
    return {
      period,
      revenue: sales.revenue,
      cost_of_goods: sales.revenue - sales.profit,
      gross_profit: sales.profit,
      expenses,
      expenses_by_category: expensesByCategory(ctx.db, ctx.organizationId, period),
      net_profit: sales.profit - expenses,
      transaction_count: sales.transaction_count,
      generated_at: ctx.now.toISOString(),
    };
  },
};
