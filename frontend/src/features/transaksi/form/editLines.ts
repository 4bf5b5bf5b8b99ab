// The edit dialog's cart: lines built from a stored sale and today's catalogue, the stock each line may
// take (what the sale itself holds counts as available), and the update the dialog sends.
import { parseLocalMinute } from '@/lib/format/localMinute';
import type { CatalogProductRow, Product, SalesPaymentMethod, Transaction, TransactionUpdate } from '@/lib/api/records';
import type { DiscountChoice } from '@/features/transaksi/parseDiscountLabel';

export interface LineProduct {
  name: string;
  price: number;
  stock: number;
  bundle_quantity: number;
  bundle_price: number;
}

export interface EditLine {
  productId: number;
  variationId: number | null;
  quantity: number;
  product: LineProduct;
  baseStock: number;
}

// Units of the stored sale per product and variation.
export type SoldQuantities = ReadonlyMap<string, number>;

export const SELECT_PRODUCT_TEXT = 'Please select a product and enter a valid quantity';
export const EMPTY_CART_TEXT = 'Please add at least one item to the cart';
export const MAX_DISCOUNT_PERCENT = 100;

export const insufficientStockText = (available: number) => `Insufficient stock. Available: ${available}`;

export const lineKey = (productId: number, variationId: number | null) => `${productId}:${variationId ?? ''}`;

export function availableStock(line: Pick<EditLine, 'productId' | 'variationId' | 'baseStock'>, sold: SoldQuantities): number {
  return line.baseStock + (sold.get(lineKey(line.productId, line.variationId)) ?? 0);
}

function lineProduct(item: NonNullable<Transaction['items']>[number], product: Product | undefined): LineProduct {
  if (!product) {
    return {
      name: item.variation_name ? `${item.product_name} (${item.variation_name})` : item.product_name,
      price: item.price,
      stock: 0,
      bundle_quantity: 0,
      bundle_price: 0,
    };
  }
  const variation =
    item.product_variation_id !== null ? product.variations?.find((entry) => entry.id === item.product_variation_id) : undefined;
  const source = variation ?? product;
  return {
    name: variation?.name ? `${product.name} (${variation.name})` : item.product_name || product.name,
    price: source.price,
    stock: source.stock,
    bundle_quantity: source.bundle_quantity ?? 0,
    bundle_price: source.bundle_price ?? 0,
  };
}

// Items of one product and variation become one line (their units added up).
export function buildEditLines(sale: Transaction, products: readonly Product[]): { lines: EditLine[]; sold: SoldQuantities } {
  const byId = new Map(products.map((product) => [product.id, product]));
  const lines = new Map<string, EditLine>();
  const sold = new Map<string, number>();
  for (const item of sale.items ?? []) {
    const key = lineKey(item.product_id, item.product_variation_id);
    sold.set(key, (sold.get(key) ?? 0) + item.quantity);
    const existing = lines.get(key);
    if (existing) {
      existing.quantity += item.quantity;
      continue;
    }
    const product = lineProduct(item, byId.get(item.product_id));
    lines.set(key, {
      productId: item.product_id,
      variationId: item.product_variation_id,
      quantity: item.quantity,
      product,
      baseStock: product.stock,
    });
  }
  return { lines: [...lines.values()], sold };
}

export type LineChange = { lines: EditLine[] } | { refusal: string } | null;

// A product from the picker is added without a variation.
export function addLine(lines: readonly EditLine[], sold: SoldQuantities, product: CatalogProductRow | null, quantity: number): LineChange {
  if (!product || !Number.isFinite(quantity) || quantity < 1) return { refusal: SELECT_PRODUCT_TEXT };
  const existing = lines.find((line) => line.productId === product.id && line.variationId === null);
  const available = availableStock({ productId: product.id, variationId: null, baseStock: product.stock }, sold);
  if (quantity > available || (existing?.quantity ?? 0) + quantity > available) return { refusal: insufficientStockText(available) };
  if (existing) {
    return { lines: lines.map((line) => (line === existing ? { ...line, quantity: line.quantity + quantity } : line)) };
  }
  const added: EditLine = {
    productId: product.id,
    variationId: null,
    quantity,
    product: {
      name: product.name,
      price: product.price,
      stock: product.stock,
      bundle_quantity: product.bundle_quantity ?? 0,
      bundle_price: product.bundle_price ?? 0,
    },
    baseStock: product.stock,
  };
  return { lines: [...lines, added] };
}

// Null when the value is not a quantity at all (the field is being typed in).
export function changeQuantity(
  lines: readonly EditLine[],
  sold: SoldQuantities,
  productId: number,
  variationId: number | null,
  quantity: number,
): LineChange {
  if (!Number.isFinite(quantity) || quantity < 1) return null;
  const target = lines.find((line) => line.productId === productId && line.variationId === variationId);
  if (!target) return null;
  const available = availableStock(target, sold);
  if (quantity > available) return { refusal: insufficientStockText(available) };
  return { lines: lines.map((line) => (line === target ? { ...line, quantity } : line)) };
}

export function removeLine(lines: readonly EditLine[], productId: number, variationId: number | null): EditLine[] {
  return lines.filter((line) => !(line.productId === productId && line.variationId === variationId));
}

// The dialog's "Total:" — line prices only, no bundle price and no discount (the server recomputes both).
export function linesTotal(lines: readonly EditLine[]): number {
  return lines.reduce((sum, line) => sum + line.product.price * line.quantity, 0);
}

export interface UpdateForm {
  lines: readonly EditLine[];
  paymentMethod: SalesPaymentMethod | '';
  discount: DiscountChoice;
  timeText: string;
  loadedTimeText: string;
}

// At most one discount field; a discount chosen as "Tidak ada" (or worth nothing) sends none, which the
// API takes as "no discount".
export function buildTransactionUpdate({ lines, paymentMethod, discount, timeText, loadedTimeText }: UpdateForm): TransactionUpdate {
  const update: TransactionUpdate = {
    items: lines.map((line) => ({
      product_id: line.productId,
      quantity: line.quantity,
      ...(line.variationId !== null ? { product_variation_id: line.variationId } : {}),
    })),
  };
  if (paymentMethod) update.payment_method = paymentMethod;
  const code = discount.code.trim();
  if (discount.mode === 'code' && code) update.discount_code = code;
  else if (discount.mode === 'percent' && discount.value > 0) update.discount_percent = Math.min(discount.value, MAX_DISCOUNT_PERCENT);
  else if (discount.mode === 'amount' && discount.value > 0) update.discount_amount = discount.value;
  if (timeText && timeText !== loadedTimeText) {
    const time = parseLocalMinute(timeText);
    if (time) update.created_at = time.toISOString();
  }
  return update;
}
