// Keeps the open cart on the device and brings it back: the cart belongs to the user and store it was
// filled in, is stored at every change, and is dropped once it is empty (sale recorded, cart cleared).
import { useEffect, useRef } from 'react';
import { useAuth } from '@/lib/auth/AuthProvider';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import type { CartLine } from './cartLines';
import { loadOpenCart, saveOpenCart, type CartOwner } from './openCartStore';

export function useKeptCart(cart: CartLine[], setCart: (lines: CartLine[]) => void): void {
  const { user } = useAuth();
  const { currentOrganization } = useOrganization();
  const userId = user?.id ?? null;
  const storeId = currentOrganization?.id ?? null;
  // Whose cart the page holds; null until the user and store are known.
  const owner = useRef<CartOwner | null>(null);
  const latest = useRef(cart);
  latest.current = cart;

  // A known user and store with nothing in the cart: theirs is brought back. A filled cart stays with
  // the store it was filled in, also across a store switch.
  useEffect(() => {
    if (!userId || !storeId || latest.current.length > 0) return;
    const current = { userId, storeId };
    owner.current = current;
    const kept = loadOpenCart(current);
    if (kept.length > 0) setCart(kept);
  }, [userId, storeId, setCart]);

  // Only changes of the cart are written, so a start with an empty cart never drops a kept one.
  useEffect(() => {
    const holder = owner.current;
    if (!holder) return;
    saveOpenCart(holder, cart);
    if (cart.length === 0 && userId && storeId) owner.current = { userId, storeId };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- written when the cart changes, not the owner
  }, [cart]);
}
