// Search field and pager of the product pickers.
import { Button, Label, SearchField } from '@heroui/react';

export const PRODUCT_SEARCH_MAX_LENGTH = 200;

export function ProductSearchField({ search, setSearch }: { search: string; setSearch: (search: string) => void }) {
  return (
    <SearchField
      value={search}
      onChange={(value) => setSearch(value.slice(0, PRODUCT_SEARCH_MAX_LENGTH))}
      maxLength={PRODUCT_SEARCH_MAX_LENGTH}
      fullWidth
    >
      <Label>Cari produk</Label>
      <SearchField.Group>
        <SearchField.SearchIcon />
        <SearchField.Input placeholder="Cari produk berdasarkan nama atau ID..." />
        <SearchField.ClearButton />
      </SearchField.Group>
    </SearchField>
  );
}

export interface ProductPagerProps {
  currentPage: number;
  totalPages: number;
  total: number;
  loading: boolean;
  setCurrentPage: (page: number | ((current: number) => number)) => void;
}

export function ProductPager({ currentPage, totalPages, total, loading, setCurrentPage }: ProductPagerProps) {
  if (totalPages <= 1) return null;
  return (
    <div className="flex items-center justify-between gap-2">
      <Button variant="secondary" size="sm" isDisabled={loading || currentPage <= 1} onPress={() => setCurrentPage((page) => page - 1)}>
        Produk sebelumnya
      </Button>
      <span className="text-sm text-muted">{`Halaman ${currentPage} dari ${totalPages} · ${total} produk`}</span>
      <Button
        variant="secondary"
        size="sm"
        isDisabled={loading || currentPage >= totalPages}
        onPress={() => setCurrentPage((page) => page + 1)}
      >
        Produk berikutnya
      </Button>
    </div>
  );
}
