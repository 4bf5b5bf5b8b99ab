// A custom period: its first and last day typed day first ("01/12/2026 – 31/12/2026"), or picked on the
// range calendar behind the button beside them. The caller hears of a range only once both days are
// readable and in order, and of none while either is empty, half typed or after the other.
import { Button, I18nProvider, Popover, RangeCalendar } from '@heroui/react';
import { useId } from 'react';
import { LuCalendar } from 'react-icons/lu';
import { CALENDAR_LOCALE, calendarDate } from '@/components/form/CalendarButton';
import { DateTextField } from '@/components/form/DateTextField';
import { useHeldParts } from '@/components/form/useHeldParts';

export const RANGE_START_LABEL = 'Tanggal mulai';
export const RANGE_END_LABEL = 'Tanggal akhir';
export const RANGE_REVERSED = 'Tanggal akhir tidak boleh sebelum tanggal mulai.';

export interface DateRange {
  start: string;
  end: string;
}

export interface DateRangeFieldsProps {
  label: string;
  calendarLabel: string;
  // Both ends, or both empty.
  range: DateRange;
  onChange: (range: DateRange) => void;
  isOpen: boolean;
  onOpenChange: (open: boolean) => void;
  className?: string;
  labelHidden?: boolean;
}

const split = (value: string): DateRange => {
  const [start = '', end = ''] = value.split('/');
  return { start, end };
};
const joined = ({ start, end }: DateRange) => (start && end && start <= end ? `${start}/${end}` : '');

function RangeCalendarView({ label, range, onPick }: { label: string; range: DateRange; onPick: (range: DateRange) => void }) {
  const start = calendarDate(range.start);
  const end = calendarDate(range.end);
  return (
    <I18nProvider locale={CALENDAR_LOCALE}>
      <RangeCalendar
        aria-label={label}
        value={start && end && start.compare(end) <= 0 ? { start, end } : null}
        onChange={(picked) => onPick({ start: picked.start.toString(), end: picked.end.toString() })}
      >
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
          <RangeCalendar.YearPickerGridBody>{({ year }) => <RangeCalendar.YearPickerCell year={year} />}</RangeCalendar.YearPickerGridBody>
        </RangeCalendar.YearPickerGrid>
      </RangeCalendar>
    </I18nProvider>
  );
}

export function DateRangeFields({ label, calendarLabel, range, onChange, isOpen, onOpenChange, className, labelHidden }: DateRangeFieldsProps) {
  const labelId = useId();
  const [parts, change] = useHeldParts(joined(range), split, joined, (value) => onChange(split(value)));
  const reversed = Boolean(parts.start && parts.end && parts.start > parts.end);
  return (
    <div role="group" aria-labelledby={labelId} className={`flex flex-col gap-1 ${className ?? ''}`}>
      <span id={labelId} className={labelHidden ? 'sr-only' : 'text-sm font-medium'}>
        {label}
      </span>
      <div className="flex items-start gap-1">
        <DateTextField inGroup label={RANGE_START_LABEL} value={parts.start} onChange={(start) => change({ start })} className="min-w-0 flex-1" />
        <span aria-hidden className="self-center px-0.5 text-muted">
          –
        </span>
        <DateTextField inGroup label={RANGE_END_LABEL} value={parts.end} onChange={(end) => change({ end })} className="min-w-0 flex-1" />
        <Popover isOpen={isOpen} onOpenChange={onOpenChange}>
          <Button isIconOnly size="sm" variant="secondary" aria-label={`Kalender ${label}`} className="self-center">
            <LuCalendar aria-hidden />
          </Button>
          <Popover.Content placement="bottom end">
            <Popover.Dialog aria-label={calendarLabel}>
              <RangeCalendarView
                label={calendarLabel}
                range={parts}
                onPick={(picked) => {
                  change(picked);
                  onOpenChange(false);
                }}
              />
            </Popover.Dialog>
          </Popover.Content>
        </Popover>
      </div>
      {reversed ? (
        <p role="alert" className="text-xs text-danger">
          {RANGE_REVERSED}
        </p>
      ) : null}
    </div>
  );
}
