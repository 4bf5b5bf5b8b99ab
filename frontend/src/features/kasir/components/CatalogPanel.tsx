// The catalogue: search, product cards and the pager.
import { Button, Label, ListBox, SearchField, Select } from '@heroui/react';
import { memo, type Ref } from 'react';
import type { CatalogProductRow } from '@/lib/api/records';
import { pageWindow } from '@/lib/list/pageWindow';
import type { ProductCatalogPage } from '@/lib/list/useProductPage';
import { CatalogBody } from './CatalogBody';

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
