// The catalogue: search, product cards and the pager.
import { Button, Label, ListBox, SearchField, Select, Spinner } from '@heroui/react';
import { memo, type Ref } from 'react';
import type { CatalogProductRow } from '@/lib/api/records';
import { pageWindow } from '@/lib/list/pageWindow';
import type { ProductCatalogPage } from '@/lib/list/useProductPage';
import { formatAmount, formatRupiah, productNameText } from '@/features/kasir/formatting';

export const PAGE_SIZES = [6, 12, 18, 24] as const;
export const SEARCH_MAX_LENGTH = 200;

export interface CatalogPanelProps {
  catalog: ProductCatalogPage<CatalogProductRow>;
  pageSize: number;
  setPageSize: (size: number) => void;
  isWide: boolean;
  onPick: (product: CatalogProductRow) => void;
  onSearchEnter?: () => void;
  searchRef?: Ref<HTMLInputElement>;
}

// Its name is what it shows: the product, its price and its stock. Memoised: the page renders again on every
// change of the cart or the checkout, which leaves the cards as they are.
const ProductCard = memo(function ProductCard({
  product,
  onPick,
}: {
  product: CatalogProductRow;
  onPick: (product: CatalogProductRow) => void;
}) {
  const soldOut = product.stock <= 0;
  return (
    <Button
      variant="tertiary"
      isDisabled={soldOut}
      onPress={() => onPick(product)}
      className={`h-auto min-h-0 w-full flex-col items-stretch justify-start gap-1 whitespace-normal rounded-xl border border-separator p-3 text-left ${soldOut ? 'opacity-50' : ''}`}
    >
      {product.photo_url ? (
        <img src={product.photo_url} alt="" className="aspect-square w-full rounded-lg object-cover" loading="lazy" />
      ) : null}
      <span className="line-clamp-2 font-medium" title={productNameText(product.name)}>
        {productNameText(product.name)}
      </span>
      <span className="text-sm whitespace-nowrap">{formatRupiah(product.price)}</span>
      <span className="text-xs text-muted">Stok: {formatAmount(product.stock)}</span>
    </Button>
  );
});

interface CatalogPagerProps extends Pick<CatalogPanelProps, 'pageSize' | 'setPageSize'> {
  currentPage: number;
  totalPages: number;
  total: number;
  setCurrentPage: ProductCatalogPage['setCurrentPage'];
}

// Memoised on plain values, like the search below: each answer and each keystroke renders the panel again,
// and the page size choice builds its list on every render.
const CatalogPager = memo(function CatalogPager({
  currentPage,
  totalPages,
  total,
  setCurrentPage,
  pageSize,
  setPageSize,
}: CatalogPagerProps) {
  if (totalPages <= 1) return null;
  const first = (currentPage - 1) * pageSize + 1;
  const last = Math.min(currentPage * pageSize, total);
  return (
    <div className="flex flex-wrap items-center justify-between gap-2">
      <Select
        className="flex items-center gap-2"
        value={pageSize}
        onChange={(key) => setPageSize(Number(key))}
        aria-label="Data per halaman"
      >
        <Label>Data per halaman:</Label>
        <Select.Trigger className="w-20">
          <Select.Value />
          <Select.Indicator />
        </Select.Trigger>
        <Select.Popover>
          <ListBox>
            {PAGE_SIZES.map((size) => (
              <ListBox.Item key={size} id={size} textValue={String(size)}>
                {size}
              </ListBox.Item>
            ))}
          </ListBox>
        </Select.Popover>
      </Select>
      <div className="flex items-center gap-1">
        <Button size="sm" variant="secondary" isDisabled={currentPage <= 1} onPress={() => setCurrentPage((page) => page - 1)}>
          Halaman sebelumnya
        </Button>
        {pageWindow(currentPage, totalPages).map((page) => (
          <Button
            key={page}
            size="sm"
            variant={page === currentPage ? 'primary' : 'ghost'}
            aria-current={page === currentPage ? 'page' : undefined}
            onPress={() => setCurrentPage(page)}
          >
            {page}
          </Button>
        ))}
        <Button size="sm" variant="secondary" isDisabled={currentPage >= totalPages} onPress={() => setCurrentPage((page) => page + 1)}>
          Halaman berikutnya
        </Button>
      </div>
      <span className="text-sm text-muted">{`${first} - ${last} dari ${total} produk`}</span>
    </div>
  );
});

interface CatalogSearchProps {
  search: string;
  setSearch: (search: string) => void;
  onEnter?: () => void;
  searchRef?: Ref<HTMLInputElement>;
}

const CatalogSearch = memo(function CatalogSearch({ search, setSearch, onEnter, searchRef }: CatalogSearchProps) {
  return (
    <SearchField
      value={search}
      onChange={(value) => setSearch(value.slice(0, SEARCH_MAX_LENGTH))}
      onSubmit={onEnter}
      aria-label="Cari produk"
      fullWidth
    >
      <SearchField.Group>
        <SearchField.SearchIcon />
        <SearchField.Input ref={searchRef} placeholder="Cari produk..." maxLength={SEARCH_MAX_LENGTH} />
        <SearchField.ClearButton />
      </SearchField.Group>
    </SearchField>
  );
});

function CatalogBody({ catalog, onPick }: Pick<CatalogPanelProps, 'catalog' | 'onPick'>) {
  if (catalog.loading) {
    return (
      <div className="flex justify-center py-10" role="status">
        <Spinner aria-label="Memuat produk" />
      </div>
    );
  }
  if (catalog.error) {
    return (
      <div className="flex flex-col items-center gap-3 py-10 text-center">
        <p>Produk belum dapat dimuat. Silakan coba lagi.</p>
        <Button variant="secondary" onPress={catalog.refresh}>
          Coba lagi
        </Button>
      </div>
    );
  }
  if (catalog.data.length === 0) {
    return <p className="py-10 text-center text-muted">{catalog.search.trim() ? 'Tidak ada produk yang ditemukan' : 'Belum ada produk'}</p>;
  }
  return (
    <ul className="grid grid-cols-2 gap-3 md:grid-cols-3" aria-label="Daftar produk">
      {catalog.data.map((product) => (
        <li key={product.id}>
          <ProductCard product={product} onPick={onPick} />
        </li>
      ))}
    </ul>
  );
}

export function CatalogPanel({ catalog, pageSize, setPageSize, isWide, onPick, onSearchEnter, searchRef }: CatalogPanelProps) {
  return (
    <section className="flex min-w-0 flex-col gap-3" aria-label="Katalog produk">
      {isWide ? (
        <div>
          <h2 className="text-lg font-semibold">Daftar Produk</h2>
          <p className="text-sm text-muted">Klik untuk menambahkan produk ke keranjang</p>
        </div>
      ) : null}
      <CatalogSearch search={catalog.search} setSearch={catalog.setSearch} onEnter={onSearchEnter} searchRef={searchRef} />
      <CatalogBody catalog={catalog} onPick={onPick} />
      <CatalogPager
        currentPage={catalog.currentPage}
        totalPages={catalog.totalPages}
        total={catalog.total}
        setCurrentPage={catalog.setCurrentPage}
        pageSize={pageSize}
        setPageSize={setPageSize}
      />
    </section>
  );
}
