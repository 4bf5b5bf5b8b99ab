// The write tools: changes to the caller's store through the shop API's own functions and rules. A channel runs
// them only after its own consent step (see index.ts).
import { z } from 'zod';
import { createDiscount, DISCOUNT_TYPES, updateDiscount } from '../../api/discounts.js';
import { createExpense, EXPENSE_CATEGORIES, EXPENSE_PAYMENT_METHODS } from '../../api/expenses.js';
import {
  adjustStock as adjustShopStock,
  createProduct,
  findProduct,
  loadProduct,
  updateProduct,
  variationsOf,
} from '../../api/products.js';
import { ToolError } from './errors.js';
import { isCalendarDate } from './periods.js';
import type { AiTool } from './tool.js';

// The stock history names the assistant as the source of a change it made without a reason of its own.
export const ASSISTANT_STOCK_REASON = 'Diubah lewat asisten AI';

const id = z.number().int().min(1);
const money = z.number().finite().min(0);
const count = z.number().int().min(0);
const at = (now: Date) => now.toISOString();

const adjustInput = z.object({
  product_id: id,
  product_variation_id: id.optional(),
  expected_stock: count.describe('Stok yang terlihat sebelum perubahan; perubahan ditolak bila stok sudah berbeda'),
  new_stock: count,
  reason: z.string().trim().min(1).max(500),
});
export const adjustStock: AiTool<z.infer<typeof adjustInput>> = {
  name: 'adjust_stock',
  description: 'Ubah stok satu produk (atau satu variasinya) ke jumlah baru, dengan alasan.',
  kind: 'write',
  input: adjustInput,
  run(ctx, input) {
    return ctx.db.transaction(() => {
      const product = findProduct(ctx.db, ctx.organizationId, input.product_id);
      if (!product) throw new ToolError('not_found', 'Produk tidak ditemukan.');
      const variation = input.product_variation_id
        ? (variationsOf(ctx.db, [product.id]).get(product.id) ?? []).find((v) => v.id === input.product_variation_id)
        : undefined;
      const current = input.product_variation_id ? variation?.stock : product.stock;
      // Another sale or edit since the proposal: the user consented to a change from the stock they saw.
      if (current !== undefined && current !== input.expected_stock) {
        throw new ToolError('conflict', `Stok sudah berubah menjadi ${current}. Periksa lagi sebelum mengubah.`);
      }
      adjustShopStock(ctx.db, ctx.organizationId, { ...input }, at(ctx.now));
      return loadProduct(ctx.db, ctx.organizationId, product.id);
    })();
  },
};

const productInput = z.object({
  product_id: id.optional().describe('Isi untuk mengubah produk yang ada; kosongkan untuk produk baru'),
  name: z.string().trim().min(1).max(200),
  price: money,
  cogs: money,
  stock: count.optional(),
  description: z.string().trim().max(1000).optional(),
});
export const saveProduct: AiTool<z.infer<typeof productInput>> = {
  name: 'save_product',
  description: 'Simpan produk: buat produk baru, atau ubah nama, harga, modal, stok dan deskripsi produk yang ada.',
  kind: 'write',
  input: productInput,
  run(ctx, { product_id, ...fields }) {
    if (product_id === undefined) return createProduct(ctx.db, ctx.organizationId, fields, at(ctx.now));
    const body = fields.stock === undefined ? fields : { ...fields, stock_reason: ASSISTANT_STOCK_REASON };
    return updateProduct(ctx.db, ctx.organizationId, product_id, body, at(ctx.now));
  },
};

const expenseInput = z.object({
  amount: money,
  description: z.string().trim().min(1).max(1000),
  date: z.string().refine(isCalendarDate, 'Tanggal harus YYYY-MM-DD.'),
  category: z.enum(EXPENSE_CATEGORIES),
  payment_method: z.enum(EXPENSE_PAYMENT_METHODS).optional(),
});
export const saveExpense: AiTool<z.infer<typeof expenseInput>> = {
  name: 'save_expense',
  description: 'Catat pengeluaran toko pada satu tanggal dengan kategori dan metode bayarnya.',
  kind: 'write',
  input: expenseInput,
  run(ctx, input) {
    // An expense belongs to a day; the shop keeps days as midnight instants, as its own forms do.
    return createExpense(ctx.db, ctx.organizationId, { ...input, date: `${input.date}T00:00:00.000Z` });
  },
};

const discountInput = z.object({
  discount_id: id.optional(),
  name: z.string().trim().min(1).max(200),
  code: z.string().trim().min(1).max(100),
  type: z.enum(DISCOUNT_TYPES),
  percentage: z.number().finite().min(0).max(100),
  product_id: id.optional().describe('Wajib untuk diskon individual_item'),
});
export const saveDiscount: AiTool<z.infer<typeof discountInput>> = {
  name: 'save_discount',
  description: 'Simpan diskon persen: untuk semua barang (for_all_item) atau satu produk (individual_item), dengan kodenya.',
  kind: 'write',
  input: discountInput,
  run(ctx, { discount_id, product_id, ...fields }) {
    const body = { ...fields, product_id: product_id ?? null };
    return discount_id === undefined
      ? createDiscount(ctx.db, ctx.organizationId, body)
      : updateDiscount(ctx.db, ctx.organizationId, discount_id, body);
  },
};

const variationInput = z.object({
  product_id: id,
  variation_id: id.optional().describe('Isi untuk mengubah variasi yang ada; kosongkan untuk variasi baru'),
  name: z.string().trim().min(1).max(200),
  price: money,
  cogs: money,
  stock: count,
  description: z.string().trim().max(1000).optional(),
});
export const saveVariation: AiTool<z.infer<typeof variationInput>> = {
  name: 'save_variation',
  description: 'Simpan satu variasi produk (ukuran, warna, …): buat baru atau ubah yang ada; variasi lain tetap.',
  kind: 'write',
  input: variationInput,
  run(ctx, { product_id, variation_id, ...fields }) {
    return ctx.db.transaction(() => {
      const product = loadProduct(ctx.db, ctx.organizationId, product_id);
      if (variation_id !== undefined && !product.variations.some((v) => v.id === variation_id)) {
        throw new ToolError('not_found', 'Variasi tidak ditemukan pada produk ini.');
      }
      // The product update replaces the whole list, so the others are passed on unchanged.
      const variations = product.variations.map((v) =>
        v.id === variation_id ? { ...v, ...fields, description: fields.description ?? v.description } : v,
      );
      if (variation_id === undefined)
        variations.push({ ...fields, description: fields.description ?? null } as (typeof variations)[number]);
      return updateProduct(ctx.db, ctx.organizationId, product_id, { variations, stock_reason: ASSISTANT_STOCK_REASON }, at(ctx.now));
    })();
  },
};
