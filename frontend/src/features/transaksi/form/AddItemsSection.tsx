// "Add Items": the product picker over the catalogue pages, the quantity and "Add to Cart".
import { Button, Label, ListBox, Select, Spinner } from '@heroui/react';
import { NumberInputField } from '@/components/form/NumberInputField';
import { ProductPager, ProductSearchField } from '@/components/ProductSearchControls';
import { formatRupiah } from '@/lib/format/formatRupiah';
import type { TransactionForm } from './useTransactionForm';

const optionText = (product: { name: string; price: number; stock: number }) =>
  `${product.name} - ${formatRupiah(product.price)} (Stock: ${product.stock})`;

export function AddItemsSection({ form }: { form: TransactionForm }) {
  const { catalog, selected } = form;
  // The chosen product stays on top while another page of the catalogue is shown.
  const shown = selected && !catalog.data.some((product) => product.id === selected.id) ? [selected, ...catalog.data] : catalog.data;
  return (
    <section className="flex flex-col gap-3" aria-labelledby="edit-add-items">
      <h3 id="edit-add-items" className="font-semibold">
        Add Items
      </h3>
      <ProductSearchField search={catalog.search} setSearch={catalog.setSearch} />
      {catalog.error ? (
        <div className="flex items-center justify-between gap-2 text-sm">
          <p role="alert">Produk belum dapat dimuat. Silakan coba lagi.</p>
          <Button size="sm" variant="secondary" onPress={catalog.refresh}>
            Coba lagi
          </Button>
        </div>
      ) : null}
      <div className="flex items-end gap-2">
        <Select
          className="flex-1"
          placeholder="Select a product"
          value={selected?.id ?? null}
          onChange={(key) => form.setSelected(shown.find((product) => product.id === Number(key)) ?? null)}
          isDisabled={catalog.loading}
        >
          <Label>Product</Label>
          <Select.Trigger>
            <Select.Value />
            <Select.Indicator />
          </Select.Trigger>
          <Select.Popover>
            <ListBox>
              {shown.map((product) => (
                <ListBox.Item key={product.id} id={product.id} textValue={optionText(product)}>
                  {optionText(product)}
                </ListBox.Item>
              ))}
            </ListBox>
          </Select.Popover>
        </Select>
        {catalog.loading ? <Spinner size="sm" aria-label="Memuat produk" /> : null}
      </div>
      <ProductPager
        currentPage={catalog.currentPage}
        totalPages={catalog.totalPages}
        total={catalog.total}
        loading={catalog.loading}
        setCurrentPage={catalog.setCurrentPage}
      />
      <div className="flex items-end gap-2">
        <NumberInputField label="Quantity" stepper minValue={1} value={form.quantity} onChange={form.setQuantity} className="w-44" />
        <Button isDisabled={!selected || form.quantity === null || !(form.quantity >= 1)} onPress={form.addSelected}>
          Add to Cart
        </Button>
      </div>
    </section>
  );
}
