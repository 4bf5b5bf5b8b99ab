// The period tabs of a list and, for "Kustom", the two typed days of the range with its calendar.
import { Tabs } from '@heroui/react';
import { DateRangeFields } from '@/components/DateRangeFields';
import { PERIOD_PRESETS, type PeriodPreset } from '@/lib/period/periodRange';
import type { PeriodFilter } from '@/lib/period/usePeriodFilter';

export type PeriodSelectorProps = Pick<
  PeriodFilter,
  'preset' | 'selectPreset' | 'customStart' | 'customEnd' | 'setCustomRange' | 'pickerOpen' | 'setPickerOpen'
>;

function CustomRangePicker({
  customStart,
  customEnd,
  setCustomRange,
  pickerOpen,
  setPickerOpen,
}: Omit<PeriodSelectorProps, 'preset' | 'selectPreset'>) {
  return (
    <DateRangeFields
      label="Periode kustom"
      labelHidden
      calendarLabel="Pilih periode kustom"
      range={{ start: customStart, end: customEnd }}
      onChange={({ start, end }) => setCustomRange(start, end)}
      isOpen={pickerOpen}
      onOpenChange={setPickerOpen}
      className="w-full max-w-sm"
    />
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
