// @vitest-environment jsdom
import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Product } from '@/lib/api/records';
import { testFontsFor } from './testFonts';
import { product } from './testRows';
import { useProductExport } from './useListExport';

const pageProducts = vi.hoisted(() => vi.fn());
const saveDownload = vi.hoisted(() => vi.fn());
vi.mock('@/lib/api/products', () => ({ pageProducts }));
vi.mock('./saveDownload', () => ({ saveDownload }));
// The page fetches the report fonts from the build's assets; here they come from the installed package.
vi.mock('./pdfFonts', () => ({ loadPdfFonts: async (codePoints: Iterable<number>) => testFontsFor(codePoints) }));

// A product list of `size` rows served in the pages asked for; rows are made only when asked.
function serveProducts(size: number) {
  pageProducts.mockImplementation(async ({ offset, limit }: { offset: number; limit: number }) => ({
    data: Array.from({ length: Math.max(0, Math.min(limit, size - offset)) }, (_, index): Product => product({ id: offset + index + 1 })),
    total: size,
    offset,
    limit,
    summary: { total: size },
  }));
}

beforeEach(() => {
  pageProducts.mockReset();
  saveDownload.mockReset();
});

describe('a whole product list as CSV', () => {
  it('writes exactly 100,000 rows', async () => {
    serveProducts(100_000);
    const { result } = renderHook(() => useProductExport('toko|', { search: 'kopi' }));
    act(() => result.current.startExport('csv'));
    await waitFor(() => expect(result.current.exporting).toBe(false), { timeout: 30_000 });
    expect(result.current.exportError).toBe('');
    expect(pageProducts).toHaveBeenCalledTimes(1000);
    expect(pageProducts.mock.calls[0][0]).toMatchObject({ offset: 0, limit: 100, search: 'kopi' });
    expect(pageProducts.mock.calls[0][0].signal).toBeInstanceOf(AbortSignal);
    const [parts, type, name] = saveDownload.mock.calls[0];
    const text = new TextDecoder().decode(new Uint8Array(await new Blob(parts).arrayBuffer()));
    expect(text.split('\n')).toHaveLength(100_001);
    expect(type).toBe('text/csv;charset=utf-8;');
    expect(name).toMatch(/^produk_\d{4}-\d{2}-\d{2}\.csv$/);
  });

  it('refuses 100,001 rows with the text for a too large list and writes nothing', async () => {
    serveProducts(100_001);
    const { result } = renderHook(() => useProductExport('toko|', { search: '' }));
    act(() => result.current.startExport('xlsx'));
    await waitFor(() => expect(result.current.exporting).toBe(false));
    expect(result.current.exportError).toBe('Laporan terlalu besar. Pilih periode atau pencarian yang lebih spesifik.');
    expect(saveDownload).not.toHaveBeenCalled();
  });

  it('tells the rows read so far while it reads', async () => {
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    serveProducts(250);
    const serve = pageProducts.getMockImplementation()!;
    pageProducts.mockImplementation(async (options: { offset: number }) => {
      if (options.offset === 200) await held;
      return serve(options);
    });
    const { result } = renderHook(() => useProductExport('toko|', { search: '' }));
    act(() => result.current.startExport('csv'));
    await waitFor(() => expect(result.current.progress).toEqual({ read: 200, total: 250 }));
    await act(async () => release());
    await waitFor(() => expect(result.current.exporting).toBe(false));
    expect(result.current.progress).toBeNull();
    expect(saveDownload).toHaveBeenCalledTimes(1);
  });

  it('writes no file when the search changes during the read', async () => {
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    serveProducts(250);
    const serve = pageProducts.getMockImplementation()!;
    pageProducts.mockImplementation(async (options: { offset: number }) => {
      if (options.offset === 100) await held;
      return serve(options);
    });
    const { result, rerender } = renderHook(({ search }) => useProductExport(`toko|${search}`, { search }), {
      initialProps: { search: '' },
    });
    act(() => result.current.startExport('pdf'));
    await waitFor(() => expect(pageProducts).toHaveBeenCalledTimes(2));
    rerender({ search: 'teh' });
    await act(async () => release());
    expect(result.current).toMatchObject({ exporting: false, exportError: '' });
    expect(saveDownload).not.toHaveBeenCalled();
  });
});

describe('an export after a failed one', () => {
  it.each([['csv'], ['xlsx'], ['pdf']])('%s: the failure text goes when the next export succeeds', async (format) => {
    serveProducts(3);
    const serve = pageProducts.getMockImplementation()!;
    pageProducts.mockImplementationOnce(async () => {
      throw new Error('Failed to fetch products');
    });
    const { result } = renderHook(() => useProductExport('toko|', { search: '' }));
    act(() => result.current.startExport(format));
    await waitFor(() => expect(result.current.exportError).toBe('Failed to fetch products'));
    pageProducts.mockImplementation(serve);
    act(() => result.current.startExport(format));
    await waitFor(() => expect(saveDownload).toHaveBeenCalledTimes(1));
    await waitFor(() => expect(result.current.exporting).toBe(false));
    expect(result.current.exportError).toBe('');
  });
});

describe('the count of characters a PDF could not show', () => {
  // Bubble tea is newer than every emoji the report fonts have; the coffee cup is drawn by one of them.
  const names = ['Boba 🧋', 'Kopi ☕', 'Teh 🧋'];

  it('is told after the PDF, and goes with the next export and with another list', async () => {
    pageProducts.mockImplementation(async ({ offset }: { offset: number }) => ({
      data: offset === 0 ? names.map((name, index) => product({ id: index + 1, name })) : [],
      total: names.length,
      offset,
      limit: 100,
      summary: { total: names.length },
    }));
    const { result, rerender } = renderHook(({ key }) => useProductExport(key, { search: '' }), { initialProps: { key: 'toko|' } });
    act(() => result.current.startExport('pdf'));
    await waitFor(() => expect(result.current.exporting).toBe(false));
    expect(result.current).toMatchObject({ exportError: '', missingCharacters: 2 });

    act(() => result.current.startExport('csv'));
    expect(result.current.missingCharacters).toBe(0);
    await waitFor(() => expect(saveDownload).toHaveBeenCalledTimes(2));
    await waitFor(() => expect(result.current.exporting).toBe(false));
    expect(result.current.missingCharacters).toBe(0);

    act(() => result.current.startExport('pdf'));
    await waitFor(() => expect(saveDownload).toHaveBeenCalledTimes(3));
    await waitFor(() => expect(result.current.missingCharacters).toBe(2));
    rerender({ key: 'toko|teh' });
    expect(result.current.missingCharacters).toBe(0);
  });
});
