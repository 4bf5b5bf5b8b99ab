// The products list of the page: typed search, its settled form, the page size and the server page.
import { useState } from 'react';
import { pageProducts } from '@/lib/api/products';
import type { ProductPageSummary, ProductRow } from '@/lib/api/records';
import { DEFAULT_LIST_PAGE_SIZE } from '@/lib/list/pageSizes';
import { useDebouncedValue } from '@/lib/list/useDebouncedValue';
import { useServerPage } from '@/lib/list/useServerPage';
import { useOrganization } from '@/lib/organization/OrganizationProvider';

export interface StockCounts {
  total: number;
  inStock: number;
  lowStock: number;
  outOfStock: number;
}

export function stockCounts(summary: ProductPageSummary | undefined): StockCounts {
  return {
    total: summary?.total ?? 0,
    inStock: summary?.inStock ?? 0,
    lowStock: summary?.lowStock ?? 0,
    outOfStock: summary?.outOfStock ?? 0,
  };
}

export function useProductList() {
  const { organizationChangeKey } = useOrganization();
  const [search, setSearch] = useState('');
  const [pageSize, setPageSize] = useState(DEFAULT_LIST_PAGE_SIZE);
  const settled = useDebouncedValue(search);
  // No read starts while the typed text is ahead of the settled one; the list counts as loading meanwhile.
  const waiting = settled !== search.trim();
  const page = useServerPage<ProductRow, ProductPageSummary>({
    scope: [organizationChangeKey, settled],
    limit: pageSize,
    enabled: !waiting,
    readPage: ({ offset, limit, signal }) => pageProducts<ProductRow>({ offset, limit, search: settled, signal }),
  });
  return {
    ...page,
    loading: page.loading || waiting,
    counts: stockCounts(page.summary),
    search,
    setSearch,
    pageSize,
    setPageSize,
  };
}

export type ProductList = ReturnType<typeof useProductList>;
