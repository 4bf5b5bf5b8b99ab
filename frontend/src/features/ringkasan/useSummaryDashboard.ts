// The dashboard's state: the chosen period and custom dates, and the one summary request they lead to.
// Only the newest load may change the page; a store switch or a retry brings the skeleton back.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { SummaryReport } from '@/lib/api/records';
import { getSummary } from '@/lib/api/summary';
import { useOrganization } from '@/lib/organization/OrganizationProvider';
import { DEFAULT_PERIOD, summaryPeriodRange, type SummaryPeriod } from './summaryPeriods';

export const SUMMARY_LOAD_FAILED_TEXT = 'Ringkasan belum dapat dimuat.';

export interface CustomRange {
  start: string;
  end: string;
}

function failureText(failure: unknown): string {
  return failure instanceof Error && failure.message ? failure.message : SUMMARY_LOAD_FAILED_TEXT;
}

export function useSummaryDashboard() {
  const { organizationChangeKey, loading: storeLoading } = useOrganization();
  const [period, setPeriod] = useState<SummaryPeriod>(DEFAULT_PERIOD);
  const [custom, setCustom] = useState<CustomRange>({ start: '', end: '' });
  const [pickerOpen, setPickerOpen] = useState(false);
  const [loading, setLoading] = useState(true);
  const [initialLoading, setInitialLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [summary, setSummary] = useState<SummaryReport | null>(null);
  const [retries, setRetries] = useState(0);
  const seenStore = useRef<number | null>(null);

  useEffect(() => {
    if (storeLoading) {
      setLoading(true);
      setError(null);
      return;
    }
    if (seenStore.current !== organizationChangeKey) {
      seenStore.current = organizationChangeKey;
      setInitialLoading(true);
      setSummary(null);
    }
    setLoading(true);
    setError(null);
    const range = summaryPeriodRange(period, custom.start, custom.end);
    if (!range) {
      setSummary(null);
      setLoading(false);
      return;
    }
    let cancelled = false;
    getSummary(range.startDate, range.endDate).then(
      (answer) => {
        if (cancelled) return;
        setSummary(answer);
        setInitialLoading(false);
        setLoading(false);
      },
      (failure: unknown) => {
        if (cancelled) return;
        setError(failureText(failure));
        setSummary(null);
        setInitialLoading(false);
        setLoading(false);
      },
    );
    return () => {
      cancelled = true;
    };
  }, [period, custom.start, custom.end, retries, organizationChangeKey, storeLoading]);

  const choosePeriod = useCallback((next: SummaryPeriod) => {
    setPeriod(next);
    if (next === 'custom') {
      setPickerOpen(true);
    } else {
      setCustom({ start: '', end: '' });
      setPickerOpen(false);
    }
  }, []);

  // A cleared picker empties both dates.
  const chooseRange = useCallback((range: CustomRange | null) => setCustom(range ?? { start: '', end: '' }), []);

  const retry = useCallback(() => {
    setInitialLoading(true);
    setRetries((count) => count + 1);
  }, []);

  return {
    period,
    choosePeriod,
    custom,
    chooseRange,
    pickerOpen,
    setPickerOpen,
    summary,
    error,
    loading,
    showSkeleton: loading && initialLoading,
    retry,
  };
}

export type SummaryDashboard = ReturnType<typeof useSummaryDashboard>;
