// Cart of the cashier page; kept above the pages so the cart survives page changes.
import type { ReactNode } from 'react';

export function CartProvider({ children }: { children: ReactNode }) {
  return <>{children}</>;
}
