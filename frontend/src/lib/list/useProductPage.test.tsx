// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PageOptions } from '@/lib/api/readResourcePage';
import { useProductPage } from './useProductPage';

const pageProducts = vi.hoisted(() => vi.fn());
vi.mock('@/lib/api/products', () => ({ pageProducts }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({
  useOrganization: () => ({ organizationChangeKey: 0 }),
}));

beforeEach(() => {
  vi.useFakeTimers();
  pageProducts.mockReset();
  pageProducts.mockImplementation(async ({ offset, limit }: PageOptions) => ({
    data: [`row-${offset}`],
    total: 60,
    offset,
    limit,
    summary: { total: 60 },
  }));
});
afterEach(() => vi.useRealTimers());

const settle = () => act(async () => {});

describe('useProductPage', () => {
  it('returns to page 1 at once and waits for the settled search', async () => {
    const { result } = renderHook(() => useProductPage());
    await settle();
    act(() => result.current.setCurrentPage(3));
    await settle();
    expect(pageProducts).toHaveBeenLastCalledWith(expect.objectContaining({ offset: 24, limit: 12, view: 'catalog' }));
    const calls = pageProducts.mock.calls.length;

    act(() => result.current.setSearch('  kopi'));
    expect(result.current.currentPage).toBe(1);
    expect(result.current.loading).toBe(true);
    await act(async () => vi.advanceTimersByTime(200));
    act(() => result.current.setSearch('  kopi susu '));
    await act(async () => vi.advanceTimersByTime(200));
    expect(result.current.loading).toBe(true);
    expect(pageProducts).toHaveBeenCalledTimes(calls);

    await act(async () => vi.advanceTimersByTime(50));
    await settle();
    expect(pageProducts).toHaveBeenCalledTimes(calls + 1);
    expect(pageProducts).toHaveBeenLastCalledWith(expect.objectContaining({ offset: 0, search: 'kopi susu' }));
    expect(result.current).toMatchObject({ loading: false, search: '  kopi susu ', data: ['row-0'] });
  });

  it('counts the delay from the last change of the trimmed text', async () => {
    const { result } = renderHook(() => useProductPage());
    await settle();
    const calls = pageProducts.mock.calls.length;

    act(() => result.current.setSearch('teh'));
    await act(async () => vi.advanceTimersByTime(200));
    // Only a space more: the running delay goes on.
    act(() => result.current.setSearch('teh '));
    await act(async () => vi.advanceTimersByTime(50));
    await settle();
    expect(pageProducts).toHaveBeenCalledTimes(calls + 1);
    expect(pageProducts).toHaveBeenLastCalledWith(expect.objectContaining({ search: 'teh' }));

    expect(result.current).toMatchObject({ loading: false, search: 'teh ', data: ['row-0'] });
  });

  it('sends the settled search from the task of its delay', async () => {
    // Only the delay's timers are faked: a render React leaves for a later task has not run when the
    // timer's task ends.
    vi.useRealTimers();
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { result } = renderHook(() => useProductPage());
    await settle();
    const calls = pageProducts.mock.calls.length;

    act(() => result.current.setSearch('gula'));
    vi.advanceTimersByTime(250);
    expect(pageProducts).toHaveBeenCalledTimes(calls + 1);
    expect(pageProducts).toHaveBeenLastCalledWith(expect.objectContaining({ offset: 0, search: 'gula' }));
    await settle();
    expect(result.current).toMatchObject({ loading: false, data: ['row-0'] });
  });

  it('asks for the selector view only when told to', async () => {
    renderHook(() => useProductPage({ view: 'selector', limit: 5 }));
    await settle();
    expect(pageProducts).toHaveBeenLastCalledWith(expect.objectContaining({ view: 'selector', limit: 5, search: '' }));
  });
});
