// @vitest-environment jsdom
// The cashier's direct discount reads "10,5" and "5.000" the Indonesian way whatever the browser's locale,
// and a discount of 100 % stands only once the cashier confirms it.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useEffect } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CartLine } from '@/features/kasir/cartLines';
import { cartSubtotal } from '@/features/kasir/cartLines';
import { discountAmount } from '@/features/kasir/discountRules';
import { useDiscount } from '@/features/kasir/useDiscount';
import { DiscountDialog, FREE_SALE_CONFIRM_TEXT } from './DiscountDialog';

vi.mock('@/lib/api/discounts', () => ({ getDiscountByCode: vi.fn() }));

const cart: CartLine[] = [
  {
    product_id: 1,
    quantity: 4,
    product: { id: 1, name: 'Kopi', price: 25_000, stock: 10, bundle_quantity: null, bundle_price: null, photo_url: null, description: null },
  },
];

function Harness({ kind, onClose }: { kind: 'percent' | 'amount'; onClose: () => void }) {
  const controls = useDiscount();
  const { setMode, setKind } = controls;
  useEffect(() => {
    setMode('direct');
    setKind(kind);
  }, [setMode, setKind, kind]);
  return (
    <DiscountDialog
      {...controls}
      isOpen
      onClose={onClose}
      subtotal={cartSubtotal(cart)}
      amount={discountAmount(cart, controls.discount)}
    />
  );
}

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function typeDiscount(name: string, text: string) {
  const field = screen.getByRole('textbox', { name });
  fireEvent.change(field, { target: { value: text } });
  fireEvent.blur(field);
}

describe('direct discount', () => {
  it.each([
    ['percent', 'Diskon (%)', '10,5', 'Potongan Rp 10.500'],
    ['percent', 'Diskon (%)', '12,25', 'Potongan Rp 12.250'],
    ['amount', 'Diskon (Rp)', '5.000', 'Potongan Rp 5.000'],
    ['amount', 'Diskon (Rp)', '1.234', 'Potongan Rp 1.234'],
  ] as const)('%s: %s typed %j gives %j on a sale of Rp 100.000', async (kind, name, text, shown) => {
    render(<Harness kind={kind} onClose={() => {}} />);
    await act(async () => {});
    typeDiscount(name, text);
    expect(screen.getByText(shown)).toBeTruthy();
  });

  it('takes no discount from text it cannot read and says so', async () => {
    render(<Harness kind="percent" onClose={() => {}} />);
    await act(async () => {});
    typeDiscount('Diskon (%)', '1,2,3');
    expect(screen.queryByText(/^Potongan/)).toBeNull();
    expect(screen.getByText(/Angka tidak dikenali/)).toBeTruthy();
  });

  it('asks before a discount of 100 % is kept', async () => {
    const onClose = vi.fn();
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    render(<Harness kind="percent" onClose={onClose} />);
    await act(async () => {});
    typeDiscount('Diskon (%)', '100');
    fireEvent.click(screen.getByRole('button', { name: 'Selesai' }));
    expect(confirm).toHaveBeenCalledWith(FREE_SALE_CONFIRM_TEXT);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'Selesai' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
