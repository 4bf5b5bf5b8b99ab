// The discount codes of the store: typed search, its settled form and the server page of 20 cards.
import { useState } from 'react';
import { pageDiscounts } from '@/lib/api/discounts';
import type { CountSummary, Discount } from '@/lib/api/records';
import { useDebouncedValue } from '@/lib/list/useDebouncedValue';
import { useServerPage } from '@/lib/list/useServerPage';
import { useOrganization } from '@/lib/organization/OrganizationProvider';

export const DISCOUNT_PAGE_SIZE = 20;
export const SEARCH_MAX_LENGTH = 200;

export function useDiscountList() {
  const { organizationChangeKey } = useOrganization();
  const [search, setSearch] = useState('');
  const settled = useDebouncedValue(search);
  // No read starts while the typed text is ahead of the settled one; the list counts as loading meanwhile.
  const waiting = settled !== search.trim();
  const page = useServerPage<Discount, CountSummary>({
    scope: [organizationChangeKey, settled],
    limit: DISCOUNT_PAGE_SIZE,
    enabled: !waiting,
    readPage: ({ offset, limit, signal }) => pageDiscounts({ offset, limit, search: settled, signal }),
  });
  return { ...page, loading: page.loading || waiting, search, setSearch: (text: string) => setSearch(text.slice(0, SEARCH_MAX_LENGTH)) };
}

export type DiscountList = ReturnType<typeof useDiscountList>;
