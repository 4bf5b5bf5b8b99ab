// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Product } from '@/lib/api/records';
import { DELETE_FAILED_TEXT, DETAIL_FAILED_TEXT, useProductEditor } from './useProductEditor';

const api = vi.hoisted(() => ({ getProduct: vi.fn(), deleteProduct: vi.fn() }));
vi.mock('@/lib/api/products', () => api);
const store = vi.hoisted(() => ({ changeKey: 1 }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({
  useOrganization: () => ({ organizationChangeKey: store.changeKey }),
}));

const product = (id: number) => ({ id, name: `Produk ${id}` }) as Product;

// getProduct answers that the test releases by hand; an aborted one fails as fetch does.
function pendingReads() {
  const reads: { id: number; resolve: () => void; reject: () => void }[] = [];
  api.getProduct.mockImplementation(
    (id: number, signal: AbortSignal) =>
      new Promise((resolve, reject) => {
        signal.addEventListener('abort', () => reject(new DOMException('Aborted', 'AbortError')));
        reads.push({ id, resolve: () => resolve(product(id)), reject: () => reject(new Error('Failed to fetch product')) });
      }),
  );
  return reads;
}

beforeEach(() => {
  api.getProduct.mockReset();
  api.deleteProduct.mockReset();
  store.changeKey = 1;
  vi.stubGlobal('alert', vi.fn());
  vi.stubGlobal(
    'confirm',
    vi.fn(() => true),
  );
});
afterEach(() => vi.unstubAllGlobals());

describe('opening a product', () => {
  it('opens the newer of two pending reads, whatever order they answer in', async () => {
    const reads = pendingReads();
    const { result } = renderHook(() => useProductEditor(vi.fn()));
    act(() => result.current.openEdit(1));
    act(() => result.current.openEdit(2));
    await act(async () => reads[1].resolve());
    await act(async () => reads[0].resolve());
    expect(result.current.editing?.id).toBe(2);
    expect(window.alert).not.toHaveBeenCalled();
  });

  it('keeps the dialog closed with the alert when the read fails', async () => {
    const reads = pendingReads();
    const { result } = renderHook(() => useProductEditor(vi.fn()));
    act(() => result.current.openEdit(3));
    await act(async () => reads[0].reject());
    expect(window.alert).toHaveBeenCalledWith(DETAIL_FAILED_TEXT);
    expect(result.current.dialogOpen).toBe(false);
  });

  it('opens nothing from a read that was pending when the store switched, and closes the dialog', async () => {
    const reads = pendingReads();
    const { result, rerender } = renderHook(() => useProductEditor(vi.fn()));
    act(() => result.current.openCreate());
    act(() => result.current.openEdit(4));
    store.changeKey = 2;
    rerender();
    expect(result.current.dialogOpen).toBe(false);
    await act(async () => reads[0].resolve());
    expect(result.current.dialogOpen).toBe(false);
    expect(result.current.editing).toBeNull();
  });
});

describe('deleting', () => {
  it('reads the list again after a deletion, and keeps the row with an alert when it fails', async () => {
    const listChanged = vi.fn();
    const { result } = renderHook(() => useProductEditor(listChanged));
    api.deleteProduct.mockResolvedValueOnce(undefined).mockRejectedValueOnce(new Error('Failed to delete product'));
    await act(() => result.current.remove(5));
    expect(listChanged).toHaveBeenCalledTimes(1);
    await act(() => result.current.remove(6));
    expect(window.alert).toHaveBeenCalledWith(DELETE_FAILED_TEXT);
    expect(listChanged).toHaveBeenCalledTimes(1);
    expect(result.current.deletingId).toBeNull();
  });

  it('sends nothing when the confirmation is declined', async () => {
    vi.stubGlobal(
      'confirm',
      vi.fn(() => false),
    );
    const { result } = renderHook(() => useProductEditor(vi.fn()));
    await act(() => result.current.remove(5));
    expect(api.deleteProduct).not.toHaveBeenCalled();
  });
});
