// The narrow screen's bar under the catalogue: always in sight while the cart holds something, with the
// number of lines and the total, and the way to the cart.
import { Button } from '@heroui/react';
import { formatRupiah } from '@/features/kasir/formatting';

export function CartBar({ lines, total, onOpen }: { lines: number; total: number; onOpen: () => void }) {
  return (
    <div
      role="region"
      aria-label="Ringkasan keranjang"
      className="sticky bottom-0 z-10 flex items-center gap-3 rounded-xl border border-separator bg-surface p-3 shadow-raised"
    >
      <p className="flex-1 text-sm">
        <span className="block">{`${lines} item dalam keranjang`}</span>
        <span className="block font-semibold" data-testid="cart-bar-total">
          {formatRupiah(total)}
        </span>
      </p>
      <Button onPress={onOpen}>{`Lanjut Pembayaran (${lines})`}</Button>
    </div>
  );
}
