// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useStoreDialogs } from './useStoreDialogs';

const api = vi.hoisted(() => ({
  createOrganization: vi.fn(),
  getOrganization: vi.fn(),
  updateOrganization: vi.fn(),
  uploadOrganizationLogo: vi.fn(),
}));
vi.mock('@/lib/api/organizations', () => api);

const STORE = { id: 'store-2', name: 'Cabang', slug: 'cabang', logo: null, metadata: null, createdAt: '' };
const logo = new File(['png'], 'logo.png', { type: 'image/png' });
const files = (...list: File[]) => Object.assign(list, { item: (index: number) => list[index] }) as unknown as FileList;
let alerts: ReturnType<typeof vi.fn>;

beforeEach(() => {
  for (const fn of Object.values(api)) fn.mockReset();
  alerts = vi.fn();
  vi.stubGlobal('alert', alerts);
  let previews = 0;
  URL.createObjectURL = vi.fn(() => `blob:preview-${++previews}`);
  URL.revokeObjectURL = vi.fn();
});
afterEach(() => vi.unstubAllGlobals());

function render() {
  const storesChanged = vi.fn(async () => undefined);
  const view = renderHook(() => useStoreDialogs(storesChanged));
  return { ...view, storesChanged };
}

describe('creating a store with a logo', () => {
  it('creates once: a retry after a failed upload only uploads again, and the list reloads each time', async () => {
    api.createOrganization.mockResolvedValue(STORE);
    api.uploadOrganizationLogo.mockRejectedValueOnce(new Error('Failed to upload logo')).mockResolvedValueOnce({});
    const { result, storesChanged } = render();
    act(() => {
      result.current.create.open();
      result.current.create.setForm({ name: ' Cabang ', description: '' });
      result.current.create.logo.pick(files(logo));
    });
    await act(() => result.current.create.submit());
    expect(alerts).toHaveBeenCalledWith('Failed to upload logo');
    expect(result.current.create.isOpen).toBe(true);
    expect(storesChanged).toHaveBeenCalledTimes(1);

    await act(() => result.current.create.submit());
    expect(api.createOrganization).toHaveBeenCalledTimes(1);
    expect(api.createOrganization).toHaveBeenCalledWith({ name: 'Cabang' });
    expect(api.uploadOrganizationLogo).toHaveBeenCalledTimes(2);
    expect(api.uploadOrganizationLogo).toHaveBeenLastCalledWith('store-2', logo);
    expect(result.current.create.isOpen).toBe(false);
    expect(result.current.create.form).toEqual({ name: '', description: '' });
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:preview-1');
    expect(storesChanged).toHaveBeenCalledTimes(2);
  });

  it('a retry after a failed upload gives the created store what the form holds now', async () => {
    api.createOrganization.mockResolvedValue(STORE);
    api.updateOrganization.mockResolvedValue({ ...STORE, name: 'Cabang Dua' });
    api.uploadOrganizationLogo.mockRejectedValueOnce(new Error('Failed to upload logo')).mockResolvedValueOnce({});
    const { result } = render();
    act(() => {
      result.current.create.open();
      result.current.create.setForm({ name: 'Cabang', description: '' });
      result.current.create.logo.pick(files(logo));
    });
    await act(() => result.current.create.submit());
    act(() => result.current.create.setForm({ name: 'Cabang Dua', description: 'Buka pagi' }));
    await act(() => result.current.create.submit());
    expect(api.createOrganization).toHaveBeenCalledTimes(1);
    expect(api.updateOrganization).toHaveBeenCalledTimes(1);
    const [id, body] = api.updateOrganization.mock.calls[0]!;
    expect(id).toBe('store-2');
    expect(body.name).toBe('Cabang Dua');
    expect(JSON.stringify(body.metadata)).toContain('Buka pagi');
    expect(result.current.create.isOpen).toBe(false);
  });

  it('stays open while the store is being created', async () => {
    let finish!: (store: typeof STORE) => void;
    api.createOrganization.mockReturnValue(new Promise((done) => (finish = done)));
    const { result } = render();
    act(() => {
      result.current.create.open();
      result.current.create.setForm({ name: 'Cabang', description: '' });
    });
    let submitted: Promise<void> = Promise.resolve();
    act(() => void (submitted = result.current.create.submit()));
    act(() => result.current.create.close());
    expect(result.current.create.isOpen).toBe(true);
    expect(result.current.create.form.name).toBe('Cabang');
    finish(STORE);
    await act(() => submitted);
    expect(result.current.create.isOpen).toBe(false);
  });

  it('does nothing for a name of blanks, and shows the fallback text for a failure without one', async () => {
    const { result } = render();
    act(() => result.current.create.setForm({ name: '   ', description: 'x' }));
    await act(() => result.current.create.submit());
    expect(api.createOrganization).not.toHaveBeenCalled();

    api.createOrganization.mockRejectedValue(new Error(''));
    act(() => result.current.create.setForm({ name: 'Toko', description: '' }));
    await act(() => result.current.create.submit());
    expect(alerts).toHaveBeenCalledWith('Gagal menambah toko');
  });

  it('refuses a file that is not an image and keeps the previous choice; the same image twice replaces the preview', () => {
    const { result } = render();
    act(() => result.current.create.logo.pick(files(logo)));
    act(() => result.current.create.logo.pick(files(new File(['x'], 'a.txt', { type: 'text/plain' }))));
    expect(alerts).toHaveBeenCalledWith('Pilih file gambar (PNG, JPG, WebP).');
    expect(result.current.create.preview).toBe('blob:preview-1');
    act(() => result.current.create.logo.pick(files(logo)));
    expect(result.current.create.preview).toBe('blob:preview-2');
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:preview-1');
  });
});

