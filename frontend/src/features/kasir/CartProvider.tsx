// Cart of the cashier page; kept above the pages so the cart survives page changes and store switches,
// and on the device (per user and store) so an unpaid cart survives a closed or crashed window.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { onProductIdChange } from '@/lib/offline/productIds';
import { addProductLine, changeLineQuantity, followProductId, removeLine, setLineQuantity, type CartLine, type CartProductRow } from './cartLines';
import { useKeptCart } from './useKeptCart';

export interface CartContextValue {
  cart: CartLine[];
  addToCart: (product: CartProductRow) => void;
  updateQuantity: (productId: number, change: number) => void;
  setQuantity: (productId: number, quantity: number) => void;
  removeFromCart: (productId: number) => void;
  clearCart: () => void;
}

export const USE_CART_OUTSIDE_TEXT = 'useCart must be used within a CartProvider';

const CartContext = createContext<CartContextValue | null>(null);

export function CartProvider({ children }: { children: ReactNode }) {
  const [cart, setCart] = useState<CartLine[]>([]);
  const addToCart = useCallback((product: CartProductRow) => setCart((lines) => addProductLine(lines, product)), []);
  const updateQuantity = useCallback(
    (productId: number, change: number) => setCart((lines) => changeLineQuantity(lines, productId, change)),
    [],
  );
  const setQuantity = useCallback(
    (productId: number, quantity: number) => setCart((lines) => setLineQuantity(lines, productId, quantity)),
    [],
  );
  const removeFromCart = useCallback((productId: number) => setCart((lines) => removeLine(lines, productId)), []);
  const clearCart = useCallback(() => setCart([]), []);
  // A product made on the device and added to the cart offline takes its server id when a sync sends it.
  useEffect(() => onProductIdChange(({ from, to }) => setCart((lines) => followProductId(lines, from, to))), []);
  useKeptCart(cart, setCart);
  const value = useMemo(
    () => ({ cart, addToCart, updateQuantity, setQuantity, removeFromCart, clearCart }),
    [cart, addToCart, updateQuantity, setQuantity, removeFromCart, clearCart],
  );
  return <CartContext.Provider value={value}>{children}</CartContext.Provider>;
}

export function useCart(): CartContextValue {
  const value = useContext(CartContext);
  if (!value) throw new Error(USE_CART_OUTSIDE_TEXT);
  return value;
}
