// "Buat Produk" / "Edit Produk": every field of a product, its photo, a stock change as a recorded
// adjustment, and the stock history.
import { Input, Label, TextArea, TextField } from '@heroui/react';
import { FormDialog } from '@/components/form/FormDialog';
import { NumberInputField } from '@/components/form/NumberInputField';
import type { Product } from '@/lib/api/records';
import { useProductForm } from '../useProductForm';
import { ProductPhotoField } from './ProductPhotoField';
import { StockHistory } from './StockHistory';

export interface ProductFormDialogProps {
  product: Product | null;
  isOpen: boolean;
  onClose: () => void;
  onSuccess: () => void;
}

export function ProductFormDialog({ product, isOpen, onClose, onSuccess }: ProductFormDialogProps) {
  const form = useProductForm({ product, isOpen, onClose, onSuccess });
  const { values, setField, saving } = form;
  return (
    <FormDialog
      isOpen={isOpen}
      heading={form.editing ? 'Edit Produk' : 'Buat Produk'}
      saving={saving}
      onRequestClose={form.requestClose}
      onSave={() => void form.save()}
      size="lg"
    >
      <ProductPhotoField previewUrl={form.previewUrl} onPick={form.pickPhoto} isDisabled={saving} />
      <TextField fullWidth isRequired validationBehavior="aria" value={values.name} onChange={(name) => setField('name', name)}>
        <Label>Nama Produk</Label>
        <Input placeholder="Masukkan nama produk" />
      </TextField>
      <NumberInputField label="Harga" kind="rupiah" isRequired minValue={0} value={values.price} onChange={(price) => setField('price', price)} />
      <NumberInputField
        label="COGS (Harga Pokok Penjualan)"
        kind="rupiah"
        isRequired
        minValue={0}
        value={values.cogs}
        onChange={(cogs) => setField('cogs', cogs)}
      />
      <TextField fullWidth value={values.description} onChange={(description) => setField('description', description)}>
        <Label>Deskripsi</Label>
        <TextArea rows={3} placeholder="Masukkan deskripsi produk" />
      </TextField>
      <NumberInputField label="Stok" isRequired minValue={0} value={values.stock} onChange={(stock) => setField('stock', stock)} />
      {form.showReason ? (
        <TextField fullWidth value={values.reason} onChange={(reason) => setField('reason', reason)}>
          <Label>Alasan penyesuaian stok</Label>
          <Input placeholder="Contoh: hasil stok opname" />
        </TextField>
      ) : null}
      {form.editing ? <StockHistory movements={form.history} /> : null}
      <NumberInputField
        label="Jumlah Bundle"
        isRequired
        minValue={1}
        value={values.bundle_quantity}
        onChange={(quantity) => setField('bundle_quantity', quantity)}
      />
      <NumberInputField
        label="Harga Bundle"
        kind="rupiah"
        isRequired
        minValue={0}
        value={values.bundle_price}
        onChange={(price) => setField('bundle_price', price)}
      />
    </FormDialog>
  );
}
