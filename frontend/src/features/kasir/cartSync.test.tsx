// @vitest-environment jsdom
// A cart filled offline with a product made on the device, checked out after a sync sent that product.
import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createTransaction } from '@/lib/api/transactions';
import { discardRefusedChange, syncOfflineQueue } from '@/lib/offline';
import { json, scriptNetwork } from '@/lib/session/testSupport';
import { goOffline, product, startOfflineWorld, stopOfflineWorld } from '@/lib/offline/testSupport/offlineWorld';
import type { QueueEntry } from '@/lib/offline';
import { CartProvider, useCart } from './CartProvider';

// No one is signed in here, so the cart is not kept on the device: only the sync's effect on it is seen.
vi.mock('@/lib/auth/AuthProvider', () => ({ useAuth: () => ({ user: null }) }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({ useOrganization: () => ({ currentOrganization: null }) }));
import { checkoutBody } from './checkoutRequest';
import { INITIAL_DISCOUNT } from './discountRules';

vi.hoisted(() => {
  (window as unknown as { __LUMARO_DESKTOP__: boolean }).__LUMARO_DESKTOP__ = true;
});

afterEach(stopOfflineWorld);

const ROTI = product(-1, { name: 'Roti', stock: 5 });
const TEH = product(2, { name: 'Teh', stock: 5 });
const created = (over: Partial<QueueEntry> = {}): QueueEntry => ({
  key: 'p',
  resource: 'products',
  method: 'POST',
  localId: -1,
  body: { name: 'Roti' },
  before: {},
  result: ROTI,
  ...over,
});

async function cartOf(...rows: ReturnType<typeof product>[]) {
  const { result } = renderHook(() => useCart(), { wrapper: CartProvider });
  for (const row of rows) act(() => result.current.addToCart(row));
  return result;
}

describe('a cart across a sync', () => {
  it('takes the server id of a product made on the device, so the checkout names only ids the server knows', async () => {
    await startOfflineWorld({ rows: { products: [ROTI, TEH] }, queue: [created()], record: { nextId: -2 } });
    goOffline();
    const cart = await cartOf(ROTI, TEH);
    const sales: unknown[] = [];
    scriptNetwork((sent) => {
      const path = new URL(sent.url).pathname;
      if (path === '/') return json({ message: 'Pelvin API' });
      if (path === '/offline/mutations') return json({ result: { ...ROTI, id: 77 } });
      if (path === '/products') return json([{ ...ROTI, id: 77 }, TEH]);
      if (path === '/transactions' && sent.method === 'POST') {
        sales.push(JSON.parse(sent.body!));
        return json({ id: 900, items: [], total_amount: 20_000, created_at: '2025-03-01T00:00:00.000Z', sync_status: 'synced' }, 201);
      }
      return json([]);
    });
    await act(async () => {
      await syncOfflineQueue();
    });
    expect(cart.current.cart.map((line) => [line.product_id, line.product.id])).toEqual([
      [77, 77],
      [2, 2],
    ]);

    const body = checkoutBody(cart.current.cart, INITIAL_DISCOUNT, 'cash', null);
    await createTransaction({ ...body, idempotency_key: 'k-after-sync' });
    expect((sales[0] as { items: unknown[] }).items).toEqual([
      { product_id: 77, quantity: 1 },
      { product_id: 2, quantity: 1 },
    ]);
  });

  it('drops the line of a product made on the device that was discarded unsent', async () => {
    await startOfflineWorld({ rows: { products: [ROTI, TEH] }, queue: [created({ error: 'Nama sudah dipakai', errorStatus: 409 })], record: { nextId: -2 } });
    goOffline();
    const cart = await cartOf(ROTI, TEH);
    await act(async () => {
      await discardRefusedChange('p', ['p']);
    });
    expect(cart.current.cart.map((line) => line.product_id)).toEqual([2]);
  });
});
