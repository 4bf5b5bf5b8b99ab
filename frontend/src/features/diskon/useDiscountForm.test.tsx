// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PageOptions } from '@/lib/api/readResourcePage';
import type { Discount } from '@/lib/api/records';
import { useDiscountForm } from './useDiscountForm';

const api = vi.hoisted(() => ({ createDiscount: vi.fn(), updateDiscount: vi.fn(), pageProducts: vi.fn() }));
vi.mock('@/lib/api/discounts', () => ({ createDiscount: api.createDiscount, updateDiscount: api.updateDiscount }));
vi.mock('@/lib/api/products', () => ({ pageProducts: api.pageProducts }));
const store = vi.hoisted(() => ({ changeKey: 0 }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({ useOrganization: () => ({ organizationChangeKey: store.changeKey }) }));

const PER_ITEM: Discount = { id: 3, name: 'Kopi Hemat', code: 'KOPI20', type: 'individual_item', percentage: 20, product_id: 40 };
const CATALOG = [
  { id: 1, name: 'Teh Manis' },
  { id: 2, name: 'Roti Bakar' },
];

// The chooser's pages answer at once; the lookup of one product by id waits for `answerLookup`.
let answerLookup: (rows: { id: number; name: string }[]) => void;
beforeEach(() => {
  store.changeKey = 0;
  for (const fn of Object.values(api)) fn.mockReset();
  api.pageProducts.mockImplementation((options: PageOptions) => {
    if (options.product_id !== undefined) {
      return new Promise((resolve) => {
        answerLookup = (rows) => resolve({ data: rows, total: rows.length, offset: 0, limit: 1, summary: { total: rows.length } });
      });
    }
    const rows = options.search ? [{ id: 5, name: 'Susu Segar' }] : CATALOG;
    return Promise.resolve({ data: rows, total: rows.length, offset: 0, limit: 12, summary: { total: rows.length } });
  });
  vi.stubGlobal('alert', vi.fn());
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

function openDialog(discount: Discount | null) {
  const props = { discount, isOpen: true, onClose: vi.fn(), onSuccess: vi.fn() };
  const view = renderHook((current: typeof props) => useDiscountForm(current), { initialProps: props });
  return { ...view, props };
}

const names = (options: { name: string }[]) => options.map((option) => option.name);

describe("the edited discount's product", () => {
  it('is named by its id until its record arrives, then by its name, above the page it is not on', async () => {
    const { result } = openDialog(PER_ITEM);
    await waitFor(() => expect(result.current.products.data).toHaveLength(2));
    expect(names(result.current.productOptions)).toEqual(['Produk #40', 'Teh Manis', 'Roti Bakar']);
    expect(api.pageProducts).toHaveBeenCalledWith(expect.objectContaining({ view: 'selector', product_id: 40, offset: 0, limit: 1 }));
    await act(async () => answerLookup([{ id: 40, name: 'Kopi Gula Aren' }]));
    expect(names(result.current.productOptions)).toEqual(['Kopi Gula Aren', 'Teh Manis', 'Roti Bakar']);
  });

  it('keeps the product chosen meanwhile when the late record arrives', async () => {
    const { result } = openDialog(PER_ITEM);
    await waitFor(() => expect(result.current.products.data).toHaveLength(2));
    act(() => result.current.chooseProduct(2));
    await act(async () => answerLookup([{ id: 40, name: 'Kopi Gula Aren' }]));
    expect(result.current.values.productId).toBe(2);
    // On a page without it, the chosen product is still named as chosen.
    act(() => result.current.products.setSearch('susu'));
    await waitFor(() => expect(names(result.current.productOptions)).toEqual(['Roti Bakar', 'Susu Segar']));
  });

  it('is dropped with the opening it belongs to: a store switch refills the fields', async () => {
    const { result, rerender, props } = openDialog(PER_ITEM);
    await waitFor(() => expect(result.current.products.data).toHaveLength(2));
    act(() => result.current.setField('name', 'Diketik'));
    store.changeKey = 1;
    rerender({ ...props });
    await waitFor(() => expect(result.current.values.name).toBe('Kopi Hemat'));
  });
});

describe('saving', () => {
  it('sends an empty update for an unchanged discount, then closes and refreshes', async () => {
    api.updateDiscount.mockResolvedValue(PER_ITEM);
    const { result, props } = openDialog(PER_ITEM);
    await act(() => result.current.save());
    expect(api.updateDiscount).toHaveBeenCalledExactlyOnceWith(3, {});
    expect(props.onSuccess).toHaveBeenCalledTimes(1);
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });

  it('keeps the dialog and its values when the save fails', async () => {
    api.createDiscount.mockRejectedValue(new Error('Kode diskon sudah dipakai di toko ini.'));
    const { result, props } = openDialog(null);
    act(() => {
      result.current.setField('name', 'Semua Hemat');
      result.current.setField('code', 'SEMUA5');
      result.current.setField('type', 'for_all_item');
      result.current.setField('percentage', 5);
    });
    await act(() => result.current.save());
    expect(window.alert).toHaveBeenCalledWith('Gagal menyimpan diskon');
    expect(props.onClose).not.toHaveBeenCalled();
    expect(result.current.values).toMatchObject({ name: 'Semua Hemat', code: 'SEMUA5', percentage: 5 });
    expect(result.current.saving).toBe(false);
  });

  it('asks for no product list for a discount on all items', async () => {
    const { result } = openDialog({ ...PER_ITEM, type: 'for_all_item', product_id: null });
    await act(async () => {});
    expect(result.current.products.loading).toBe(false);
    expect(api.pageProducts).not.toHaveBeenCalled();
  });
});
