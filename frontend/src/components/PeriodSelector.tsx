// The period tabs of a list and, for "Kustom", the two-field date range with its calendar.
import { DateRangePicker, I18nProvider, Tabs } from '@heroui/react';
import { RangeCalendarPopover, RangeFields } from '@/components/RangePickerParts';
import { parseDate, type CalendarDate } from '@internationalized/date';
import { PERIOD_PRESETS, type PeriodPreset } from '@/lib/period/periodRange';
import type { PeriodFilter } from '@/lib/period/usePeriodFilter';

export type PeriodSelectorProps = Pick<
  PeriodFilter,
  'preset' | 'selectPreset' | 'customStart' | 'customEnd' | 'setCustomRange' | 'pickerOpen' | 'setPickerOpen'
>;

function calendarDate(text: string): CalendarDate | null {
  try {
    return text ? parseDate(text) : null;
  } catch {
    return null;
  }
}

function CustomRangePicker({
  customStart,
  customEnd,
  setCustomRange,
  pickerOpen,
  setPickerOpen,
}: Omit<PeriodSelectorProps, 'preset' | 'selectPreset'>) {
  const start = calendarDate(customStart);
  const end = calendarDate(customEnd);
  return (
    <I18nProvider locale="id-ID">
      <DateRangePicker
        aria-label="Periode kustom"
        value={start && end ? { start, end } : null}
        onChange={(range) => (range ? setCustomRange(range.start.toString(), range.end.toString()) : setCustomRange('', ''))}
        isOpen={pickerOpen}
        onOpenChange={setPickerOpen}
        className="w-full max-w-sm"
      >
        <RangeFields />
        <RangeCalendarPopover />
      </DateRangePicker>
    </I18nProvider>
  );
}

export function PeriodSelector(props: PeriodSelectorProps) {
  const { preset, selectPreset } = props;
  // Each tab controls a panel of its own (a tab naming a panel that is not there is invalid); only
  // "Kustom" has something in it, the range picker.
  return (
    <Tabs selectedKey={preset} onSelectionChange={(key) => selectPreset(key as PeriodPreset)} className="flex flex-col">
      <div className="overflow-x-auto">
        <Tabs.ListContainer>
          <Tabs.List aria-label="Periode Waktu">
            {PERIOD_PRESETS.map(({ id, label }) => (
              <Tabs.Tab key={id} id={id} className="whitespace-nowrap">
                {label}
                <Tabs.Indicator />
              </Tabs.Tab>
            ))}
          </Tabs.List>
        </Tabs.ListContainer>
      </div>
      {PERIOD_PRESETS.map(({ id }) => (
        <Tabs.Panel key={id} id={id} className={id === 'kustom' ? 'px-0 pb-0 pt-2' : 'p-0'}>
          {id === 'kustom' ? <CustomRangePicker {...props} /> : null}
        </Tabs.Panel>
      ))}
    </Tabs>
  );
}
