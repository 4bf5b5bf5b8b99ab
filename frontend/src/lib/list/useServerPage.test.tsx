// @vitest-environment jsdom
import { act, renderHook, waitFor } from '@testing-library/react';
import { useLayoutEffect } from 'react';
import { describe, expect, it } from 'vitest';
import type { PageResult } from '@/lib/api/records';
import { useServerPage, type PageRequest } from './useServerPage';

interface Pending {
  request: PageRequest;
  resolve: (result: PageResult<string, null>) => void;
  reject: (failure: unknown) => void;
}

// A reader whose answers the test releases by hand, in any order.
function manualReader() {
  const pending: Pending[] = [];
  const readPage = (request: PageRequest) =>
    new Promise<PageResult<string, null>>((resolve, reject) => pending.push({ request, resolve, reject }));
  const answer = (index: number, total: number, rows: string[]) =>
    act(async () => {
      const { request } = pending[index];
      pending[index].resolve({ data: rows, total, offset: request.offset, limit: request.limit, summary: null });
    });
  return { pending, readPage, answer };
}

describe('useServerPage', () => {
  it('drops a slow answer for an older page that arrives after the newer one', async () => {
    const reader = manualReader();
    const { result } = renderHook(() => useServerPage({ scope: 'x', limit: 10, readPage: reader.readPage }));
    await reader.answer(0, 50, ['p1']);
    act(() => result.current.setCurrentPage(2));
    act(() => result.current.setCurrentPage(3));
    await waitFor(() => expect(reader.pending).toHaveLength(3));
    expect(reader.pending[1].request.signal.aborted).toBe(true);
    await reader.answer(2, 50, ['p3']);
    await reader.answer(1, 50, ['p2-late']);
    expect(result.current.data).toEqual(['p3']);
    expect(result.current.currentPage).toBe(3);
    expect(result.current.loading).toBe(false);
  });

  it('treats a cancelled request as no error', async () => {
    const reader = manualReader();
    const { result } = renderHook(() => useServerPage({ scope: 'x', limit: 10, readPage: reader.readPage }));
    act(() => result.current.setCurrentPage(2));
    await waitFor(() => expect(reader.pending).toHaveLength(2));
    await act(async () => reader.pending[0].reject(new DOMException('Aborted', 'AbortError')));
    await reader.answer(1, 30, ['p2']);
    expect(result.current.error).toBe('');
    expect(result.current.data).toEqual(['p2']);
  });

  it('moves to the last page when the list shrank and never shows the empty page', async () => {
    const reader = manualReader();
    const { result } = renderHook(() => useServerPage({ scope: 'x', limit: 10, readPage: reader.readPage }));
    await reader.answer(0, 40, ['p1']);
    act(() => result.current.setCurrentPage(4));
    await waitFor(() => expect(reader.pending).toHaveLength(2));
    expect(reader.pending[1].request.offset).toBe(30);
    await reader.answer(1, 15, []);
    await waitFor(() => expect(reader.pending).toHaveLength(3));
    expect(result.current.currentPage).toBe(2);
    expect(result.current.loading).toBe(true);
    expect(reader.pending[2].request).toMatchObject({ offset: 10, limit: 10 });
    await reader.answer(2, 15, ['p2']);
    expect(result.current.data).toEqual(['p2']);
    expect(result.current.totalPages).toBe(2);
  });

  it('returns to page 1 when the scope changes and drops the old scope answer', async () => {
    const reader = manualReader();
    const { result, rerender } = renderHook(({ scope }) => useServerPage({ scope, limit: 10, readPage: reader.readPage }), {
      initialProps: { scope: ['store-1', ''] },
    });
    await reader.answer(0, 50, ['a1']);
    act(() => result.current.setCurrentPage(3));
    await waitFor(() => expect(reader.pending).toHaveLength(2));
    rerender({ scope: ['store-2', ''] });
    expect(result.current.currentPage).toBe(1);
    expect(result.current.data).toEqual([]);
    await waitFor(() => expect(reader.pending).toHaveLength(3));
    await reader.answer(1, 50, ['a3-late']);
    expect(result.current.data).toEqual([]);
    await reader.answer(2, 5, ['b1']);
    expect(result.current.data).toEqual(['b1']);
  });

  it('shows a new scope as loading from its first render, never as an empty list', async () => {
    const reader = manualReader();
    // What each committed render (the one that reaches the screen) held.
    const renders: { loading: boolean; total: number; error: string }[] = [];
    const { rerender } = renderHook(
      ({ scope }) => {
        const page = useServerPage({ scope, limit: 10, readPage: reader.readPage });
        useLayoutEffect(() => {
          renders.push({ loading: page.loading, total: page.total, error: page.error });
        });
        return page;
      },
      { initialProps: { scope: 'a' } },
    );
    await act(async () => reader.pending[0].reject(new Error('Server sibuk')));
    expect(renders.at(-1)).toEqual({ loading: false, total: 0, error: 'Server sibuk' });
    const before = renders.length;
    rerender({ scope: 'b' });
    expect(renders.slice(before).every((render) => render.loading && render.error === '')).toBe(true);
    await reader.answer(1, 5, ['b1']);
    expect(renders.at(-1)).toEqual({ loading: false, total: 5, error: '' });
  });

  it('counts a page switched on as loading in every render until its answer, never as an empty list', async () => {
    const reader = manualReader();
    const renders: { loading: boolean; total: number }[] = [];
    const { rerender } = renderHook(
      ({ enabled }) => {
        const page = useServerPage({ scope: 'kopi', limit: 10, readPage: reader.readPage, enabled });
        useLayoutEffect(() => {
          renders.push({ loading: page.loading, total: page.total });
        });
        return page;
      },
      { initialProps: { enabled: false } },
    );
    expect(renders.at(-1)).toEqual({ loading: false, total: 0 });
    const before = renders.length;
    rerender({ enabled: true });
    expect(renders.slice(before).every((render) => render.loading)).toBe(true);
    await reader.answer(0, 1, ['Kopi Susu']);
    expect(renders.at(-1)).toEqual({ loading: false, total: 1 });
  });

  it('reports a failure with its text, or the fixed text when it has none', async () => {
    const reader = manualReader();
    const { result } = renderHook(() => useServerPage({ scope: 'x', limit: 10, readPage: reader.readPage }));
    await act(async () => reader.pending[0].reject(new Error('Server sibuk')));
    expect(result.current).toMatchObject({ error: 'Server sibuk', loading: false });
    act(() => result.current.refresh());
    await waitFor(() => expect(reader.pending).toHaveLength(2));
    await act(async () => reader.pending[1].reject(new Error('')));
    expect(result.current.error).toBe('Data belum dapat dimuat. Silakan coba lagi.');
  });

  it('never goes below page 1 and reads nothing while disabled', async () => {
    const reader = manualReader();
    const { result } = renderHook(() => useServerPage({ scope: 'x', limit: 10, readPage: reader.readPage, enabled: false }));
    act(() => result.current.setCurrentPage((page) => page - 5));
    expect(result.current).toMatchObject({ currentPage: 1, loading: false, data: [], total: 0 });
    expect(reader.pending).toHaveLength(0);
  });
});
