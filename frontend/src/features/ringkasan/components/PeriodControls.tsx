// The period tabs in a strip that scrolls sideways, and the custom range picker beside them.
import { Tabs } from '@heroui/react';
import { useRef } from 'react';
import { DateRangeFields } from '@/components/DateRangeFields';
import { SUMMARY_PERIODS, type SummaryPeriod } from '../summaryPeriods';
import { usePeriodTabScroll } from '../tabScroll';
import type { SummaryDashboard } from '../useSummaryDashboard';

type PeriodControlsProps = Pick<SummaryDashboard, 'period' | 'choosePeriod' | 'custom' | 'chooseRange' | 'pickerOpen' | 'setPickerOpen'>;

// Shown only while the custom period is chosen; it shows the chosen range, also when it is drawn anew
// after the loading skeleton or the error view.
function CustomRangePicker({ custom, chooseRange, pickerOpen, setPickerOpen }: Omit<PeriodControlsProps, 'period' | 'choosePeriod'>) {
  return (
    <DateRangeFields
      label="Periode kustom"
      labelHidden
      calendarLabel="Pilih periode kustom"
      range={custom}
      onChange={(range) => chooseRange(range.start && range.end ? range : null)}
      isOpen={pickerOpen}
      onOpenChange={setPickerOpen}
      className="summary-range-picker"
    />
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
