// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Discount } from '@/lib/api/records';
import { currentCodeDiscount } from './discountRules';
import { useDiscount } from './useDiscount';

const getDiscountByCode = vi.hoisted(() => vi.fn());
vi.mock('@/lib/api/discounts', () => ({ getDiscountByCode }));

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const discount = (code: string, percentage: number): Discount => ({
  id: percentage,
  name: code,
  code,
  type: 'for_all_item',
  percentage,
  product_id: null,
});
const settle = () => act(async () => {});

beforeEach(() => {
  vi.useFakeTimers();
  getDiscountByCode.mockReset();
});
afterEach(() => vi.useRealTimers());

describe('code lookup', () => {
  it('looks the trimmed code up once, 500 ms after the last change', async () => {
    getDiscountByCode.mockResolvedValue(discount('HEMAT', 10));
    const { result } = renderHook(() => useDiscount());
    act(() => result.current.setCode('HE'));
    await act(async () => vi.advanceTimersByTime(300));
    act(() => result.current.setCode(' HEMAT '));
    await act(async () => vi.advanceTimersByTime(499));
    expect(getDiscountByCode).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTime(1));
    await settle();
    expect(getDiscountByCode.mock.calls).toEqual([['HEMAT']]);
    expect(currentCodeDiscount(result.current.discount)?.percentage).toBe(10);
    expect(result.current.discount.lookingUp).toBe(false);
  });

  it('keeps the newer code when an older answer arrives last', async () => {
    const first = deferred<Discount>();
    const second = deferred<Discount>();
    getDiscountByCode.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    const { result } = renderHook(() => useDiscount());
    act(() => result.current.setCode('A'));
    await act(async () => vi.advanceTimersByTime(500));
    act(() => result.current.setCode('B'));
    await act(async () => vi.advanceTimersByTime(500));
    await act(async () => second.resolve(discount('B', 20)));
    await act(async () => first.resolve(discount('A', 90)));
    expect(result.current.discount.found?.code).toBe('B');
    expect(currentCodeDiscount(result.current.discount)?.percentage).toBe(20);
    expect(result.current.discount.lookingUp).toBe(false);
  });

  it('drops an answer for a code edited before the next lookup started', async () => {
    const first = deferred<Discount>();
    getDiscountByCode.mockReturnValueOnce(first.promise);
    const { result } = renderHook(() => useDiscount());
    act(() => result.current.setCode('HEMAT10'));
    await act(async () => vi.advanceTimersByTime(500));
    act(() => result.current.setCode('HEMAT50'));
    await act(async () => first.resolve(discount('HEMAT10', 10)));
    expect(result.current.discount.found).toBeNull();
    expect(result.current.discount.lookingUp).toBe(false);
  });

  it('keeps a running lookup when the mode already shown is chosen again', async () => {
    const pending = deferred<Discount>();
    getDiscountByCode.mockReturnValueOnce(pending.promise);
    const { result } = renderHook(() => useDiscount());
    act(() => result.current.setCode('HEMAT50'));
    await act(async () => vi.advanceTimersByTime(500));
    act(() => result.current.setMode('kode'));
    await act(async () => pending.resolve(discount('HEMAT50', 50)));
    expect(currentCodeDiscount(result.current.discount)?.percentage).toBe(50);
    expect(result.current.discount.lookingUp).toBe(false);
  });

  it('shows the failure text for an unknown code and clears it with an empty code', async () => {
    getDiscountByCode.mockRejectedValue(new Error('Failed to fetch discount by code'));
    const { result } = renderHook(() => useDiscount());
    act(() => result.current.setCode('SALAH'));
    await act(async () => vi.advanceTimersByTime(500));
    await settle();
    expect(result.current.discount.lookupError).toBe('Kode diskon tidak valid');
    act(() => result.current.setCode('  '));
    await act(async () => vi.advanceTimersByTime(500));
    expect(result.current.discount.lookupError).toBe('');
    expect(getDiscountByCode).toHaveBeenCalledTimes(1);
  });

  it('switching to direct clears the code; a reset drops a running lookup', async () => {
    const pending = deferred<Discount>();
    getDiscountByCode.mockReturnValueOnce(pending.promise);
    const { result } = renderHook(() => useDiscount());
    act(() => result.current.setCode('HEMAT'));
    await act(async () => vi.advanceTimersByTime(500));
    act(() => result.current.resetDiscount());
    await act(async () => pending.resolve(discount('HEMAT', 10)));
    expect(result.current.discount).toMatchObject({ code: '', found: null, lookingUp: false });

    act(() => result.current.setCode('LAIN'));
    act(() => result.current.setMode('direct'));
    expect(result.current.discount).toMatchObject({ mode: 'direct', code: '', found: null, lookupError: '' });
    act(() => result.current.setValue(15));
    act(() => result.current.setMode('kode'));
    expect(result.current.discount).toMatchObject({ mode: 'kode', value: 0 });
    await act(async () => vi.advanceTimersByTime(1000));
    expect(getDiscountByCode).toHaveBeenCalledTimes(1);
  });
});
