// The period tabs in a strip that scrolls sideways, and the custom range picker beside them.
import { DateRangePicker, I18nProvider, Label, Tabs } from '@heroui/react';
import { RangeCalendarPopover, RangeFields } from '@/components/RangePickerParts';
import { useRef } from 'react';
import { SUMMARY_PERIODS, type SummaryPeriod } from '../summaryPeriods';
import { usePeriodTabScroll } from '../tabScroll';
import type { SummaryDashboard } from '../useSummaryDashboard';

type PeriodControlsProps = Pick<SummaryDashboard, 'period' | 'choosePeriod' | 'chooseRange' | 'pickerOpen' | 'setPickerOpen'>;

function CustomRangePicker({ chooseRange, pickerOpen, setPickerOpen }: Omit<PeriodControlsProps, 'period' | 'choosePeriod'>) {
  // Shown only while the custom period is chosen, so it starts empty each time that tab is chosen.
  return (
    <I18nProvider locale="id-ID">
      <DateRangePicker
        className="summary-range-picker"
        isOpen={pickerOpen}
        onOpenChange={setPickerOpen}
        onChange={(range) => chooseRange(range ? { start: range.start.toString(), end: range.end.toString() } : null)}
      >
        <Label className="sr-only">Periode kustom</Label>
        <RangeFields fullWidth />
        <RangeCalendarPopover />
      </DateRangePicker>
    </I18nProvider>
  );
}

export function PeriodControls({ period, choosePeriod, ...picker }: PeriodControlsProps) {
  const stripRef = useRef<HTMLDivElement>(null);
  usePeriodTabScroll(stripRef, period);
  return (
    <div className="summary-period-controls">
      {period === 'custom' ? <CustomRangePicker {...picker} /> : null}
      <Tabs selectedKey={period} onSelectionChange={(key) => choosePeriod(key as SummaryPeriod)} className="min-w-0">
        <div ref={stripRef} className="summary-tabs">
          <Tabs.List aria-label="Periode Waktu" className="summary-tabs__list">
            {SUMMARY_PERIODS.map(({ key, label }) => (
              <Tabs.Tab key={key} id={key} className={key === 'custom' ? 'summary-tabs__tab summary-tabs__tab--end' : 'summary-tabs__tab'}>
                {label}
                <Tabs.Indicator />
              </Tabs.Tab>
            ))}
          </Tabs.List>
        </div>
      </Tabs>
    </div>
  );
}
