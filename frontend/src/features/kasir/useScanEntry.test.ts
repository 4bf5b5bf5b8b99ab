// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { CatalogProductRow } from '@/lib/api/records';
import type { ProductCatalogPage } from '@/lib/list/useProductPage';
import { useScanEntry } from './useScanEntry';

const row = (id: number, stock = 5) => ({ id, name: `Produk ${id}`, price: 1_000, stock }) as CatalogProductRow;

function catalogOf(search: string, rows: CatalogProductRow[], loading = false, setSearch = vi.fn()) {
  return { search, setSearch, loading, error: null, data: rows, total: rows.length } as unknown as ProductCatalogPage<CatalogProductRow>;
}

describe('useScanEntry', () => {
  it('adds the only match of a scanned code once its answer arrives, and clears the search', () => {
    const add = vi.fn();
    const setSearch = vi.fn();
    const view = renderHook(({ catalog }) => useScanEntry(catalog, add), {
      initialProps: { catalog: catalogOf('8991234', [], true, setSearch) },
    });
    act(() => view.result.current());
    expect(add).not.toHaveBeenCalled();
    view.rerender({ catalog: catalogOf('8991234', [row(3)], false, setSearch) });
    expect(add).toHaveBeenCalledExactlyOnceWith(row(3));
    expect(setSearch).toHaveBeenCalledWith('');
    // the same answer rendered again adds nothing more
    view.rerender({ catalog: catalogOf('8991234', [row(3)], false, setSearch) });
    expect(add).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['two matches', [row(1), row(2)]],
    ['no match', []],
    ['a sold-out match', [row(1, 0)]],
  ])('adds nothing for %s', (_, rows) => {
    const add = vi.fn();
    const setSearch = vi.fn();
    const view = renderHook(() => useScanEntry(catalogOf('kopi', rows, false, setSearch), add));
    act(() => view.result.current());
    expect(add).not.toHaveBeenCalled();
    expect(setSearch).not.toHaveBeenCalled();
  });

  it('forgets the Enter when the text changed before the answer', () => {
    const add = vi.fn();
    const view = renderHook(({ catalog }) => useScanEntry(catalog, add), { initialProps: { catalog: catalogOf('kop', [], true) } });
    act(() => view.result.current());
    view.rerender({ catalog: catalogOf('kopi', [], true) });
    view.rerender({ catalog: catalogOf('kopi', [row(1)], false) });
    expect(add).not.toHaveBeenCalled();
  });

  it('does nothing on Enter in an empty search', () => {
    const add = vi.fn();
    const view = renderHook(() => useScanEntry(catalogOf('  ', [row(1)]), add));
    act(() => view.result.current());
    expect(add).not.toHaveBeenCalled();
  });
});
