// @vitest-environment jsdom
import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { SummaryReport } from '@/lib/api/records';
import { SUMMARY_LOAD_FAILED_TEXT, useSummaryDashboard } from './useSummaryDashboard';

const getSummary = vi.hoisted(() => vi.fn());
vi.mock('@/lib/api/summary', () => ({ getSummary }));
const store = vi.hoisted(() => ({ organizationChangeKey: 1, loading: false }));
vi.mock('@/lib/organization/OrganizationProvider', () => ({ useOrganization: () => store }));

const report = (total_revenue: number): SummaryReport => ({
  total_revenue,
  total_profit: 0,
  average_transaction: 0,
  total_expenses: 0,
  chart_data: [],
  top_5_products: [],
  underperforming_products: [],
});

// Answers that the test releases one by one, in any order.
function heldAnswers() {
  const pending: { resolve: (value: SummaryReport) => void; reject: (reason: unknown) => void }[] = [];
  getSummary.mockImplementation(() => new Promise((resolve, reject) => pending.push({ resolve, reject })));
  return pending;
}

beforeEach(() => {
  getSummary.mockReset();
  store.organizationChangeKey = 1;
  store.loading = false;
});

describe('summary dashboard state', () => {
  it('shows the skeleton until the first answer, then keeps old figures on screen while a new period loads', async () => {
    const answers = heldAnswers();
    const { result } = renderHook(() => useSummaryDashboard());
    expect(result.current.showSkeleton).toBe(true);
    expect(getSummary).toHaveBeenLastCalledWith(undefined, undefined);
    await act(async () => answers[0].resolve(report(100)));
    expect(result.current).toMatchObject({ showSkeleton: false, loading: false, summary: report(100) });

    act(() => result.current.choosePeriod('harian'));
    expect(result.current).toMatchObject({ showSkeleton: false, loading: true, summary: report(100) });
    await act(async () => answers[1].resolve(report(7)));
    expect(result.current.summary).toEqual(report(7));
  });

  it('drops an answer for an earlier period that arrives after the newer one', async () => {
    const answers = heldAnswers();
    const { result } = renderHook(() => useSummaryDashboard());
    await act(async () => answers[0].resolve(report(1)));
    act(() => result.current.choosePeriod('bulanan'));
    act(() => result.current.choosePeriod('harian'));
    await act(async () => answers[2].resolve(report(3)));
    await act(async () => answers[1].resolve(report(2)));
    expect(result.current).toMatchObject({ loading: false, summary: report(3) });
  });

  it('brings the skeleton back on a store switch, and a late answer of the old store changes nothing', async () => {
    const answers = heldAnswers();
    const { result, rerender } = renderHook(() => useSummaryDashboard());
    await act(async () => answers[0].resolve(report(1)));
    act(() => result.current.choosePeriod('mingguan'));
    store.organizationChangeKey = 2;
    rerender();
    expect(result.current).toMatchObject({ showSkeleton: true, summary: null });
    await act(async () => answers[1].resolve(report(111)));
    expect(result.current.summary).toBeNull();
    await act(async () => answers[2].resolve(report(222)));
    expect(result.current).toMatchObject({ showSkeleton: false, summary: report(222) });
  });

  it('waits for the store context before asking', async () => {
    store.loading = true;
    getSummary.mockResolvedValue(report(5));
    const { result, rerender } = renderHook(() => useSummaryDashboard());
    expect(getSummary).not.toHaveBeenCalled();
    expect(result.current.showSkeleton).toBe(true);
    store.loading = false;
    rerender();
    await waitFor(() => expect(result.current.summary).toEqual(report(5)));
    expect(getSummary).toHaveBeenCalledTimes(1);
  });

  it.each([
    [
      'its message',
      new Error('Akun Anda tidak memiliki akses admin ke Ringkasan toko ini.'),
      'Akun Anda tidak memiliki akses admin ke Ringkasan toko ini.',
    ],
    ['no message', new Error(''), SUMMARY_LOAD_FAILED_TEXT],
    ['something that is not an error', 'boom', SUMMARY_LOAD_FAILED_TEXT],
  ])('shows a failure with %s, drops the figures, and a retry loads again behind the skeleton', async (_case, failure, text) => {
    const answers = heldAnswers();
    const { result } = renderHook(() => useSummaryDashboard());
    await act(async () => answers[0].resolve(report(9)));
    act(() => result.current.choosePeriod('harian'));
    await act(async () => answers[1].reject(failure));
    expect(result.current).toMatchObject({ error: text, summary: null, loading: false, showSkeleton: false });
    act(() => result.current.retry());
    expect(result.current).toMatchObject({ error: null, showSkeleton: true });
    expect(getSummary).toHaveBeenCalledTimes(3);
    await act(async () => answers[2].resolve(report(4)));
    expect(result.current).toMatchObject({ error: null, summary: report(4) });
  });

  it('asks nothing for a custom period until both dates are chosen, and clears them on another tab', async () => {
    getSummary.mockResolvedValue(report(1));
    const { result } = renderHook(() => useSummaryDashboard());
    await waitFor(() => expect(result.current.loading).toBe(false));
    act(() => result.current.choosePeriod('custom'));
    expect(result.current).toMatchObject({ pickerOpen: true, summary: null, loading: false });
    expect(getSummary).toHaveBeenCalledTimes(1);

    act(() => result.current.chooseRange({ start: '2024-01-01', end: '2024-01-31' }));
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(getSummary).toHaveBeenLastCalledWith('2024-01-01', '2024-01-31');

    act(() => result.current.choosePeriod('semua'));
    expect(result.current).toMatchObject({ custom: { start: '', end: '' }, pickerOpen: false });
  });
});