describe('editing a store', () => {
  it('keeps the receipt design written meanwhile: the description goes into the freshly read metadata', async () => {
    api.getOrganization
      .mockResolvedValueOnce({ ...STORE, metadata: 'Deskripsi lama' })
      .mockResolvedValueOnce({ ...STORE, metadata: JSON.stringify({ description: 'Deskripsi lama', receiptDesign: { paperWidth: 80 } }) });
    api.updateOrganization.mockResolvedValue(STORE);
    const { result, storesChanged } = render();
    act(() => result.current.edit.open({ ...STORE, metadata: 'Deskripsi lama' }));
    await vi.waitFor(() => expect(result.current.edit.form.description).toBe('Deskripsi lama'));
    act(() => result.current.edit.setForm({ name: 'Cabang Baru', description: 'Deskripsi baru' }));
    await act(() => result.current.edit.submit());
    const [, body] = api.updateOrganization.mock.calls[0]!;
    expect(body.name).toBe('Cabang Baru');
    expect(JSON.parse(body.metadata)).toEqual({ description: 'Deskripsi baru', receiptDesign: { paperWidth: 80 } });
    expect(result.current.edit.isOpen).toBe(false);
    expect(storesChanged).toHaveBeenCalledTimes(1);
  });

  it('fills the form once per opening: a late fresh record leaves what the user typed', async () => {
    let fresh!: (store: typeof STORE) => void;
    api.getOrganization.mockReturnValue(new Promise((done) => (fresh = done)));
    const { result } = render();
    act(() => result.current.edit.open(STORE));
    act(() => result.current.edit.setForm({ name: 'Cabang Diketik', description: 'baru' }));
    await act(async () => fresh({ ...STORE, name: 'Cabang Server' }));
    expect(result.current.edit.form).toEqual({ name: 'Cabang Diketik', description: 'baru' });
  });

  it('cannot save a blank name, and stays open with the text of a failure', async () => {
    api.getOrganization.mockResolvedValue(STORE);
    api.updateOrganization.mockRejectedValue(new Error('Failed to update organization'));
    const { result } = render();
    act(() => result.current.edit.open(STORE));
    act(() => result.current.edit.setForm({ name: '  ', description: '' }));
    expect(result.current.edit.canSave).toBe(false);
    act(() => result.current.edit.setForm({ name: 'Cabang', description: '' }));
    await act(() => result.current.edit.submit());
    expect(alerts).toHaveBeenCalledWith('Failed to update organization');
    expect(result.current.edit.isOpen).toBe(true);
  });
});
