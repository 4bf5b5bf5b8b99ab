// Product list with search, shared by the product pickers.
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { pageProducts } from '@/lib/api/products';
import type { ProductView } from '@/lib/api/readResourcePage';
import type { CatalogProductRow, ProductPageSummary } from '@/lib/api/records';
import { useDebouncedSearch } from './useDebouncedSearch';
import { useServerPage, type ServerPage } from './useServerPage';

export const PRODUCT_PAGE_LIMIT = 12;

export interface ProductPageOptions {
  enabled?: boolean;
  limit?: number;
  view?: ProductView;
}

export interface ProductCatalogPage<Row = CatalogProductRow> extends ServerPage<Row, ProductPageSummary> {
  search: string;
  setSearch: (search: string) => void;
}

export function useProductPage<Row = CatalogProductRow>({
  enabled = true,
  limit = PRODUCT_PAGE_LIMIT,
  view = 'catalog',
}: ProductPageOptions = {}): ProductCatalogPage<Row> {
  const { organizationChangeKey } = useOrganization();
  const { search, setSearch, settled } = useDebouncedSearch();
  const typed = search.trim();
  const waiting = settled !== typed;
  const requestView: ProductView = view === 'selector' ? 'selector' : 'catalog';

  const page = useServerPage<Row, ProductPageSummary>({
    scope: [organizationChangeKey, typed, view, enabled],
    limit,
    enabled: enabled && !waiting,
    readPage: ({ offset, limit: pageLimit, signal }) =>
      pageProducts<Row>({ offset, limit: pageLimit, search: settled, view: requestView, signal }),
  });

  return { ...page, loading: page.loading || (enabled && waiting), search, setSearch };
}
