// The cart: its lines, payment method, time of sale, discount and totals, and the checkout buttons.
import { Button, Label, ListBox, Select } from '@heroui/react';
import { memo, useEffect, useState } from 'react';
import { IoPricetagOutline, IoTrashOutline } from 'react-icons/io5';
import { DateTimeTextField } from '@/components/form/DateTimeTextField';
import { NumberInputField } from '@/components/form/NumberInputField';
import type { SalesPaymentMethod } from '@/lib/api/records';
import { bundleLineTotal, bundleNote, type CartLine } from '@/features/kasir/cartLines';
import { CashChangeField } from './CashChangeField';
import { formatRupiah, localMinuteText, parseLocalMinute, PAYMENT_METHODS, productNameText } from '@/features/kasir/formatting';

export const CLOCK_REFRESH_MS = 30_000;

export interface CartPanelProps {
  cart: CartLine[];
  setQuantity: (productId: number, quantity: number) => void;
  removeFromCart: (productId: number) => void;
  paymentMethod: SalesPaymentMethod;
  setPaymentMethod: (method: SalesPaymentMethod) => void;
  saleTime: Date | null;
  setSaleTime: (time: Date | null) => void;
  onOpenDiscount: () => void;
  subtotal: number;
  discountAmount: number;
  discountLabel: string;
  total: number;
  checkoutError: string;
  processing: boolean;
  onCancel: () => void;
  onCheckout: () => void;
  // False where the cart's own title is shown around it already (the narrow overlay).
  titled?: boolean;
}

function useCurrentMinute(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), CLOCK_REFRESH_MS);
    return () => clearInterval(timer);
  }, []);
  return now;
}

function SaleTimeField({ saleTime, setSaleTime }: Pick<CartPanelProps, 'saleTime' | 'setSaleTime'>) {
  const now = useCurrentMinute();
  return (
    <DateTimeTextField
      label="Waktu Transaksi"
      value={localMinuteText(saleTime ?? now)}
      // A part being retyped leaves the field incomplete for a moment: the sale keeps the time it had.
      onChange={(text) => {
        if (text) setSaleTime(parseLocalMinute(text));
      }}
    />
  );
}

function CartTable({ cart, setQuantity, removeFromCart }: Pick<CartPanelProps, 'cart' | 'setQuantity' | 'removeFromCart'>) {
  return (
    <table className="w-full text-sm">
      <thead>
        <tr className="text-left text-muted">
          <th className="py-1 font-medium">Nama Barang</th>
          <th className="py-1 font-medium">Pembelian</th>
          <th className="py-1 text-right font-medium whitespace-nowrap">Total Harga</th>
          <th className="py-1 text-right font-medium">Aksi</th>
        </tr>
      </thead>
      <tbody>
        {cart.map((line) => {
          const note = bundleNote(line.product, line.quantity);
          return (
            <tr key={line.product_id} className="border-t border-separator align-top">
              <td className="py-2 pr-2">
                <div className="font-medium">{productNameText(line.product.name)}</div>
                {note ? <div className="text-xs text-muted">{note}</div> : null}
              </td>
              <td className="py-2 pr-2">
                <NumberInputField
                  ariaLabel={`Jumlah ${line.product.name}`}
                  stepper
                  value={line.quantity}
                  minValue={1}
                  maxValue={Math.max(1, line.product.stock)}
                  // An empty or unreadable field keeps the line's quantity; the field says what is wrong.
                  onChange={(value) => (value === null ? undefined : setQuantity(line.product_id, value))}
                  className="w-36"
                />
              </td>
              <td className="py-2 text-right whitespace-nowrap">{formatRupiah(bundleLineTotal(line.product, line.quantity))}</td>
              <td className="py-2 text-right">
                <Button
                  isIconOnly
                  size="sm"
                  variant="ghost"
                  aria-label={`Hapus ${line.product.name}`}
                  onPress={() => removeFromCart(line.product_id)}
                >
                  <IoTrashOutline />
                </Button>
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

// Kept as it is while only the catalogue changes (every search renders the page twice).
export const CartPanel = memo(function CartPanel(props: CartPanelProps) {
  const { cart, paymentMethod, setPaymentMethod, subtotal, discountAmount, discountLabel, total, titled = true } = props;
  return (
    <section className="flex min-w-0 flex-col gap-3" aria-label="Keranjang">
      <div>
        {titled ? <h2 className="text-lg font-semibold">Keranjang</h2> : null}
        <p className="text-sm text-muted">{cart.length > 0 ? `${cart.length} item dalam keranjang` : 'Tambahkan produk ke keranjang'}</p>
      </div>
      {cart.length === 0 ? (
        <p className="py-6 text-center text-muted">Keranjang kosong</p>
      ) : (
        // A narrow cart (an 800 px window) scrolls its lines sideways instead of pushing the buttons out.
        <div className="overflow-x-auto">
          <CartTable {...props} />
        </div>
      )}
      <Select value={paymentMethod} onChange={(key) => setPaymentMethod(key as SalesPaymentMethod)} fullWidth>
        <Label>Metode Pembayaran</Label>
        <Select.Trigger>
          <Select.Value />
          <Select.Indicator />
        </Select.Trigger>
        <Select.Popover>
          <ListBox>
            {PAYMENT_METHODS.map((method) => (
              <ListBox.Item key={method.value} id={method.value} textValue={method.label}>
                {method.label}
              </ListBox.Item>
            ))}
          </ListBox>
        </Select.Popover>
      </Select>
      <SaleTimeField saleTime={props.saleTime} setSaleTime={props.setSaleTime} />
      <div className="flex items-center justify-between">
        <Button isIconOnly variant="secondary" aria-label="Tambah Diskon" onPress={props.onOpenDiscount}>
          <IoPricetagOutline />
        </Button>
      </div>
      <dl className="grid grid-cols-[1fr_auto] gap-1 text-sm">
        <dt>Subtotal:</dt>
        <dd className="text-right whitespace-nowrap">{formatRupiah(subtotal)}</dd>
        {discountAmount > 0 ? (
          <>
            <dt>{discountLabel}</dt>
            <dd className="text-right whitespace-nowrap">{`-${formatRupiah(discountAmount)}`}</dd>
          </>
        ) : null}
        <dt className="text-base font-semibold">Total:</dt>
        <dd className="text-right text-base font-semibold whitespace-nowrap" data-testid="cart-total">
          {formatRupiah(total)}
        </dd>
      </dl>
      {paymentMethod === 'cash' ? <CashChangeField total={total} /> : null}
      {props.checkoutError ? (
        <p role="alert" className="text-sm text-danger">
          {props.checkoutError}
        </p>
      ) : null}
      {/* Side by side while both labels fit, else the pay button on a line of its own: never cut. */}
      <div className="flex flex-wrap gap-2">
        <Button variant="secondary" className="min-w-fit flex-1" onPress={props.onCancel}>
          Cancel
        </Button>
        <Button className="min-w-fit flex-1" isDisabled={cart.length === 0 || props.processing} onPress={props.onCheckout}>
          {props.processing ? 'Memproses...' : 'Proses Pembayaran'}
        </Button>
      </div>
    </section>
  );
});
