// The period tabs in a strip that scrolls sideways, and the custom range picker beside them.
import { DateField, DateRangePicker, I18nProvider, Label, RangeCalendar, Tabs } from '@heroui/react';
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
        <DateField.Group fullWidth>
          <DateField.InputContainer>
            <DateField.Input slot="start">{(segment) => <DateField.Segment segment={segment} />}</DateField.Input>
            <DateRangePicker.RangeSeparator />
            <DateField.Input slot="end">{(segment) => <DateField.Segment segment={segment} />}</DateField.Input>
          </DateField.InputContainer>
          <DateField.Suffix>
            <DateRangePicker.Trigger>
              <DateRangePicker.TriggerIndicator />
            </DateRangePicker.Trigger>
          </DateField.Suffix>
        </DateField.Group>
        <DateRangePicker.Popover>
          <RangeCalendar aria-label="Pilih periode kustom">
            <RangeCalendar.Header>
              <RangeCalendar.YearPickerTrigger>
                <RangeCalendar.YearPickerTriggerHeading />
                <RangeCalendar.YearPickerTriggerIndicator />
              </RangeCalendar.YearPickerTrigger>
              <RangeCalendar.NavButton slot="previous" />
              <RangeCalendar.NavButton slot="next" />
            </RangeCalendar.Header>
            <RangeCalendar.Grid>
              <RangeCalendar.GridHeader>{(day) => <RangeCalendar.HeaderCell>{day}</RangeCalendar.HeaderCell>}</RangeCalendar.GridHeader>
              <RangeCalendar.GridBody>{(date) => <RangeCalendar.Cell date={date} />}</RangeCalendar.GridBody>
            </RangeCalendar.Grid>
            <RangeCalendar.YearPickerGrid>
              <RangeCalendar.YearPickerGridBody>
                {({ year }) => <RangeCalendar.YearPickerCell year={year} />}
              </RangeCalendar.YearPickerGridBody>
            </RangeCalendar.YearPickerGrid>
          </RangeCalendar>
        </DateRangePicker.Popover>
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
