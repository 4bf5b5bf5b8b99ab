// "Cart": the sale's lines with their quantities, and the total of the line prices.
import { Button } from '@heroui/react';
import { NumberInputField } from '@/components/form/NumberInputField';
import { formatRupiah } from '@/lib/format/formatRupiah';
import { lineKey, linesTotal } from './editLines';
import type { TransactionForm } from './useTransactionForm';

export function CartSection({ form }: { form: TransactionForm }) {
  if (form.lines.length === 0) return null;
  return (
    <section className="flex flex-col gap-2" aria-labelledby="edit-cart">
      <h3 id="edit-cart" className="font-semibold">
        Cart
      </h3>
      <ul className="flex flex-col divide-y divide-separator">
        {form.lines.map((line) => (
          <li key={lineKey(line.productId, line.variationId)} className="flex flex-wrap items-center justify-between gap-2 py-2 text-sm">
            <div>
              <div className="font-medium">{line.product.name}</div>
              <div className="text-muted">
                {`${line.quantity} x ${formatRupiah(line.product.price)} = ${formatRupiah(line.product.price * line.quantity)}`}
              </div>
            </div>
            <div className="flex items-center gap-2">
              <NumberInputField
                ariaLabel={`Jumlah ${line.product.name}`}
                value={line.quantity}
                minValue={1}
                onChange={(value) => form.setLineQuantity(line, value)}
                className="w-28"
              />
              <Button size="sm" variant="danger-soft" onPress={() => form.removeFromCart(line)}>
                Remove
              </Button>
            </div>
          </li>
        ))}
      </ul>
      <div className="flex justify-between font-semibold">
        <span>Total:</span>
        <span data-testid="edit-total">{formatRupiah(linesTotal(form.lines))}</span>
      </div>
    </section>
  );
}
