// The calendar beside a typed date field: a button opening a month view (with its year picker) in which
// a click picks the day, for a cashier who would rather point than type.
import { Button, Calendar, I18nProvider, Popover } from '@heroui/react';
import { parseDate, type CalendarDate } from '@internationalized/date';
import { useState } from 'react';
import { LuCalendar } from 'react-icons/lu';

export const CALENDAR_LOCALE = 'id-ID';

// The calendar's date for a "yyyy-mm-dd" value; none for an empty or unreadable one.
export function calendarDate(value: string): CalendarDate | null {
  try {
    return value ? parseDate(value) : null;
  } catch {
    return null;
  }
}

interface CalendarButtonProps {
  label: string;
  value: string;
  onPick: (value: string) => void;
  isDisabled?: boolean;
}

export function CalendarButton({ label, value, onPick, isDisabled }: CalendarButtonProps) {
  const [open, setOpen] = useState(false);
  return (
    <Popover isOpen={open} onOpenChange={setOpen}>
      <Button isIconOnly size="sm" variant="secondary" aria-label={`Kalender ${label}`} isDisabled={isDisabled}>
        <LuCalendar aria-hidden />
      </Button>
      <Popover.Content placement="bottom end">
        <Popover.Dialog aria-label={`Pilih ${label}`}>
          <I18nProvider locale={CALENDAR_LOCALE}>
            <Calendar<CalendarDate>
              aria-label={`Pilih ${label}`}
              value={calendarDate(value)}
              onChange={(date) => {
                onPick(date.toString());
                setOpen(false);
              }}
            >
              <Calendar.Header>
                <Calendar.YearPickerTrigger>
                  <Calendar.YearPickerTriggerHeading />
                  <Calendar.YearPickerTriggerIndicator />
                </Calendar.YearPickerTrigger>
                <Calendar.NavButton slot="previous" />
                <Calendar.NavButton slot="next" />
              </Calendar.Header>
              <Calendar.Grid>
                <Calendar.GridHeader>{(day) => <Calendar.HeaderCell>{day}</Calendar.HeaderCell>}</Calendar.GridHeader>
                <Calendar.GridBody>{(date) => <Calendar.Cell date={date} />}</Calendar.GridBody>
              </Calendar.Grid>
              <Calendar.YearPickerGrid>
                <Calendar.YearPickerGridBody>{({ year }) => <Calendar.YearPickerCell year={year} />}</Calendar.YearPickerGridBody>
              </Calendar.YearPickerGrid>
            </Calendar>
          </I18nProvider>
        </Popover.Dialog>
      </Popover.Content>
    </Popover>
  );
}
