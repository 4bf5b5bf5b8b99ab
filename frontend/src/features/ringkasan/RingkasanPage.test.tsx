// @vitest-environment jsdom
// A period that fails to load keeps the period controls on screen, and the custom range picker shows
// the chosen range whenever it is drawn again.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { PeriodControls } from './components/PeriodControls';
import RingkasanPage from './RingkasanPage';
import type { SummaryDashboard } from './useSummaryDashboard';

const dashboard = vi.hoisted(() => ({ current: null as unknown as SummaryDashboard }));
vi.mock('./useSummaryDashboard', () => ({ useSummaryDashboard: () => dashboard.current }));

// jsdom lacks what the tab strip calls: animations of its indicator and scrolling a tab into view.
Element.prototype.getAnimations ??= () => [];
Element.prototype.scrollIntoView ??= () => {};

afterEach(cleanup);

function failed(choosePeriod: (period: string) => void): SummaryDashboard {
  return {
    period: 'semua',
    choosePeriod,
    custom: { start: '', end: '' },
    chooseRange: () => {},
    pickerOpen: false,
    setPickerOpen: () => {},
    summary: null,
    error: 'Gagal memuat ringkasan',
    loading: false,
    showSkeleton: false,
    retry: () => {},
  } as SummaryDashboard;
}

describe('the dashboard after a failed period', () => {
  it('keeps the period tabs beside the error, and another period can be chosen', () => {
    const choosePeriod = vi.fn();
    dashboard.current = failed(choosePeriod);
    render(<RingkasanPage />);
    expect(screen.getByRole('alert').textContent).toBe('Gagal memuat ringkasan');
    const tabs = screen.getByRole('tablist', { name: 'Periode Waktu' });
    fireEvent.click(within(tabs).getByRole('tab', { name: 'Harian' }));
    expect(choosePeriod).toHaveBeenCalledWith('harian');
  });
});

describe('the custom range picker', () => {
  it('shows the chosen range when drawn anew', () => {
    const props = {
      period: 'custom' as const,
      choosePeriod: () => {},
      custom: { start: '2026-12-01', end: '2026-12-14' },
      chooseRange: () => {},
      pickerOpen: false,
      setPickerOpen: () => {},
    };
    render(<PeriodControls {...props} />);
    const group = screen.getByRole('group', { name: 'Periode kustom' });
    const values = within(group)
      .getAllByRole('textbox')
      .map((field) => (field as HTMLInputElement).value);
    expect(values).toEqual(['01/12/2026', '14/12/2026']);
  });
});
