// Narrow screens: a product's details and the number of units to add.
import { Button, Modal } from '@heroui/react';
import { memo, useState } from 'react';
import { NumberInputField } from '@/components/form/NumberInputField';
import type { CatalogProductRow } from '@/lib/api/records';
import { formatAmount, formatRupiah, productNameText } from '@/features/kasir/formatting';

export interface ProductDialogProps {
  product: CatalogProductRow | null;
  onClose: () => void;
  onAdd: (product: CatalogProductRow, amount: number) => void;
}

function ProductDialogBody({ product, onClose, onAdd }: ProductDialogProps & { product: CatalogProductRow }) {
  // null while the field is empty or unreadable: nothing can be added then.
  const [amount, setAmount] = useState<number | null>(1);
  const bundle = (product.bundle_quantity ?? 0) > 0 && (product.bundle_price ?? 0) > 0;
  const maximum = Math.max(1, product.stock);
  return (
    <>
      <Modal.Header>
        <Modal.Heading>{productNameText(product.name)}</Modal.Heading>
      </Modal.Header>
      <Modal.Body className="flex flex-col gap-3">
        {product.photo_url ? <img src={product.photo_url} alt="" className="max-h-56 w-full rounded-lg object-cover" /> : null}
        {product.description ? <p className="text-sm">{product.description}</p> : null}
        <dl className="grid grid-cols-2 gap-1 text-sm">
          <dt>Harga</dt>
          <dd>{formatRupiah(product.price)}</dd>
          <dt>Stok</dt>
          <dd>{formatAmount(product.stock)}</dd>
        </dl>
        {bundle ? (
          <p className="text-sm text-muted">{`Bundle: ${product.bundle_quantity} pcs @ ${formatRupiah(product.bundle_price ?? 0)} per pcs`}</p>
        ) : null}
        <NumberInputField label="Jumlah" stepper value={amount} minValue={1} maxValue={maximum} onChange={setAmount} />
      </Modal.Body>
      <Modal.Footer>
        <Button
          isDisabled={amount === null}
          onPress={() => {
            if (amount === null) return;
            onAdd(product, amount);
            onClose();
          }}
        >
          Tambah ke Keranjang
        </Button>
      </Modal.Footer>
    </>
  );
}

export const ProductDialog = memo(function ProductDialog({ product, onClose, onAdd }: ProductDialogProps) {
  return (
    <Modal.Backdrop isOpen={product !== null} onOpenChange={(open) => (open ? undefined : onClose())}>
      <Modal.Container>
        <Modal.Dialog>
          <Modal.CloseTrigger />
          {product ? <ProductDialogBody key={product.id} product={product} onClose={onClose} onAdd={onAdd} /> : null}
        </Modal.Dialog>
      </Modal.Container>
    </Modal.Backdrop>
  );
});
