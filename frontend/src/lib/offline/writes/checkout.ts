// A sale made on the device: the same prices, bundles, discounts, profit and stock rules as the server's.
import type { OfflineReceipt, Product, ProductVariation, Transaction, TransactionItem } from '@/lib/api/records';
import type { StoreRecord } from '../records';
import { touchRow } from '../storage/rowChanges';

export const EMPTY_CART_TEXT = 'Keranjang masih kosong.';
export const CODE_NOT_ON_DEVICE_TEXT = 'Kode diskon tidak tersedia di perangkat ini.';
export const ONE_DISCOUNT_TEXT = 'Gunakan satu jenis diskon.';
export const BAD_QUANTITY_TEXT = 'Jumlah barang tidak valid.';
export const PRODUCT_NOT_ON_DEVICE_TEXT = 'Produk belum tersedia offline. Unduh data saat online.';
export const BAD_VARIATION_TEXT = 'Pilih variasi produk yang valid.';
export const BAD_DISCOUNT_TEXT = 'Diskon tidak valid.';
export const REUSED_KEY_TEXT = 'ID checkout sudah dipakai untuk keranjang berbeda.';
export const stockShortText = (name: string) => `Stok lokal ${name} tidak cukup.`;

type Body = Record<string, unknown>;
type StockHolder = Pick<Product, 'price' | 'cogs' | 'stock' | 'bundle_quantity' | 'bundle_price'>;

const present = (value: unknown) => value !== undefined && value !== '';

// The bundle applies when its size and price are above 0 and the line holds at least one whole bundle,
// as on the cashier screen and the server: a shop without bundles enters 1 and 0, which must not sell for 0.
export function lineTotal(holder: StockHolder, quantity: number): number {
  const size = holder.bundle_quantity ?? 0;
  const price = holder.bundle_price ?? 0;
  if (size > 0 && price > 0 && quantity >= size) {
    return Math.floor(quantity / size) * size * price + (quantity % size) * holder.price;
  }
  return quantity * holder.price;
}

function variationOf(product: Product, line: Body): ProductVariation | null {
  const wanted = line.product_variation_id;
  const variations = product.variations ?? [];
  if (wanted === undefined || wanted === null) {
    if (variations.length > 0) throw new Error(BAD_VARIATION_TEXT);
    return null;
  }
  const variation = variations.find((entry) => entry.id === wanted);
  if (!variation) throw new Error(BAD_VARIATION_TEXT);
  return variation;
}

export interface DeviceSale {
  sale: Transaction;
  receipt: OfflineReceipt;
}

// Computes the sale and takes its units from the copy's stock. Throws before changing anything.
export function localCheckout(record: StoreRecord, body: Body, saleId: number): DeviceSale {
  const items = body.items;
  if (!Array.isArray(items) || items.length === 0) throw new Error(EMPTY_CART_TEXT);
  const code = body.discount_code;
  const discount = present(code) ? record.rows.discounts.find((entry) => entry.code === code) : undefined;
  if (present(code) && !discount) throw new Error(CODE_NOT_ON_DEVICE_TEXT);
  if (['discount_code', 'discount_percent', 'discount_amount'].filter((key) => present(body[key])).length > 1) {
    throw new Error(ONE_DISCOUNT_TEXT);
  }

  const taken = new Map<StockHolder, number>();
  const lines: { line: Body; product: Product; variation: ProductVariation | null; holder: StockHolder; total: number }[] = [];
  let subtotal = 0;
  let cost = 0;
  for (const raw of items as unknown[]) {
    const line = (typeof raw === 'object' && raw !== null ? raw : {}) as Body;
    const quantity = line.quantity;
    if (typeof quantity !== 'number' || !Number.isInteger(quantity) || quantity < 1) throw new Error(BAD_QUANTITY_TEXT);
    const product = record.rows.products.find((entry) => entry.id === line.product_id);
    if (!product) throw new Error(PRODUCT_NOT_ON_DEVICE_TEXT);
    const variation = variationOf(product, line);
    const holder: StockHolder = variation ?? product;
    const units = (taken.get(holder) ?? 0) + quantity;
    if (units > holder.stock) throw new Error(stockShortText(product.name));
    taken.set(holder, units);
    let total = lineTotal(holder, quantity);
    if (discount?.type === 'individual_item' && discount.product_id === product.id) total *= 1 - discount.percentage / 100;
    subtotal += total;
    cost += holder.cogs * quantity;
    lines.push({ line, product, variation, holder, total });
  }

  let amount = subtotal;
  let text: string | null = discount ? discount.code : null;
  if (discount?.type === 'for_all_item') amount = subtotal * (1 - discount.percentage / 100);
  if (present(body.discount_percent)) {
    const percent = body.discount_percent;
    if (typeof percent !== 'number' || !Number.isFinite(percent) || percent < 0 || percent > 100) throw new Error(BAD_DISCOUNT_TEXT);
    amount = subtotal * (1 - percent / 100);
    text = `direct:${percent}%`;
  } else if (present(body.discount_amount)) {
    const deduction = body.discount_amount;
    if (typeof deduction !== 'number' || !Number.isFinite(deduction) || deduction < 0) throw new Error(BAD_DISCOUNT_TEXT);
    const deducted = Math.min(deduction, subtotal);
    amount = subtotal - deducted;
    text = `direct:Rp${Math.round(deducted)}`;
  }

  for (const [holder, units] of taken) holder.stock -= units;
  for (const { product } of lines) touchRow(record, 'products', product);
  const profit = Math.round(amount - cost);
  const saleItems: TransactionItem[] = lines.map(({ line, product, variation, total }, i) => ({
    id: -(i + 1),
    transaction_id: saleId,
    product_id: product.id,
    product_variation_id: variation?.id ?? null,
    quantity: line.quantity as number,
    price: total / (line.quantity as number),
    product_name: product.name,
    variation_name: variation?.name ?? null,
    variation_description: variation?.description ?? null,
  }));
  const sale: Transaction = {
    id: saleId,
    items: saleItems,
    total_amount: amount,
    profit,
    discount: text,
    created_at: typeof body.created_at === 'string' ? body.created_at : new Date().toISOString(),
    payment_method: (body.payment_method as Transaction['payment_method']) ?? null,
    voided_at: null,
    void_reason: null,
    sync_status: 'pending',
  };
  const receipt: OfflineReceipt = {
    total_amount: amount,
    profit,
    items: saleItems.map((item) => ({
      product_id: item.product_id,
      product_variation_id: item.product_variation_id,
      quantity: item.quantity,
      price: item.price,
    })),
  };
  return { sale, receipt };
}

const checkoutShape = (body: Body) =>
  JSON.stringify({
    items: (Array.isArray(body.items) ? body.items : []).map((raw: Body) => ({
      product_id: raw?.product_id ?? null,
      product_variation_id: raw?.product_variation_id ?? null,
      quantity: raw?.quantity ?? null,
    })),
    discount_code: body.discount_code ?? null,
    discount_percent: body.discount_percent ?? null,
    discount_amount: body.discount_amount ?? null,
    payment_method: body.payment_method ?? null,
  });

// A retry of a checkout key must carry the same cart, discount, payment and time of sale.
export function assertSameCheckout(next: Body, stored: Body): void {
  const otherTime = next.created_at !== undefined && next.created_at !== stored.created_at;
  if (otherTime || checkoutShape(next) !== checkoutShape(stored)) throw new Error(REUSED_KEY_TEXT);
}
