// @vitest-environment jsdom
// The catalogue's cards are changed in place from one answer to the next, never built again, and still hand
// back the row they show.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CatalogProductRow } from '@/lib/api/records';
import type { ProductCatalogPage } from '@/lib/list/useProductPage';
import { CatalogBody } from './CatalogBody';

const row = (id: number, name = `Produk ${id}`): CatalogProductRow => ({
  id,
  name,
  price: 1_000 * id,
  stock: 5,
  description: null,
  bundle_quantity: null,
  bundle_price: null,
  photo_url: null,
});

function catalog(state: Partial<ProductCatalogPage<CatalogProductRow>>): ProductCatalogPage<CatalogProductRow> {
  return {
    data: [],
    total: 0,
    summary: undefined,
    loading: false,
    error: '',
    currentPage: 1,
    totalPages: 1,
    setCurrentPage: () => {},
    refresh: () => {},
    search: '',
    setSearch: () => {},
    ...state,
  } as ProductCatalogPage<CatalogProductRow>;
}

const cards = () => screen.queryAllByRole('button');

afterEach(cleanup);

describe('catalogue cards', () => {
  it('keep their elements through a search that loads and answers other products', () => {
    const onPick = vi.fn();
    const first = [row(1), row(2), row(3)];
    const { rerender } = render(<CatalogBody catalog={catalog({ data: first })} onPick={onPick} />);
    const before = cards();
    expect(before).toHaveLength(3);

    rerender(<CatalogBody catalog={catalog({ loading: true, search: 'produk 9' })} onPick={onPick} />);
    expect(screen.getByLabelText('Memuat produk')).toBeTruthy();
    expect(cards()).toEqual([]);

    const answer = [row(9), row(10, 'Produk sembilan')];
    rerender(<CatalogBody catalog={catalog({ data: answer, search: 'produk 9' })} onPick={onPick} />);
    const after = cards();
    expect(after.map((card) => card.textContent)).toEqual([
      expect.stringContaining('Produk 9'),
      expect.stringContaining('Produk sembilan'),
    ]);
    expect(after).toEqual(before.slice(0, 2));
    expect(after.every((card) => before.includes(card))).toBe(true);

    fireEvent.click(after[1]);
    expect(onPick).toHaveBeenLastCalledWith(answer[1]);
  });

  it.each([
    ['an equal row in a new object', { ...row(1) }, 'Produk 1', 1],
    ['a new stock', { ...row(1), stock: 0 }, 'Stok: 0', 0],
  ])('show %s', (_name, next, text, enabled) => {
    const onPick = vi.fn();
    const { rerender } = render(<CatalogBody catalog={catalog({ data: [row(1)] })} onPick={onPick} />);
    rerender(<CatalogBody catalog={catalog({ data: [next] })} onPick={onPick} />);
    expect(cards()[0].textContent).toContain(text);
    expect(cards().filter((card) => !card.hasAttribute('disabled') && card.getAttribute('aria-disabled') !== 'true')).toHaveLength(enabled);
  });

  it.each([
    ['empty', catalog({ data: [], search: 'x' }), 'Tidak ada produk yang ditemukan'],
    ['failed', catalog({ error: 'gagal' }), 'Produk belum dapat dimuat. Silakan coba lagi.'],
  ])('hide the kept cards when the answer is %s', (_name, state, text) => {
    const { rerender } = render(<CatalogBody catalog={catalog({ data: [row(1)] })} onPick={vi.fn()} />);
    rerender(<CatalogBody catalog={state} onPick={vi.fn()} />);
    expect(screen.getByText(text)).toBeTruthy();
    expect(screen.queryByRole('list', { name: 'Daftar produk' })).toBeNull();
  });
});
