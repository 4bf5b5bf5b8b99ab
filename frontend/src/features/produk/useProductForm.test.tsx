// @vitest-environment jsdom
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Product } from '@/lib/api/records';
import { useProductForm } from './useProductForm';

const api = vi.hoisted(() => ({
  createProduct: vi.fn(),
  updateProduct: vi.fn(),
  uploadProductPhoto: vi.fn(),
  adjustStock: vi.fn(),
  listStockMovements: vi.fn(),
}));
vi.mock('@/lib/api/products', () => api);

const PRODUCT: Product = {
  id: 5,
  name: 'Roti Bakar',
  price: 12_000,
  cogs: 8_000,
  description: 'Roti panggang',
  stock: 3,
  bundle_quantity: 1,
  bundle_price: 12_000,
  photo_url: null,
  variations: [],
};
const photo = new File(['png'], 'roti.png', { type: 'image/png' });
const photoList = (file: File) => Object.assign([file], { item: () => file }) as unknown as FileList;

beforeEach(() => {
  for (const fn of Object.values(api)) fn.mockReset();
  api.listStockMovements.mockResolvedValue([]);
  vi.stubGlobal('alert', vi.fn());
  URL.createObjectURL = vi.fn(() => 'blob:preview');
  URL.revokeObjectURL = vi.fn();
});
afterEach(() => vi.unstubAllGlobals());

function openDialog(product: Product | null) {
  const onClose = vi.fn();
  const onSuccess = vi.fn();
  const view = renderHook(() => useProductForm({ product, isOpen: true, onClose, onSuccess }));
  return { ...view, onClose, onSuccess };
}

async function fillNewProduct(result: { current: ReturnType<typeof useProductForm> }) {
  act(() => {
    result.current.setField('name', 'Teh Tarik');
    result.current.setField('price', 8_000);
    result.current.setField('cogs', 4_000);
    result.current.setField('stock', 10);
    result.current.setField('bundle_quantity', 1);
    result.current.setField('bundle_price', 0);
    result.current.pickPhoto(photoList(photo));
  });
}

describe('a save that partly succeeded', () => {
  it('never creates the product again: the retry patches what changed since and uploads the photo', async () => {
    const created = { ...PRODUCT, id: 41, name: 'Teh Tarik', price: 8_000, cogs: 4_000, description: null, stock: 10, bundle_price: 0 };
    api.createProduct.mockResolvedValue(created);
    api.uploadProductPhoto.mockRejectedValueOnce(new Error('Failed to upload photo')).mockResolvedValueOnce({});
    api.updateProduct.mockImplementation((_id: number, changes: object) => Promise.resolve({ ...created, ...changes }));
    const { result, onClose, onSuccess } = openDialog(null);
    await fillNewProduct(result);

    await act(() => result.current.save());
    expect(window.alert).toHaveBeenCalledWith('Failed to upload photo');
    expect(onClose).not.toHaveBeenCalled();

    act(() => result.current.setField('price', 9_000));
    await act(() => result.current.save());
    expect(api.createProduct).toHaveBeenCalledTimes(1);
    expect(api.updateProduct).toHaveBeenCalledExactlyOnceWith(41, { price: 9_000 });
    expect(api.uploadProductPhoto).toHaveBeenLastCalledWith(41, photo);
    expect(api.uploadProductPhoto).toHaveBeenCalledTimes(2);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onSuccess).toHaveBeenCalledTimes(1);
  });

  it('retries only a refused adjustment once the product update went through', async () => {
    api.updateProduct.mockImplementation((_id: number, changes: object) => Promise.resolve({ ...PRODUCT, ...changes }));
    api.adjustStock.mockRejectedValueOnce(new Error('Stok sedang dihitung')).mockResolvedValueOnce(undefined);
    const { result, onSuccess } = openDialog(PRODUCT);
    act(() => {
      result.current.setField('name', 'Roti Bakar Keju');
      result.current.setField('stock', 8);
      result.current.setField('reason', 'barang datang');
    });
    await act(() => result.current.save());
    expect(window.alert).toHaveBeenCalledWith('Stok sedang dihitung');
    await act(() => result.current.save());
    expect(api.updateProduct).toHaveBeenCalledExactlyOnceWith(5, { name: 'Roti Bakar Keju' });
    expect(api.adjustStock.mock.calls).toEqual([
      [5, 8, 'barang datang'],
      [5, 8, 'barang datang'],
    ]);
    expect(onSuccess).toHaveBeenCalledTimes(1);
  });

  it('reads the list again when the dialog is cancelled after a step succeeded', async () => {
    api.createProduct.mockResolvedValue({ ...PRODUCT, id: 42 });
    api.uploadProductPhoto.mockRejectedValue(new Error('Failed to upload photo'));
    const { result, onClose, onSuccess } = openDialog(null);
    await fillNewProduct(result);
    await act(() => result.current.save());
    act(() => result.current.requestClose());
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onSuccess).toHaveBeenCalledTimes(1);
  });
});

describe('closing', () => {
  it('closes an untouched product without a request and without reading the list again', async () => {
    const { result, onClose, onSuccess } = openDialog(PRODUCT);
    await waitFor(() => expect(api.listStockMovements).toHaveBeenCalledWith(5));
    await act(() => result.current.save());
    expect([api.updateProduct, api.uploadProductPhoto, api.adjustStock].map((fn) => fn.mock.calls.length)).toEqual([0, 0, 0]);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onSuccess).not.toHaveBeenCalled();
  });

  it('ignores closing while a save runs', async () => {
    let finishUpdate!: (product: Product) => void;
    api.updateProduct.mockReturnValue(new Promise<Product>((resolve) => (finishUpdate = resolve)));
    const { result, onClose } = openDialog(PRODUCT);
    act(() => result.current.setField('price', 13_000));
    let saving!: Promise<void>;
    act(() => {
      saving = result.current.save();
    });
    expect(result.current.saving).toBe(true);
    act(() => result.current.requestClose());
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => {
      finishUpdate({ ...PRODUCT, price: 13_000 });
      await saving;
    });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe('the photo choice', () => {
  it('refuses a file that is not an image and keeps the earlier choice', () => {
    const { result } = openDialog(PRODUCT);
    act(() => result.current.pickPhoto(photoList(photo)));
    act(() => result.current.pickPhoto(photoList(new File(['%PDF'], 'nota.pdf', { type: 'application/pdf' }))));
    expect(window.alert).toHaveBeenCalledWith('Pilih file gambar (PNG, JPG, WebP).');
    expect(result.current.previewUrl).toBe('blob:preview');
    expect(URL.revokeObjectURL).not.toHaveBeenCalled();
  });

  it('releases the preview address when the dialog goes away', () => {
    const { result, unmount } = openDialog(PRODUCT);
    act(() => result.current.pickPhoto(photoList(photo)));
    unmount();
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:preview');
  });
});
