// @vitest-environment jsdom
import { act, cleanup, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Discount } from '@/lib/api/records';
import { COPIED_MARK_MS, useDiscountEditor } from './useDiscountEditor';

vi.mock('@/lib/api/discounts', () => ({ deleteDiscount: vi.fn() }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({ useOrganization: () => ({ organizationChangeKey: 0 }) }));

const discount = (id: number, code: string): Discount => ({ id, name: code, code, type: 'for_all_item', percentage: 10, product_id: null });
const writeText = vi.fn();

beforeEach(() => {
  vi.useFakeTimers();
  writeText.mockReset().mockResolvedValue(undefined);
  Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('copying a code', () => {
  it('marks the latest copied card only, for two seconds from its own copy', async () => {
    const { result } = renderHook(() => useDiscountEditor(vi.fn()));
    await act(() => result.current.copyCode(discount(1, 'HEMAT10')));
    expect(writeText).toHaveBeenLastCalledWith('HEMAT10');
    expect(result.current.copiedId).toBe(1);
    await act(async () => vi.advanceTimersByTime(1_500));
    await act(() => result.current.copyCode(discount(2, 'KOPI20')));
    expect(result.current.copiedId).toBe(2);
    await act(async () => vi.advanceTimersByTime(COPIED_MARK_MS - 1));
    expect(result.current.copiedId).toBe(2);
    await act(async () => vi.advanceTimersByTime(1));
    expect(result.current.copiedId).toBeNull();
  });

  it('changes nothing when the clipboard refuses', async () => {
    writeText.mockRejectedValue(new DOMException('denied', 'NotAllowedError'));
    const { result } = renderHook(() => useDiscountEditor(vi.fn()));
    await act(() => result.current.copyCode(discount(1, 'HEMAT10')));
    expect(result.current.copiedId).toBeNull();
  });
});
