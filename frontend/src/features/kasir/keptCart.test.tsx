// @vitest-environment jsdom
// The open cart kept on the device: back after the page (window) is gone, per user and store, and
// dropped once the cart is empty.
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CartProductRow } from './cartLines';
import { CartProvider, useCart, type CartContextValue } from './CartProvider';
import { loadOpenCart, openCartKey, saveOpenCart } from './openCartStore';

const who = vi.hoisted(() => ({ userId: 'u1' as string | null, storeId: 's1' as string | null }));
vi.mock('@/lib/auth/AuthProvider', () => ({ useAuth: () => ({ user: who.userId ? { id: who.userId } : null }) }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({
  useOrganization: () => ({ currentOrganization: who.storeId ? { id: who.storeId } : null }),
}));

const sambal: CartProductRow = {
  id: 7,
  name: 'Sambal pedas ½ kg',
  price: 12_000,
  stock: 5,
  bundle_quantity: null,
  bundle_price: null,
  photo_url: null,
  description: null,
};
const teh: CartProductRow = { ...sambal, id: 8, name: 'Teh Manis', price: 4_000 };

let seen: CartContextValue;
function Probe() {
  seen = useCart();
  return null;
}
const mount = () =>
  render(
    <CartProvider>
      <Probe />
    </CartProvider>,
  );
const quantities = () => seen.cart.map((line) => [line.product_id, line.quantity]);

beforeEach(() => {
  localStorage.clear();
  who.userId = 'u1';
  who.storeId = 's1';
});
afterEach(cleanup);

describe('the kept cart', () => {
  it('is back after the window closed mid-cart, with its lines in order', () => {
    const first = mount();
    act(() => seen.addToCart(sambal));
    act(() => seen.addToCart(teh));
    act(() => seen.setQuantity(7, 3));
    first.unmount();

    mount();
    expect(quantities()).toEqual([
      [7, 3],
      [8, 1],
    ]);
    expect(seen.cart[0].product.name).toBe('Sambal pedas ½ kg');
  });

  it.each([
    ['the sale was recorded or the cart emptied', () => seen.clearCart()],
    ['the last line was removed', () => seen.removeFromCart(7)],
  ])('is dropped when %s', (_, empty) => {
    const first = mount();
    act(() => seen.addToCart(sambal));
    act(empty);
    first.unmount();
    expect(localStorage.getItem(openCartKey({ userId: 'u1', storeId: 's1' }))).toBeNull();
    mount();
    expect(seen.cart).toEqual([]);
  });

  it.each([
    ['another user', { userId: 'u2', storeId: 's1' }],
    ['another store', { userId: 'u1', storeId: 's2' }],
  ])('belongs to its user and store: %s starts empty', (_, other) => {
    const first = mount();
    act(() => seen.addToCart(sambal));
    first.unmount();
    Object.assign(who, other);
    mount();
    expect(seen.cart).toEqual([]);
    // and the first owner's cart is still kept
    expect(loadOpenCart({ userId: 'u1', storeId: 's1' })).toHaveLength(1);
  });

  it('waits for the user and store before it brings a cart back, and a start does not drop it', () => {
    saveOpenCart({ userId: 'u1', storeId: 's1' }, [{ product_id: 7, product: sambal, quantity: 2 }]);
    who.storeId = null;
    const view = mount();
    expect(seen.cart).toEqual([]);
    who.storeId = 's1';
    view.rerender(
      <CartProvider>
        <Probe />
      </CartProvider>,
    );
    expect(quantities()).toEqual([[7, 2]]);
  });

  it.each([
    ['not JSON', '{'],
    ['not a list', '{"a":1}'],
    ['a line whose product is another', JSON.stringify([{ product_id: 7, product: { ...teh }, quantity: 1 }])],
    ['a quantity that is no count', JSON.stringify([{ product_id: 7, product: sambal, quantity: 0.5 }])],
  ])('reads stored contents that are %s as no cart', (_, text) => {
    localStorage.setItem(openCartKey({ userId: 'u1', storeId: 's1' }), text);
    mount();
    expect(seen.cart).toEqual([]);
  });

  it('keeps selling in the page when the storage refuses the write', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    mount();
    act(() => seen.addToCart(sambal));
    expect(quantities()).toEqual([[7, 1]]);
    vi.restoreAllMocks();
  });
});
