// The cart as a list of lines, one per product in the order first added, and its pure operations.
// Every operation returns the list unchanged (the same array) when it has nothing to do.
import type { CatalogProductRow } from '@/lib/api/records';

export type CartProductRow = Pick<
  CatalogProductRow,
  'id' | 'name' | 'price' | 'stock' | 'bundle_quantity' | 'bundle_price' | 'photo_url' | 'description'
>;

export interface CartLine {
  product_id: number;
  product: CartProductRow;
  quantity: number;
}

export type BundleRow = Pick<CartProductRow, 'price' | 'bundle_quantity' | 'bundle_price'>;

export function cartProductRow(product: CartProductRow): CartProductRow {
  const { id, name, price, stock, bundle_quantity, bundle_price, photo_url, description } = product;
  return { id, name, price, stock, bundle_quantity, bundle_price, photo_url, description };
}

export function addProductLine(cart: CartLine[], product: CartProductRow): CartLine[] {
  if (product.stock <= 0) return cart;
  const index = cart.findIndex((line) => line.product_id === product.id);
  if (index < 0) return [...cart, { product_id: product.id, product: cartProductRow(product), quantity: 1 }];
  const line = cart[index];
  if (line.quantity >= product.stock) return cart;
  return replaceAt(cart, index, { ...line, quantity: line.quantity + 1 });
}

export function setLineQuantity(cart: CartLine[], productId: number, quantity: number): CartLine[] {
  const index = cart.findIndex((line) => line.product_id === productId);
  if (index < 0 || !Number.isInteger(quantity)) return cart;
  if (quantity <= 0) return removeLine(cart, productId);
  const line = cart[index];
  if (quantity > line.product.stock || quantity === line.quantity) return cart;
  return replaceAt(cart, index, { ...line, quantity });
}

export function changeLineQuantity(cart: CartLine[], productId: number, change: number): CartLine[] {
  const line = cart.find((entry) => entry.product_id === productId);
  return line ? setLineQuantity(cart, productId, line.quantity + change) : cart;
}

export function removeLine(cart: CartLine[], productId: number): CartLine[] {
  return cart.some((line) => line.product_id === productId) ? cart.filter((line) => line.product_id !== productId) : cart;
}

// A product's device id replaced by the server's id, or its line dropped when the product will never reach
// the server: a checkout must name only ids the server knows.
export function followProductId(cart: CartLine[], from: number, to: number | null): CartLine[] {
  const index = cart.findIndex((line) => line.product_id === from);
  if (index < 0) return cart;
  if (to === null) return removeLine(cart, from);
  const line = cart[index];
  return replaceAt(cart, index, { ...line, product_id: to, product: { ...line.product, id: to } });
}

export function lineQuantity(cart: CartLine[], productId: number): number {
  return cart.find((line) => line.product_id === productId)?.quantity ?? 0;
}

function bundleSize(row: BundleRow, quantity: number): number | null {
  const size = row.bundle_quantity ?? 0;
  const price = row.bundle_price ?? 0;
  return size > 0 && price > 0 && quantity >= size ? size : null;
}

export function bundleLineTotal(row: BundleRow, quantity: number): number {
  const size = bundleSize(row, quantity);
  if (size === null) return row.price * quantity;
  const bundles = Math.floor(quantity / size);
  return bundles * size * (row.bundle_price ?? 0) + (quantity % size) * row.price;
}

// "Bundle: 2x (3 pcs) + 1 pcs" under a line whose bundle applies; null otherwise.
export function bundleNote(row: BundleRow, quantity: number): string | null {
  const size = bundleSize(row, quantity);
  if (size === null) return null;
  const rest = quantity % size;
  return `Bundle: ${Math.floor(quantity / size)}x (${size} pcs)${rest > 0 ? ` + ${rest} pcs` : ''}`;
}

export function cartSubtotal(cart: CartLine[]): number {
  return cart.reduce((sum, line) => sum + bundleLineTotal(line.product, line.quantity), 0);
}

function replaceAt(cart: CartLine[], index: number, line: CartLine): CartLine[] {
  const next = cart.slice();
  next[index] = line;
  return next;
}
