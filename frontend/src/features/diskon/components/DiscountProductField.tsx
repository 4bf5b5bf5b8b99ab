// The product of a per-item discount: search, the chooser of the current page, its pager and its failure.
import { Button, Spinner } from '@heroui/react';
import { ChoiceField } from '@/components/form/ChoiceField';
import { ProductPager, ProductSearchField } from '@/components/ProductSearchControls';
import type { DiscountForm } from '../useDiscountForm';

export const PRODUCTS_FAILED_TEXT = 'Produk belum dapat dimuat. Silakan coba lagi.';

export function DiscountProductField({ form }: { form: DiscountForm }) {
  const { products, productOptions, values } = form;
  const choices = productOptions.map((product) => ({ value: String(product.id), label: product.name }));
  return (
    <div className="flex flex-col gap-3">
      <ProductSearchField search={products.search} setSearch={products.setSearch} />
      {products.error ? (
        <div className="flex flex-wrap items-center gap-2">
          <p role="alert" className="flex-1 text-sm text-danger">
            {PRODUCTS_FAILED_TEXT}
          </p>
          <Button size="sm" variant="secondary" onPress={products.refresh}>
            Coba lagi
          </Button>
        </div>
      ) : null}
      {products.loading ? (
        <div className="flex justify-center" role="status">
          <Spinner size="sm" aria-label="Memuat produk" />
        </div>
      ) : null}
      <ChoiceField
        label="Produk"
        placeholder="Pilih produk"
        isRequired
        isDisabled={products.loading}
        value={values.productId === null ? '' : String(values.productId)}
        choices={choices}
        onChange={(id) => form.chooseProduct(Number(id))}
      />
      <ProductPager
        currentPage={products.currentPage}
        totalPages={products.totalPages}
        total={products.total}
        loading={products.loading}
        setCurrentPage={products.setCurrentPage}
      />
    </div>
  );
}
