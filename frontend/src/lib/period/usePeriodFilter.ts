// State of a list's period filter: the preset, the custom dates and whether their picker is open.
// The range is worked out again only when the preset or the custom dates change, so "today" is the
// day the page was opened or the filter last changed.
import { useCallback, useMemo, useState } from 'react';
import { DEFAULT_PERIOD, periodHeadingSuffix, periodLabel, periodRange, type PeriodPreset, type PeriodRange } from './periodRange';

export interface PeriodFilter {
  preset: PeriodPreset;
  customStart: string;
  customEnd: string;
  pickerOpen: boolean;
  range: PeriodRange;
  label: string;
  headingSuffix: string;
  selectPreset: (preset: PeriodPreset) => void;
  setCustomRange: (start: string, end: string) => void;
  setPickerOpen: (open: boolean) => void;
}

export function usePeriodFilter(initial: PeriodPreset = DEFAULT_PERIOD): PeriodFilter {
  const [preset, setPreset] = useState<PeriodPreset>(initial);
  const [customStart, setCustomStart] = useState('');
  const [customEnd, setCustomEnd] = useState('');
  const [pickerOpen, setPickerOpen] = useState(false);

  const range = useMemo(() => periodRange(preset, customStart, customEnd), [preset, customStart, customEnd]);
  const label = preset === 'semua' || preset === 'kustom' ? '' : periodLabel(range);

  // Every preset but `semua` forgets the custom dates, so `semua` and back to `kustom` keeps them.
  const selectPreset = useCallback((next: PeriodPreset) => {
    setPreset(next);
    setPickerOpen(next === 'kustom');
    if (next !== 'semua' && next !== 'kustom') {
      setCustomStart('');
      setCustomEnd('');
    }
  }, []);

  const setCustomRange = useCallback((start: string, end: string) => {
    setCustomStart(start);
    setCustomEnd(end);
  }, []);

  return {
    preset,
    customStart,
    customEnd,
    pickerOpen,
    range,
    label,
    headingSuffix: periodHeadingSuffix(preset, label),
    selectPreset,
    setCustomRange,
    setPickerOpen,
  };
}
