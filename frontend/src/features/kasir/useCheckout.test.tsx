// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { CheckoutRequest, Transaction } from '@/lib/api/records';
import type { CartLine } from './cartLines';
import { INITIAL_DISCOUNT } from './discountRules';
import { useCheckout, type CheckoutInput } from './useCheckout';

const createTransaction = vi.hoisted(() => vi.fn());
vi.mock('@/lib/api/transactions', () => ({ createTransaction }));

const line: CartLine = {
  product_id: 7,
  quantity: 2,
  product: { id: 7, name: 'Kopi', price: 5000, stock: 9, bundle_quantity: null, bundle_price: null, photo_url: null, description: null },
};
const sale: Transaction = {
  id: 41,
  total_amount: 10_000,
  profit: 0,
  discount: null,
  created_at: '',
  payment_method: 'cash',
  voided_at: null,
  void_reason: null,
};
const input: CheckoutInput = { cart: [line], discount: INITIAL_DISCOUNT, paymentMethod: 'cash', saleTime: null };

function setup(storeKey = 'toko-a') {
  const onRecorded = vi.fn();
  const onCodeNeedsChecking = vi.fn();
  const hook = renderHook((props: { storeKey: string }) => useCheckout({ storeKey: props.storeKey, onRecorded, onCodeNeedsChecking }), {
    initialProps: { storeKey },
  });
  return { ...hook, onRecorded, onCodeNeedsChecking };
}

const sentKeys = () => createTransaction.mock.calls.map((call) => (call[0] as CheckoutRequest).idempotency_key);

beforeEach(() => createTransaction.mockReset());

describe('checkout', () => {
  it('sends one request for two presses made before the first is marked running', async () => {
    createTransaction.mockResolvedValue(sale);
    const { result, onRecorded } = setup();
    await act(async () => {
      void result.current.checkout(input);
      void result.current.checkout(input);
    });
    expect(createTransaction).toHaveBeenCalledTimes(1);
    expect(onRecorded).toHaveBeenCalledWith(sale);
    expect(result.current.processing).toBe(false);
  });

  it('resends the same key after a failure, and a new one once the attempt is forgotten', async () => {
    createTransaction
      .mockRejectedValueOnce(new Error('Stok Kopi tidak cukup.'))
      .mockRejectedValueOnce(new TypeError(''))
      .mockResolvedValue(sale);
    const { result } = setup();
    await act(() => result.current.checkout(input));
    expect(result.current.checkoutError).toBe('Stok Kopi tidak cukup.');
    await act(() => result.current.checkout(input));
    expect(result.current.checkoutError).toBe('Pembayaran belum berhasil disimpan. Silakan coba kembali.');
    act(() => result.current.forgetAttempt());
    await act(() => result.current.checkout(input));
    const [first, second, third] = sentKeys();
    expect(second).toBe(first);
    expect(third).not.toBe(first);
    expect(result.current.checkoutError).toBe('');
  });

  it('draws a new key for the next sale after a recorded one', async () => {
    createTransaction.mockResolvedValue(sale);
    const { result } = setup();
    await act(() => result.current.checkout(input));
    await act(() => result.current.checkout(input));
    expect(new Set(sentKeys()).size).toBe(2);
  });

  it('leaves the page alone when the store changed while the sale was sent', async () => {
    let answer!: (value: Transaction) => void;
    createTransaction.mockReturnValue(new Promise<Transaction>((resolve) => (answer = resolve)));
    const { result, rerender, onRecorded } = setup('toko-a');
    let running!: Promise<void>;
    act(() => {
      running = result.current.checkout(input);
    });
    rerender({ storeKey: 'toko-b' });
    await act(async () => {
      answer(sale);
      await running;
    });
    expect(onRecorded).not.toHaveBeenCalled();
    expect(result.current.processing).toBe(false);
  });

  it('stops for an unchecked code and for an empty cart without sending', async () => {
    const { result, onCodeNeedsChecking } = setup();
    await act(() => result.current.checkout({ ...input, discount: { ...INITIAL_DISCOUNT, code: 'BARU' } }));
    expect(result.current.checkoutError).toBe('Periksa kode diskon sebelum memproses pembayaran.');
    expect(onCodeNeedsChecking).toHaveBeenCalledTimes(1);
    await act(() => result.current.checkout({ ...input, cart: [] }));
    expect(createTransaction).not.toHaveBeenCalled();
  });
});
