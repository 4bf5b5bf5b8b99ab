// Enter in the cashier's search: with exactly one product matching what was typed, that product goes into
// the cart and the search is cleared, so a barcode scanner (the code, then Enter) sells at once. The answer
// for the typed text may still be on its way when Enter comes; the entry waits for it.
import { useCallback, useEffect, useState } from 'react';
import type { CatalogProductRow } from '@/lib/api/records';
import type { ProductCatalogPage } from '@/lib/list/useProductPage';

export function useScanEntry(catalog: ProductCatalogPage<CatalogProductRow>, add: (product: CatalogProductRow) => void): () => void {
  const [entered, setEntered] = useState<string | null>(null);
  const { search, setSearch, loading, error, data, total } = catalog;

  useEffect(() => {
    if (entered === null) return;
    // Typing on after Enter abandons it; so does a failed or unanswered search.
    if (search.trim() !== entered || error) {
      setEntered(null);
      return;
    }
    if (loading) return;
    setEntered(null);
    if (total !== 1 || data.length !== 1 || data[0].stock <= 0) return;
    add(data[0]);
    setSearch('');
  }, [entered, search, loading, error, data, total, add, setSearch]);

  return useCallback(() => {
    const typed = search.trim();
    if (typed) setEntered(typed);
  }, [search]);
}
