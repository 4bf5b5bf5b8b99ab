// The open cart kept on the device, one per user and store, so a cart filled and not yet paid is
// there again after the window closes or crashes. Local storage: product rows and quantities only.
import { cartProductRow, type CartLine } from './cartLines';

export const OPEN_CART_KEY_PREFIX = 'lumaro.kasir.openCart.v1';
// More lines than a till ever holds: a stored list beyond it is not a cart of ours.
const MAX_STORED_LINES = 500;

export interface CartOwner {
  userId: string;
  storeId: string;
}

export function openCartKey(owner: CartOwner): string {
  return `${OPEN_CART_KEY_PREFIX}:${encodeURIComponent(owner.userId)}:${encodeURIComponent(owner.storeId)}`;
}

function storage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

const isCount = (value: unknown): value is number => typeof value === 'number' && Number.isInteger(value) && value >= 1;
const isFiniteNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const isOptionalNumber = (value: unknown) => value === null || value === undefined || isFiniteNumber(value);
const isOptionalText = (value: unknown) => value === null || value === undefined || typeof value === 'string';

function readLine(entry: unknown): CartLine | null {
  if (typeof entry !== 'object' || entry === null) return null;
  const { product_id, product, quantity } = entry as Record<string, unknown>;
  if (!Number.isInteger(product_id) || !isCount(quantity) || typeof product !== 'object' || product === null) return null;
  const row = product as Record<string, unknown>;
  if (row.id !== product_id || typeof row.name !== 'string' || !isFiniteNumber(row.price) || !isFiniteNumber(row.stock)) return null;
  if (!isOptionalNumber(row.bundle_quantity) || !isOptionalNumber(row.bundle_price)) return null;
  if (!isOptionalText(row.photo_url) || !isOptionalText(row.description)) return null;
  return { product_id: product_id as number, product: cartProductRow(row as never), quantity };
}

// The stored cart of the owner; unreadable or foreign contents count as no cart (and are left alone).
export function loadOpenCart(owner: CartOwner): CartLine[] {
  let text: string | null = null;
  try {
    text = storage()?.getItem(openCartKey(owner)) ?? null;
  } catch {
    return [];
  }
  if (!text) return [];
  let list: unknown;
  try {
    list = JSON.parse(text);
  } catch {
    return [];
  }
  if (!Array.isArray(list) || list.length > MAX_STORED_LINES) return [];
  const lines: CartLine[] = [];
  const seen = new Set<number>();
  for (const entry of list) {
    const line = readLine(entry);
    if (!line || seen.has(line.product_id)) continue;
    seen.add(line.product_id);
    lines.push(line);
  }
  return lines;
}

// Keeps the owner's cart, or drops it when the cart is empty. A full or refused storage keeps the cart
// in the page only: selling goes on.
export function saveOpenCart(owner: CartOwner, cart: readonly CartLine[]): void {
  const store = storage();
  if (!store) return;
  try {
    if (cart.length === 0) store.removeItem(openCartKey(owner));
    else store.setItem(openCartKey(owner), JSON.stringify(cart));
  } catch {
    // quota or a refused storage: nothing more to do
  }
}
